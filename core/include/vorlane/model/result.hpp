// Errors as values: every fallible core function answers a Result<T>.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

// A closed set of codes: bad input, a state that forbids the operation, a missing
// thing, and faults of our own.
enum class ErrorCode { InvalidArgument, FailedPrecondition, NotFound, Internal };

const char* errorCodeName(ErrorCode code);

struct Error {
  ErrorCode code = ErrorCode::Internal;
  std::string message;
};

inline Error invalidArgument(std::string message) { return {ErrorCode::InvalidArgument, std::move(message)}; }
inline Error failedPrecondition(std::string message) { return {ErrorCode::FailedPrecondition, std::move(message)}; }
inline Error notFound(std::string message) { return {ErrorCode::NotFound, std::move(message)}; }
inline Error internalError(std::string message) { return {ErrorCode::Internal, std::move(message)}; }

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  // A temporary's value is moved out, as value() && does: without this, `x = *f()` bound the
  // const overload and copied the whole value (a parsed page of records, member by member)
  // before the temporary destroyed it.
  T&& operator*() && { return std::move(*this).value(); }

  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// For operations that answer nothing but can fail.
struct Unit {};
using Status = Result<Unit>;
inline Status okStatus() { return Unit{}; }

}  // namespace vorlane
