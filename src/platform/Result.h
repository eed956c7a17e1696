#pragma once
// Failures of the outside world (files, folders, network, devices) are values, never exceptions: a `Status` for
// an operation with no result, a `Result<T>` for one that produces a T. The message is written for a person and
// names what failed (the path, the option, the address).
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
  std::string message;
};

// The outcome of an operation that gives nothing back: success, or an error with its message.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : _error(std::move(error.message)), _failed(true) {}

  bool Ok() const { return !_failed; }
  explicit operator bool() const { return Ok(); }
  // The reason of a failure; empty on success.
  const std::string& Message() const { return _error; }

 private:
  std::string _error;
  bool _failed = false;
};

// A value or an error. Reading Value() of an error, or Message() of a value, is a programming mistake.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : _state(std::move(value)) {}
  Result(Error error) : _state(std::move(error)) {}

  bool Ok() const { return _state.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() & { return std::get<0>(_state); }
  const T& Value() const& { return std::get<0>(_state); }
  T&& Value() && { return std::get<0>(std::move(_state)); }
  T ValueOr(const T& fallback) const& { return Ok() ? std::get<0>(_state) : fallback; }
  const std::string& Message() const { return std::get<1>(_state).message; }
  // The error as a Status, to pass a failure up from a function that returns one.
  Status ToStatus() const { return Ok() ? Status() : Status(std::get<1>(_state)); }

 private:
  std::variant<T, Error> _state;
};

}  // namespace platform
