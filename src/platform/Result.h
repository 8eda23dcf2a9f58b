#pragma once
// The outcome of an operation that can fail with a reason: a value (or, for
// Result<void>, just success), or the reason as text for the log or a
// message. Takes the place of a bool with a string filled on the side.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace pelmora {

// The reason an operation failed, in the words the caller passes on, and the
// operating system's error number when it gave one (for callers that show
// the system's own message).
struct Failure {
  std::string reason;
  int errorNumber = 0;
};

template <typename T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: a value is a success
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // Only when Ok().
  T& Value() & { return std::get<0>(state_); }
  const T& Value() const& { return std::get<0>(state_); }
  T&& Value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  // Only when not Ok().
  const std::string& Error() const { return std::get<1>(state_).reason; }
  int ErrorNumber() const { return std::get<1>(state_).errorNumber; }
  const Failure& GetFailure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failed_(true), failure_(std::move(failure)) {}  // NOLINT

  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  // Only when not Ok().
  const std::string& Error() const { return failure_.reason; }
  int ErrorNumber() const { return failure_.errorNumber; }
  const Failure& GetFailure() const { return failure_; }

 private:
  bool failed_ = false;
  Failure failure_;
};

}  // namespace pelmora
