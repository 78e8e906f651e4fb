#pragma once
// What every shared sign-in operation takes. Built afresh by each user, never shared
// between threads.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace kavro::signin {

class SigninHttpClient;

struct SigninContext {
  std::string service;
  std::string user;
  std::filesystem::path dir;
  std::chrono::milliseconds lock_timeout{3000};
  std::shared_ptr<SigninHttpClient> client;
};

}  // namespace kavro::signin
