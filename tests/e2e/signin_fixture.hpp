#pragma once
// Shared sign-in runs of the real program: a sign-in folder of the test's own, the real
// Secret Service of the private session bus, and the stub panel's sign-in requests.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kavro/signin/signin_context.hpp"
#include "shell_run.hpp"

namespace kavro::e2e {

// The four sign-in requests' answers; a request whose path has none answers 404.
struct SigninReply {
  int status = 200;
  std::string body;
  std::chrono::milliseconds delay{0};
};

struct SeenSigninRequest {
  std::string path;
  std::string authorization;
  std::string body;
};

class SharedSignin : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // KAVRO_SHARED_SIGNIN on and the test's sign-in folder.
  std::map<std::string, std::string> env() const;
  // Answers `path` on `run` with `reply`, or with what `choose` gives for the request.
  void answer(ShellRun& run, const std::string& path, SigninReply reply);
  void answer(ShellRun& run, const std::string& path,
              std::function<SigninReply(const SeenSigninRequest&)> choose);
  std::vector<SeenSigninRequest> seen();

  void store_record(const std::string& user_id, const std::string& refresh_token);
  // The refresh token of the stored record; nullopt when none is stored.
  std::optional<std::string> stored_refresh_token();

  // The lines of the sign-in log in `text`.
  static std::vector<std::string> signin_lines(const std::string& text);

 protected:
  std::filesystem::path root_;
  std::filesystem::path dir_;
  signin::SigninContext ctx_;

 private:
  std::mutex mutex_;
  std::vector<SeenSigninRequest> seen_;
};

// The built-in panel address that the main window opens without a command-line address.
inline constexpr const char* kPanel = "https://panel.kavro.ir/app/tamsel?standalone=1&sv=1.0.0.2";

}  // namespace kavro::e2e
