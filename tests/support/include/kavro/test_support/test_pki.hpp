#pragma once
// Certificates made at test time: a CA and a server certificate signed by it.
#include <filesystem>
#include <string>
#include <vector>

#include "kavro/base/expected.hpp"

namespace kavro::test_support {

struct TestPki {
  std::filesystem::path ca_cert;
  std::filesystem::path ca_key;
  std::filesystem::path server_cert;
  std::filesystem::path server_key;
};

// The files of a PKI folder as make-test-pki lays them out.
TestPki pki_in(const std::filesystem::path& dir);

// Makes a fresh PKI in `dir` whose server certificate names every entry of `dns_names`
// (wildcards such as "*.kavro.ir" allowed; the first one is the common name). Its CA is
// trusted nowhere unless the caller installs it.
kavro::expected<TestPki, std::string> make_test_pki(const std::filesystem::path& dir,
                                                    const std::vector<std::string>& dns_names);

// The PKI that run-in-sandbox made and made the system trust (KAVRO_TEST_PKI_DIR). An
// error when the process does not run inside the sandbox.
kavro::expected<TestPki, std::string> sandbox_pki();

}  // namespace kavro::test_support
