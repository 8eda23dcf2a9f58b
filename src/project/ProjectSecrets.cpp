/*
 * Stores and looks up a project's FTP password in the SecretStore. Texts are converted from
 * Windows-1252 to UTF-8 on the way in and back on the way out.
 */
#include "project/ProjectSecrets.h"

#include "formats/Cp1252.h"
#include "platform/SecretStore.h"

namespace pelmora {

void StoreProjectPassword(SecretStore& secrets, std::string_view reference, std::string_view projectName,
                          std::string_view password) {
  // The description includes the project name converted to UTF-8.
  secrets.Store(reference, "Pelmora FTP password of project " + Cp1252ToUtf8(projectName),
                Cp1252ToUtf8(password));
}

std::optional<std::string> LookupProjectPassword(SecretStore& secrets, std::string_view reference) {
  auto secret = secrets.Lookup(reference);
  if (!secret) return std::nullopt;
  return Utf8ToCp1252(*secret);
}

}  // namespace pelmora
