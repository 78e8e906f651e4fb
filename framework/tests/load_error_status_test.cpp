// Failed loads mapped onto web error status numbers.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "load_error_status.hpp"

namespace kavro::fw::detail {
namespace {

// A code means something only within its domain, since the domains number their errors
// independently, so each row carries both.
struct Case {
  GQuark domain;
  int code;
  int status;
};

TEST(LoadErrorStatus, ErrorsOfEachDomain) {
  // The domains are quarks obtained at run time, so the table cannot be constexpr. The soup rows
  // get their domain by name, which yields the same quark wherever that string is registered and
  // needs no soup header. The fallback differs by domain: a general G_IO_ERROR gives 16, while a
  // general WebKit network error and an unknown domain give 0.
  const Case cases[] = {
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, 14},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, 12},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, 0},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, 14},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, 16},
      {G_IO_ERROR, G_IO_ERROR_CANCELLED, 14},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, 7},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, 12},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, 6},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, 11},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, 10},
      {G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, 13},
      {G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, 12},
      {G_IO_ERROR, G_IO_ERROR_FAILED, 16},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, 13},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, 13},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, 5},
      {G_TLS_ERROR, G_TLS_ERROR_CERTIFICATE_REQUIRED, 3},
      {G_TLS_ERROR, G_TLS_ERROR_EOF, 9},
      {G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, 16},
      {g_quark_from_static_string("soup-session-error-quark"), 0, 8},
      {g_quark_from_static_string("soup-session-error-quark"), 2, 15},
      {g_quark_from_static_string("soup-session-error-quark"), 5, 15},
      {g_quark_from_static_string("some-other-error-quark"), 1, 0},
  };
  for (const auto& [domain, code, status] : cases) {
    // The message names the domain and code, because the status alone would not tell which row
    // failed; the remaining rows still run.
    EXPECT_EQ(web_error_status(domain, code), status) << g_quark_to_string(domain) << " " << code;
  }
}

TEST(LoadErrorStatus, CertificateFlagsPickTheMostSpecificStatus) {
  EXPECT_EQ(certificate_error_status(G_TLS_CERTIFICATE_BAD_IDENTITY), 1);
  // The flags are bits and can be set together. Identity alone gives 1 and expiry alone gives 2;
  // with both set, identity wins. Or-ing the enum values yields an integer, hence the cast.
  EXPECT_EQ(certificate_error_status(static_cast<GTlsCertificateFlags>(G_TLS_CERTIFICATE_BAD_IDENTITY |
                                                                       G_TLS_CERTIFICATE_EXPIRED)),
            1);
  EXPECT_EQ(certificate_error_status(G_TLS_CERTIFICATE_EXPIRED), 2);
  EXPECT_EQ(certificate_error_status(G_TLS_CERTIFICATE_REVOKED), 4);
  EXPECT_EQ(certificate_error_status(G_TLS_CERTIFICATE_UNKNOWN_CA), 5);
  // An unknown issuer and a generic error share status 5.
  EXPECT_EQ(certificate_error_status(G_TLS_CERTIFICATE_GENERIC_ERROR), 5);
}

}  // namespace
}  // namespace kavro::fw::detail
