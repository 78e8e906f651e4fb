#pragma once
// Owners for GLib handles: every reference the framework takes is released by a destructor.
#include <glib-object.h>

#include <utility>

namespace kavro::fw::detail {

template <class T>
class g_object_ptr {
 public:
  g_object_ptr() = default;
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

 private:
  T* object_ = nullptr;
};

// A generic owner for handles released by a plain function (boxed types, GError, strings).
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
  T* release() { return std::exchange(value_, nullptr); }
  explicit operator bool() const { return value_ != nullptr; }

 private:
  T* value_ = nullptr;
};

inline void free_gchar(gchar* text) { g_free(text); }
using g_string_ptr = handle<gchar, free_gchar>;
inline void free_gstrv(gchar** list) { g_strfreev(list); }
using g_strv_ptr = handle<gchar*, free_gstrv>;

// A signal handler that is disconnected when its owner goes away, so a callback never
// runs into an object that has already been destroyed.
class signal_connection {
 public:
  signal_connection() = default;
  signal_connection(gpointer instance, gulong id)
      : instance_(g_object_ptr<GObject>::retain(G_OBJECT(instance))), id_(id) {}
  signal_connection(const signal_connection&) = delete;
  signal_connection& operator=(const signal_connection&) = delete;
  signal_connection(signal_connection&& other) noexcept
      : instance_(std::move(other.instance_)), id_(std::exchange(other.id_, 0)) {}
  signal_connection& operator=(signal_connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      instance_ = std::move(other.instance_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~signal_connection() { disconnect(); }

  void disconnect() {
    if (instance_ && id_ != 0 && g_signal_handler_is_connected(instance_.get(), id_)) {
      g_signal_handler_disconnect(instance_.get(), id_);
    }
    id_ = 0;
    instance_ = {};
  }

 private:
  g_object_ptr<GObject> instance_;
  gulong id_ = 0;
};

// Connects a C callback and returns the owner of the connection.
template <class Callback>
signal_connection connect_signal(gpointer instance, const char* signal, Callback callback,
                                 gpointer data) {
  gulong id = g_signal_connect_data(instance, signal, reinterpret_cast<GCallback>(callback),
                                    data, nullptr, G_CONNECT_DEFAULT);
  return signal_connection(instance, id);
}

}  // namespace kavro::fw::detail

namespace kavro::fw::detail {
inline void free_gerror(GError* error) { g_error_free(error); }
using g_error_free_ptr = handle<GError, free_gerror>;
}  // namespace kavro::fw::detail
