// A locked default collection: the store must fail at once instead of prompting, and must
// not mistake the locked entry for an absent one.
#include "kavro/platform/credential_store.hpp"
#include "store/shared_record_store.hpp"
#include "store_test_support.hpp"

namespace kavro::signin {
namespace {

void lock_default_collection() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr) << error->message;
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, "default", SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(collection, nullptr) << (error ? error->message : "no default collection");
  GList objects{collection, nullptr, nullptr};
  gint locked = secret_service_lock_sync(service, &objects, nullptr, nullptr, &error);
  EXPECT_EQ(locked, 1) << (error ? error->message : "");
  g_object_unref(collection);
  g_object_unref(service);
}

TEST(LockedKeyringStore, EveryCallFailsWithoutAPrompt) {
  test::expect_secret_service_mode("keyring");
  SigninContext ctx = test::shared_context();
  ASSERT_TRUE(store_shared_record(ctx, shared_record_json(test::sample_record())).has_value());
  lock_default_collection();

  EXPECT_FALSE(load_shared_record(ctx).has_value());
  EXPECT_FALSE(store_shared_record(ctx, shared_record_json(test::sample_record())).has_value());
  EXPECT_FALSE(delete_shared_record(ctx).has_value());

  // Unavailable, not timed out: nothing waited for a prompt.
  test::expect_every_store_call_unavailable(ctx);
}

}  // namespace
}  // namespace kavro::signin
