#pragma once
// Runs a sign-in job on the framework's blocking pool and replies on the main thread.
#include <functional>

#include "kavro/fw/application.hpp"
#include "kavro/signin/signin_jobs.hpp"

namespace kavro::shell {

using SigninJob = std::function<signin::JobResult()>;
// Runs on the main thread with the call and the job's result.
using JobFinish = std::function<void(fw::CommandCall& call, signin::JobResult result)>;

// Takes the call over. No task thread waits for the job: the job itself hands its result
// to the main thread, where `finish` replies. A job that never ends normally (it failed
// or the pool dropped it) is answered "worker".
void run_blocking_job(fw::CommandCall& call, SigninJob job, JobFinish finish);

// The reply for a job's own result: its boolean, or its error word.
void reply_job_result(fw::CommandCall& call, signin::JobResult result);

}  // namespace kavro::shell
