#pragma once
// The name of an error's type as the user sees it ("Fehlertyp" in the log,
// "Es trat ein Fehler vom Typ %s auf:"). Each error class of the program
// declares its name; the compiler's names of classes never reach the user.

#include <exception>
#include <string>
#include <string_view>

namespace pelmora {

// Mixed into every error class of the program, next to its std:: base.
class NamedError {
 public:
  virtual ~NamedError() = default;
  virtual std::string_view TypeName() const noexcept = 0;

 protected:
  NamedError() = default;
  NamedError(const NamedError&) = default;
  NamedError& operator=(const NamedError&) = default;
};

// The declared name; for the standard library's errors the name of the
// standard class ("runtime_error", "bad_alloc", "filesystem_error", ...),
// "exception" for any other.
std::string ErrorTypeName(const std::exception& error);

}  // namespace pelmora
