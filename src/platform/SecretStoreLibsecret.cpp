// The keyring through libsecret. Secrets are found by one attribute, the
// reference the files keep, under a schema of our own.

#include <libsecret/secret.h>

#include <memory>
#include <string>

#include "platform/SecretStore.h"

namespace pelmora {
namespace {

// Built once as a function-local static. The only attribute is the string "reference", and the
// list ends with an entry whose name is null; the remaining reserved fields are left empty.
const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = {
      "org.pelmora.Password",
      SECRET_SCHEMA_NONE,
      {
          {"reference", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

// Takes ownership of the GError, which may be null, and throws text made of the failed action, the
// library's message and advice on what to do.
[[noreturn]] void Fail(const char* what, GError* rawError) {
  ErrorPtr error(rawError);
  std::string message = std::string("the keyring (Secret Service) could not ") + what;
  if (error && error->message != nullptr) message += ": " + std::string(error->message);
  message +=
      ". Start a keyring such as gnome-keyring in the desktop session, or give the password for this run only.";
  throw SecretStoreError(message);
}

class LibsecretStore final : public SecretStore {
 public:
  void Store(std::string_view reference, std::string_view label, std::string_view secret) override {
    const std::string ref(reference), text(label), value(secret);
    GError* error = nullptr;
    // The secret goes into the default collection. After the error pointer come attribute name and
    // value pairs, ended by a null cast to const char* so that the variadic call reads a pointer.
    const gboolean ok = secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, text.c_str(),
                                                   value.c_str(), nullptr, &error, "reference", ref.c_str(),
                                                   static_cast<const char*>(nullptr));
    // A false return and a set error both count as failure; Fail accepts a null error.
    if (!ok || error != nullptr) Fail("store the password", error);
  }

  std::optional<std::string> Lookup(std::string_view reference) override {
    const std::string ref(reference);
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "reference", ref.c_str(),
                                               static_cast<const char*>(nullptr));
    // An error wins even when a value came back; that value is freed first, because Fail never
    // returns.
    if (error != nullptr) {
      if (value != nullptr) secret_password_free(value);
      Fail("read the password", error);
    }
    // No value and no error means that no secret is stored under the reference.
    if (value == nullptr) return std::nullopt;
    std::string result(value);
    secret_password_free(value);
    return result;
  }

  void Remove(std::string_view reference) override {
    const std::string ref(reference);
    GError* error = nullptr;
    // The return value is ignored and only a set error fails, so clearing a reference that has no
    // secret succeeds.
    secret_password_clear_sync(PasswordSchema(), nullptr, &error, "reference", ref.c_str(),
                               static_cast<const char*>(nullptr));
    if (error != nullptr) Fail("remove the password", error);
  }
};

}  // namespace

std::unique_ptr<SecretStore> MakeLibsecretStore() { return std::make_unique<LibsecretStore>(); }

}  // namespace pelmora
