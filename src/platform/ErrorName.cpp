/*
 * Maps an exception to the type name the user sees. A program error deriving from NamedError
 * reports its declared name. Any other error is matched against the standard library's exception
 * classes by dynamic_cast and gets that class's name. Anything else becomes "exception".
 */
#include "platform/ErrorName.h"

#include <filesystem>
#include <future>
#include <ios>
#include <new>
#include <optional>
#include <regex>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <variant>

namespace pelmora {
namespace {

// True when error is an E or derives from it, so a check for a base class also matches every class
// derived from it.
template <typename E>
bool Is(const std::exception& error) {
  return dynamic_cast<const E*>(&error) != nullptr;
}

// Most derived classes first, so that each error finds its own name.
std::string_view StandardName(const std::exception& error) {
  // filesystem_error and ios_base::failure both derive from system_error, so they are tested
  // before it; range, overflow and underflow errors likewise come before their base runtime_error.
  if (Is<std::filesystem::filesystem_error>(error)) return "filesystem_error";
  if (Is<std::ios_base::failure>(error)) return "failure";
  if (Is<std::future_error>(error)) return "future_error";
  if (Is<std::regex_error>(error)) return "regex_error";
  if (Is<std::system_error>(error)) return "system_error";
  if (Is<std::range_error>(error)) return "range_error";
  if (Is<std::overflow_error>(error)) return "overflow_error";
  if (Is<std::underflow_error>(error)) return "underflow_error";
  if (Is<std::runtime_error>(error)) return "runtime_error";
  // invalid_argument, domain_error, length_error and out_of_range come before logic_error, their
  // base.
  if (Is<std::invalid_argument>(error)) return "invalid_argument";
  if (Is<std::domain_error>(error)) return "domain_error";
  if (Is<std::length_error>(error)) return "length_error";
  if (Is<std::out_of_range>(error)) return "out_of_range";
  if (Is<std::logic_error>(error)) return "logic_error";
  // bad_array_new_length derives from bad_alloc and so is tested first.
  if (Is<std::bad_array_new_length>(error)) return "bad_array_new_length";
  if (Is<std::bad_alloc>(error)) return "bad_alloc";
  if (Is<std::bad_optional_access>(error)) return "bad_optional_access";
  if (Is<std::bad_variant_access>(error)) return "bad_variant_access";
  if (Is<std::bad_cast>(error)) return "bad_cast";
  if (Is<std::bad_typeid>(error)) return "bad_typeid";
  if (Is<std::bad_exception>(error)) return "bad_exception";
  return "exception";
}

}  // namespace

std::string ErrorTypeName(const std::exception& error) {
  // NamedError is checked first, so a program error that also has a std:: base reports its
  // declared name rather than the standard one.
  if (const auto* named = dynamic_cast<const NamedError*>(&error)) return std::string(named->TypeName());
  return std::string(StandardName(error));
}

}  // namespace pelmora
