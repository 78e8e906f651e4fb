#pragma once
// A Secret Service client that never shows a prompt: where the service asks for one (a
// locked collection or item), the operation fails at once instead of waiting for a user
// who may not be there.
#include <glib-object.h>

namespace kavro::platform::glib {

GType unprompted_secret_service_type();

}  // namespace kavro::platform::glib
