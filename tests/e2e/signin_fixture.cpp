/*
 * Gives each test a folder of its own and no stored record, and answers the stub panel's sign-in
 * paths while noting each such request. Tests write and read the record through ctx_, which uses
 * the same folder that env() passes to the program. The noted requests are shared with server
 * threads under mutex_.
 */
#include "signin_fixture.hpp"

#include <stdlib.h>

#include <sstream>
#include <thread>

#include "kavro/signin/new_signin_context.hpp"
#include "record/shared_record.hpp"
#include "store/shared_record_store.hpp"

namespace kavro::e2e {

void SharedSignin::SetUp() {
  char pattern[] = "/tmp/kavro-e2e-signin-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  root_ = pattern;
  {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }
  dir_ = root_ / "signin";
  ctx_ = signin::new_signin_context(dir_);
  ASSERT_TRUE(signin::delete_shared_record(ctx_));
}

void SharedSignin::TearDown() {
  (void)signin::delete_shared_record(ctx_);
  std::filesystem::remove_all(root_);
}

std::map<std::string, std::string> SharedSignin::env() const {
  return {{"KAVRO_SHARED_SIGNIN", "1"}, {"KAVRO_SIGNIN_DIR", dir_.string()}};
}

void SharedSignin::answer(ShellRun& run, const std::string& path, SigninReply reply) {
  answer(run, path, [reply](const SeenSigninRequest&) { return reply; });
}

void SharedSignin::answer(ShellRun& run, const std::string& path,
                          std::function<SigninReply(const SeenSigninRequest&)> choose) {
  // The handler keeps `this` and runs on server threads, so the ShellRun must be gone before the
  // fixture; a local in the test body ends before TearDown.
  run.handle(path, [this, choose](const httplib::Request& req, httplib::Response& res) {
    SeenSigninRequest request{req.path, req.get_header_value("Authorization"), req.body};
    {
      std::lock_guard lock(mutex_);
      // Noted before the answer is chosen and delayed, so seen() includes requests still waiting.
      // The lock is released first, so a slow answer holds up no other.
      seen_.push_back(request);
    }
    const SigninReply reply = choose(request);
    std::this_thread::sleep_for(reply.delay);
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  });
}

std::vector<SeenSigninRequest> SharedSignin::seen() {
  std::lock_guard lock(mutex_);
  return seen_;
}

void SharedSignin::store_record(const std::string& user_id, const std::string& refresh_token) {
  auto record = signin::new_shared_record(user_id, refresh_token);
  ASSERT_TRUE(record);
  ASSERT_TRUE(signin::store_shared_record(ctx_, signin::shared_record_json(*record)));
}

std::optional<std::string> SharedSignin::stored_refresh_token() {
  auto loaded = signin::load_shared_record(ctx_);
  EXPECT_TRUE(loaded.has_value());
  // There are two layers: a load that failed, already marked above as a test failure, and a load
  // that worked but found no record. Both give nullopt.
  if (!loaded || !loaded->has_value()) return std::nullopt;
  return (*loaded)->refresh_token;
}

std::vector<std::string> SharedSignin::signin_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("[kavro-signin] ")) lines.push_back(line);
  }
  return lines;
}

}  // namespace kavro::e2e
