#include "blocking_job.hpp"

#include <memory>
#include <utility>

namespace kavro::shell {
namespace {

// Owns the call while its job runs; a call nobody answered is answered "worker".
struct PendingCall {
  explicit PendingCall(fw::CommandCall taken) : call(std::move(taken)) {}
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;
  ~PendingCall() {
    if (!answered) call.reject("worker");
  }

  fw::CommandCall call;
  bool answered = false;
};

}  // namespace

void run_blocking_job(fw::CommandCall& call, SigninJob job, JobFinish finish) {
  fw::Application& app = call.app();
  auto pending = std::make_shared<PendingCall>(std::move(call));
  app.tasks().run_blocking([&app, pending = std::move(pending), job = std::move(job),
                            finish = std::move(finish)]() mutable {
    signin::JobResult result = job();
    // The call (and the window handle inside it) is released on the main thread.
    app.post([pending = std::move(pending), result = std::move(result),
              finish = std::move(finish)]() mutable {
      pending->answered = true;
      finish(pending->call, std::move(result));
    });
  });
}

void reply_job_result(fw::CommandCall& call, signin::JobResult result) {
  if (result) return call.resolve(*result);
  call.reject(std::move(result.error()));
}

}  // namespace kavro::shell
