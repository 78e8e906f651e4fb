#pragma once
// Failed loads expressed in the web-error-status numbers that the page and the shell use
// on every platform.
#include <gio/gio.h>

namespace kavro::fw::detail {

enum WebErrorStatus : int {
  kStatusUnknown = 0,
  kStatusCertificateCommonNameIncorrect = 1,
  kStatusCertificateExpired = 2,
  kStatusClientCertificateContainsErrors = 3,
  kStatusCertificateRevoked = 4,
  kStatusCertificateInvalid = 5,
  kStatusServerUnreachable = 6,
  kStatusTimeout = 7,
  kStatusErrorHttpInvalidServerResponse = 8,
  kStatusConnectionAborted = 9,
  kStatusConnectionReset = 10,
  kStatusDisconnected = 11,
  kStatusCannotConnect = 12,
  kStatusHostNameNotResolved = 13,
  kStatusOperationCanceled = 14,
  kStatusRedirectFailed = 15,
  kStatusUnexpectedError = 16,
};

// The status for an error of a failed load (its domain and code).
int web_error_status(GQuark domain, int code);

// The status for a load refused because of its server certificate.
int certificate_error_status(GTlsCertificateFlags errors);

}  // namespace kavro::fw::detail
