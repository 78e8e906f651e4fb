#pragma once
// Failed loads expressed in the web-error-status numbers that the page and the shell use
// on every platform.
#include <gio/gio.h>

#include "kavro/fw/web_error_status.hpp"

namespace kavro::fw::detail {

// The status for an error of a failed load (its domain and code).
int web_error_status(GQuark domain, int code);

// The status for a load refused because of its server certificate.
int certificate_error_status(GTlsCertificateFlags errors);

}  // namespace kavro::fw::detail
