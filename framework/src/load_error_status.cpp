#include "load_error_status.hpp"

#include <webkit/webkit.h>

namespace kavro::fw::detail {

namespace {

int network_status(int code) {
  switch (code) {
    case WEBKIT_NETWORK_ERROR_CANCELLED: return kStatusOperationCanceled;
    case WEBKIT_NETWORK_ERROR_TRANSPORT: return kStatusCannotConnect;
    default: return kStatusUnknown;
  }
}

int policy_status(int code) {
  // A load interrupted by a policy change (a download, a newer navigation) is no failure.
  if (code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) {
    return kStatusOperationCanceled;
  }
  return kStatusUnexpectedError;
}

int io_status(int code) {
  switch (code) {
    case G_IO_ERROR_CANCELLED: return kStatusOperationCanceled;
    case G_IO_ERROR_TIMED_OUT: return kStatusTimeout;
    case G_IO_ERROR_CONNECTION_REFUSED: return kStatusCannotConnect;
    case G_IO_ERROR_HOST_UNREACHABLE: return kStatusServerUnreachable;
    case G_IO_ERROR_NETWORK_UNREACHABLE: return kStatusDisconnected;
    case G_IO_ERROR_NOT_CONNECTED: return kStatusDisconnected;
    // Also G_IO_ERROR_BROKEN_PIPE, which has the same value.
    case G_IO_ERROR_CONNECTION_CLOSED: return kStatusConnectionReset;
    case G_IO_ERROR_HOST_NOT_FOUND: return kStatusHostNameNotResolved;
    case G_IO_ERROR_PROXY_FAILED:
    case G_IO_ERROR_PROXY_NOT_ALLOWED:
    case G_IO_ERROR_PROXY_NEED_AUTH:
    case G_IO_ERROR_PROXY_AUTH_FAILED: return kStatusCannotConnect;
    default: return kStatusUnexpectedError;
  }
}

int tls_status(int code) {
  switch (code) {
    case G_TLS_ERROR_BAD_CERTIFICATE: return kStatusCertificateInvalid;
    case G_TLS_ERROR_CERTIFICATE_REQUIRED: return kStatusClientCertificateContainsErrors;
    case G_TLS_ERROR_EOF: return kStatusConnectionAborted;
    default: return kStatusUnexpectedError;
  }
}

// The HTTP library's session errors, told by their domain name so that its headers are
// not needed: parsing 0, encoding 1, too many redirects 2, too many restarts 3, redirect
// without location 4, redirect to a bad address 5.
int http_session_status(int code) {
  switch (code) {
    case 0:
    case 1: return kStatusErrorHttpInvalidServerResponse;
    case 2:
    case 3:
    case 4:
    case 5: return kStatusRedirectFailed;
    default: return kStatusUnexpectedError;
  }
}

}  // namespace

int web_error_status(GQuark domain, int code) {
  if (domain == WEBKIT_NETWORK_ERROR) return network_status(code);
  if (domain == WEBKIT_POLICY_ERROR) return policy_status(code);
  if (domain == G_IO_ERROR) return io_status(code);
  if (domain == G_RESOLVER_ERROR) return kStatusHostNameNotResolved;
  if (domain == G_TLS_ERROR) return tls_status(code);
  if (domain == g_quark_from_static_string("soup-session-error-quark")) {
    return http_session_status(code);
  }
  return kStatusUnknown;
}

int certificate_error_status(GTlsCertificateFlags errors) {
  if (errors & G_TLS_CERTIFICATE_BAD_IDENTITY) return kStatusCertificateCommonNameIncorrect;
  if (errors & G_TLS_CERTIFICATE_EXPIRED) return kStatusCertificateExpired;
  if (errors & G_TLS_CERTIFICATE_REVOKED) return kStatusCertificateRevoked;
  return kStatusCertificateInvalid;
}

}  // namespace kavro::fw::detail
