// The outcome of a parse: a value, or the reason the input was refused.
//
// Reasons are static texts ("colour table past the end"), so a failed parse
// allocates nothing and the caller may keep the pointer for as long as it likes.
#pragma once

#include <optional>
#include <utility>

namespace formats {

struct Failure {
  const char* reason;
};

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(failure.reason) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }

  // Null when the parse succeeded.
  const char* error() const { return error_; }

 private:
  std::optional<T> value_;
  const char* error_ = nullptr;
};

}  // namespace formats
