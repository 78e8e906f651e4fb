#pragma once
// Why a load failed, as the web-error-status numbers that the page and the shell use on
// every platform.

namespace kavro::fw {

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

}  // namespace kavro::fw
