// A Secret Service that owns its bus name and never answers: every call must come back
// with a failure once its deadline has passed, never freeze the caller.
#include <chrono>
#include <functional>

#include "kavro/platform/credential_store.hpp"
#include "store/shared_record_store.hpp"
#include "store_test_support.hpp"

namespace kavro::signin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Generous: the contract is that the call returns near its deadline, not how fast.
constexpr milliseconds kMargin{3000};

// Uses the steady clock, so a change of the system time during the call can't distort the result.
milliseconds time_of(const std::function<void()>& call) {
  Clock::time_point start = Clock::now();
  call();
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST(SilentSecretService, EveryStoreCallTimesOutAtItsDeadline) {
  test::expect_secret_service_mode("silent");
  constexpr milliseconds kDeadline{1500};
  // A deadline of its own, so the upper bound is 1,500 + 3,000 = 4,500 ms and a wait that ignored
  // the argument for a much longer one would show.
  auto store = platform::os_credential_store(kDeadline);
  SigninContext ctx = test::shared_context();
  std::vector<std::function<kavro::expected<void, platform::StoreError>()>> calls = {
      [&]() -> kavro::expected<void, platform::StoreError> {
        // Drops the text that a read returns, so the three operations share one result type and
        // run through the same checks.
        auto read = store->read(ctx.service, ctx.user);
        if (!read) return kavro::unexpected(read.error());
        return {};
      },
      [&] { return store->write(ctx.service, ctx.user, "x"); },
      [&] { return store->remove(ctx.service, ctx.user); }};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    kavro::expected<void, platform::StoreError> outcome;
    milliseconds took = time_of([&] { outcome = calls[i](); });
    ASSERT_FALSE(outcome.has_value()) << "call " << i;
    EXPECT_EQ(outcome.error().kind, platform::StoreError::Kind::TimedOut) << "call " << i;
    // The lower bound shows that the call really waited for an answer; an early failure would mean
    // that the silent service was never reached.
    EXPECT_GE(took, kDeadline) << "call " << i;
    EXPECT_LE(took, kDeadline + kMargin) << "call " << i;
  }
}

TEST(SilentSecretService, TheRecordOperationsFailWithinTheDefaultDeadline) {
  test::expect_secret_service_mode("silent");
  SigninContext ctx = test::shared_context();
  // The flags start as true, the outcome that fails the test, so only a call that really reports
  // failure can clear them.
  bool loaded = true;
  bool stored = true;
  bool deleted = true;
  milliseconds load_took = time_of([&] { loaded = load_shared_record(ctx).has_value(); });
  milliseconds store_took = time_of(
      [&] { stored = store_shared_record(ctx, shared_record_json(test::sample_record())).has_value(); });
  milliseconds delete_took = time_of([&] { deleted = delete_shared_record(ctx).has_value(); });
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(stored);
  EXPECT_FALSE(deleted);
  for (milliseconds took : {load_took, store_took, delete_took}) {
    // Each call is timed separately and gets the full deadline to itself, so the three together
    // take at least three deadlines.
    EXPECT_GE(took, platform::kCredentialStoreDeadline);
    EXPECT_LE(took, platform::kCredentialStoreDeadline + kMargin);
  }
}

}  // namespace
}  // namespace kavro::signin
