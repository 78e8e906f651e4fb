#pragma once
// GLib owners of the web-view layer and the signal connections it makes.
#include <glib-object.h>

#include <utility>

#include "kavro/platform/glib_owner.hpp"

namespace kavro::fw::detail {

using kavro::glib::g_error_ptr;
using kavro::glib::g_object_ptr;
using kavro::glib::g_string_ptr;
using kavro::glib::g_strv_ptr;
using kavro::glib::handle;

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

