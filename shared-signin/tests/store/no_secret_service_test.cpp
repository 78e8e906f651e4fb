// A session bus on which no Secret Service runs or can be started.
#include "kavro/platform/credential_store.hpp"
#include "store/shared_record_store.hpp"
#include "store_test_support.hpp"

namespace kavro::signin {
namespace {

TEST(NoSecretService, EveryCallIsAStoreFailureNotAnAbsentEntry) {
  test::expect_secret_service_mode("none");
  SigninContext ctx = test::shared_context();
  EXPECT_FALSE(load_shared_record(ctx).has_value());
  EXPECT_FALSE(store_shared_record(ctx, shared_record_json(test::sample_record())).has_value());
  EXPECT_FALSE(delete_shared_record(ctx).has_value());
}

TEST(NoSecretService, TheStoreSaysUnavailableRatherThanWaiting) {
  test::expect_secret_service_mode("none");
  SigninContext ctx = test::shared_context();
  test::expect_every_store_call_unavailable(ctx);
}

}  // namespace
}  // namespace kavro::signin
