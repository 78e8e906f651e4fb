/*
 * Locates the certificate files for tests or has them generated. make_test_pki() runs an external
 * program and sandbox_pki() takes a folder from the environment; both finish in pki_in(), which
 * only composes paths and does not check that the files exist.
 */
#include "kavro/test_support/test_pki.hpp"

#include "kavro/platform/env.hpp"
#include "kavro/platform/process.hpp"

namespace kavro::test_support {

TestPki pki_in(const std::filesystem::path& dir) {
  return {dir / "ca.crt", dir / "ca.key", dir / "server.crt", dir / "server.key"};
}

kavro::expected<TestPki, std::string> make_test_pki(const std::filesystem::path& dir,
                                                    const std::vector<std::string>& dns_names) {
  if (dns_names.empty()) return kavro::unexpected(std::string("no DNS name for the server"));
  std::vector<std::string> args{dir.string()};
  // The folder goes first, then the names in the caller's order, which matters because the first
  // becomes the common name.
  args.insert(args.end(), dns_names.begin(), dns_names.end());
  auto run = kavro::platform::run_captured(KAVRO_MAKE_TEST_PKI, args);
  if (!run) return kavro::unexpected(run.error());
  if (run->exit_code != 0) return kavro::unexpected("make-test-pki failed: " + run->err);
  return pki_in(dir);
}

kavro::expected<TestPki, std::string> sandbox_pki() {
  auto dir = kavro::platform::env_get("KAVRO_TEST_PKI_DIR");
  if (!dir || dir->empty()) {
    return kavro::unexpected(std::string("KAVRO_TEST_PKI_DIR is not set: run under run-in-sandbox"));
  }
  return pki_in(*dir);
}

}  // namespace kavro::test_support
