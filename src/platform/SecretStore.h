#pragma once
// Protected storage of passwords. Files never hold a password in the clear;
// they keep a reference (NewSecretReference) and the secret itself lives in
// the user's keyring (the Secret Service over D-Bus).
//
// Secrets are passed as UTF-8 text.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ErrorName.h"

namespace pelmora {

// The keyring cannot be reached, is locked, or refused the call. The message
// is English and says what to do.
class SecretStoreError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "SecretStoreError"; }
  using std::runtime_error::runtime_error;
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // Stores or replaces the secret under reference; label is what keyring
  // managers show. Throws SecretStoreError.
  virtual void Store(std::string_view reference, std::string_view label, std::string_view secret) = 0;
  // The secret, or nothing when none is stored. Throws SecretStoreError.
  virtual std::optional<std::string> Lookup(std::string_view reference) = 0;
  // Removes the secret; no error when there is none. Throws SecretStoreError.
  virtual void Remove(std::string_view reference) = 0;
};

// A fresh reference: "pelmora:" followed by 32 random hex digits.
std::string NewSecretReference();
// Whether text has the form NewSecretReference gives.
bool IsSecretReference(std::string_view text);

// The Secret Service of the session bus, through libsecret.
std::unique_ptr<SecretStore> MakeLibsecretStore();

// Secrets in memory, for tests; SetAvailable(false) makes every call fail as
// on a machine without a keyring.
class MemorySecretStore final : public SecretStore {
 public:
  void Store(std::string_view reference, std::string_view label, std::string_view secret) override;
  std::optional<std::string> Lookup(std::string_view reference) override;
  void Remove(std::string_view reference) override;
  void SetAvailable(bool available) { available_ = available; }
  std::size_t Count() const;

 private:
  void Check() const;
  bool available_ = true;
  struct Entry { std::string reference, label, secret; };
  std::vector<Entry> entries_;
};

}  // namespace pelmora
