#pragma once
// Owners for GLib handles, for the GLib-based backends and the web-view layer: every
// reference taken is released by a destructor, so an early return leaks nothing.
#include <glib-object.h>

#include <cstddef>
#include <utility>

namespace kavro::glib {

template <class T>
class g_object_ptr {
 public:
  g_object_ptr() = default;
  g_object_ptr(std::nullptr_t) {}  // NOLINT: an empty owner reads as nullptr
  // Takes over a reference the caller already owns (a "transfer full" return value).
  static g_object_ptr adopt(T* object) {
    g_object_ptr p;
    p.object_ = object;
    return p;
  }
  // Takes a new reference of its own; floating references are sunk.
  static g_object_ptr retain(T* object) {
    g_object_ptr p;
    if (object) p.object_ = static_cast<T*>(g_object_ref_sink(object));
    return p;
  }
  g_object_ptr(const g_object_ptr& other) : object_(other.object_) {
    if (object_) g_object_ref(object_);
  }
  g_object_ptr(g_object_ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  g_object_ptr& operator=(g_object_ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~g_object_ptr() {
    if (object_) g_object_unref(object_);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const g_object_ptr& p, std::nullptr_t) { return p.object_ == nullptr; }

 private:
  T* object_ = nullptr;
};

// An owner for handles released by a plain function (boxed types, errors, strings).
template <class T, void (*Release)(T*)>
class handle {
 public:
  handle() = default;
  explicit handle(T* value) : value_(value) {}
  handle(const handle&) = delete;
  handle& operator=(const handle&) = delete;
  handle(handle&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  handle& operator=(handle&& other) noexcept {
    if (this != &other) {
      reset();
      value_ = std::exchange(other.value_, nullptr);
    }
    return *this;
  }
  ~handle() { reset(); }

  void reset() {
    if (value_) Release(value_);
    value_ = nullptr;
  }
  T* get() const { return value_; }
  T* operator->() const { return value_; }
  T* release() { return std::exchange(value_, nullptr); }
  explicit operator bool() const { return value_ != nullptr; }

 private:
  T* value_ = nullptr;
};

inline void free_gchar(gchar* text) { g_free(text); }
using g_string_ptr = handle<gchar, free_gchar>;
inline void free_gstrv(gchar** list) { g_strfreev(list); }
using g_strv_ptr = handle<gchar*, free_gstrv>;
inline void free_gerror(GError* error) { g_error_free(error); }
using g_error_ptr = handle<GError, free_gerror>;
using g_hash_table_ptr = handle<GHashTable, g_hash_table_unref>;

}  // namespace kavro::glib
