#pragma once
// A project's saved FTP password in the keyring. The document keeps only the
// keyring reference in options/ftp/@password; texts in the core are
// Windows-1252, the keyring holds UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

class SecretStore;

// Stores the password under reference. Throws SecretStoreError.
void StoreProjectPassword(SecretStore& secrets, std::string_view reference, std::string_view projectName,
                          std::string_view password);
// The password stored under reference, or nothing. Throws SecretStoreError.
std::optional<std::string> LookupProjectPassword(SecretStore& secrets, std::string_view reference);

}  // namespace pelmora
