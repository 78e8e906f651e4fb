#pragma once
// Owners for the GLib handles of the Linux backends, so that every early return releases
// what it holds.
#include <gio/gio.h>

#include <memory>

namespace kavro::platform::glib {

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using ObjectOwner = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorOwner = std::unique_ptr<GError, ErrorFree>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using HashTableOwner = std::unique_ptr<GHashTable, HashTableUnref>;

}  // namespace kavro::platform::glib
