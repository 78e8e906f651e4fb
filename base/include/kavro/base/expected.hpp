/*
 * Gives the project one spelling for a value-or-error return, whichever standard library is in
 * use. With the feature macro defined, the two names are plain aliases; otherwise a variant-backed
 * template and a flag-based specialisation for void take their place. A function returns either
 * something T can be built from or an `unexpected` wrapper, and the caller tests the result before
 * reading either side.
 */
#pragma once
// Result values for the whole project: std::expected where the compiler offers it,
// otherwise (clang 14, used for the fuzzers) a small stand-in with the same surface.
#if __has_include(<expected>)
#include <expected>
#endif

#if defined(__cpp_lib_expected)
namespace kavro {
template <class T, class E>
using expected = std::expected<T, E>;
template <class E>
using unexpected = std::unexpected<E>;
}  // namespace kavro
#else
#include <type_traits>
#include <utility>
#include <variant>

namespace kavro {

template <class E>
class unexpected {
 public:
  explicit unexpected(E e) : error_(std::move(e)) {}
  E& error() & { return error_; }
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_;
};
template <class E>
unexpected(E) -> unexpected<E>;

// Alternatives are addressed by index, 0 for the value and 1 for the error, so T and E may be the
// same type. Reading the wrong side through value(), operator* or error() throws
// std::bad_variant_access.
template <class T, class E>
class expected {
 public:
  using value_type = T;
  using error_type = E;
  expected() requires std::is_default_constructible_v<T> : v_(std::in_place_index<0>) {}
  // The exclusions keep this greedy template from capturing another `expected` or an
  // unexpected<E>, which belong to the other constructors.
  template <class U = T>
    requires std::is_constructible_v<T, U&&> &&
             (!std::is_same_v<std::remove_cvref_t<U>, expected>) &&
             (!std::is_same_v<std::remove_cvref_t<U>, unexpected<E>>)
  expected(U&& v) : v_(std::in_place_index<0>, std::forward<U>(v)) {}
  template <class G>
  expected(const unexpected<G>& u) : v_(std::in_place_index<1>, u.error()) {}
  template <class G>
  expected(unexpected<G>&& u) : v_(std::in_place_index<1>, std::move(u).error()) {}

  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return std::get<0>(v_); }
  const T& operator*() const& { return std::get<0>(v_); }
  T&& operator*() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  E& error() & { return std::get<1>(v_); }
  const E& error() const& { return std::get<1>(v_); }
  E&& error() && { return std::get<1>(std::move(v_)); }
  template <class U>
  T value_or(U&& u) const& { return has_value() ? value() : static_cast<T>(std::forward<U>(u)); }

 private:
  std::variant<T, E> v_;
};

// err_ exists on success too, so E must be default-constructible, and error() then returns that
// default value.
template <class E>
class expected<void, E> {
 public:
  expected() = default;
  template <class G>
  expected(const unexpected<G>& u) : err_(u.error()), ok_(false) {}
  template <class G>
  expected(unexpected<G>&& u) : err_(std::move(u).error()), ok_(false) {}
  bool has_value() const { return ok_; }
  explicit operator bool() const { return ok_; }
  void value() const {}
  const E& error() const& { return err_; }
  E& error() & { return err_; }

 private:
  E err_{};
  bool ok_ = true;
};

}  // namespace kavro
#endif
