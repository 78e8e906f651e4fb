// The shared record in a real, unlocked Secret Service (gnome-keyring on a private bus).
#include <dirent.h>

#include <thread>
#include <vector>

#include "kavro/platform/credential_store.hpp"
#include "store/shared_record_store.hpp"
#include "store_test_support.hpp"

namespace kavro::signin {
namespace {

using test::sample_record;
using test::shared_context;

// These tests work on one real entry in the keyring, not on a fake. State therefore carries over
// between them, and two runs against the same bus would disturb each other.
class KeyringStore : public testing::Test {
 protected:
  // Empties the entry before a test rather than after it, so a record left by an earlier failure
  // can't leak in. Deleting an absent entry counts as success, which lets the first run pass here
  // too.
  void SetUp() override {
    test::expect_secret_service_mode("keyring");
    auto deleted = delete_shared_record(ctx_);
    ASSERT_TRUE(deleted.has_value()) << deleted.error().text;
  }

  // Folds two layers into one: the outer result says whether the store worked, the inner optional
  // whether it held a record. A store failure also returns nullopt, but the EXPECT_TRUE has by
  // then failed the test, so it can't pass for an absent entry.
  std::optional<SharedRecord> load_ok() {
    auto loaded = load_shared_record(ctx_);
    EXPECT_TRUE(loaded.has_value()) << loaded.error().text;
    return loaded ? *loaded : std::nullopt;
  }

  SigninContext ctx_ = shared_context();
};

TEST_F(KeyringStore, StoresLoadsAndDeletesTheRecord) {
  SharedRecord record = sample_record();
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(record)).has_value());
  EXPECT_EQ(load_ok(), record);
  ASSERT_TRUE(delete_shared_record(ctx_).has_value());
  EXPECT_EQ(load_ok(), std::nullopt);
}

TEST_F(KeyringStore, AbsentEntryLoadsAsNoneAndDeletesAsDone) {
  EXPECT_EQ(load_ok(), std::nullopt);
  EXPECT_TRUE(delete_shared_record(ctx_).has_value());
  EXPECT_TRUE(delete_shared_record(ctx_).has_value());
}

TEST_F(KeyringStore, AStoreReplacesTheWholeRecord) {
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(sample_record("first"))).has_value());
  // Differs from the first record in user, token and number, so a field kept from the old one
  // would show. The -1 also takes a negative number through the round trip.
  SharedRecord second{1, "second", "ZYXwvu9876543210", -1};
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(second)).has_value());
  EXPECT_EQ(load_ok(), second);
  // One delete must leave nothing behind. Had the second store added an item beside the first,
  // this could uncover the older record.
  ASSERT_TRUE(delete_shared_record(ctx_).has_value());
  EXPECT_EQ(load_ok(), std::nullopt);
}

TEST_F(KeyringStore, ATextThatIsNoRecordLoadsAsNoneButStaysStored) {
  auto store = platform::os_credential_store();
  // Three near misses: no JSON, JSON of another shape, and a valid record with a NUL byte after
  // it. A reader that stopped at the NUL, as C strings do, would accept the third.
  for (std::string text : {std::string("hello"), std::string("{\"v\":2}"),
                           shared_record_json(sample_record()) + std::string(1, '\0')}) {
    ASSERT_TRUE(store_shared_record(ctx_, text).has_value());
    EXPECT_EQ(load_ok(), std::nullopt);
    // Reads past the record parser to show that the load neither deleted nor trimmed the text,
    // trailing NUL included.
    auto raw = store->read(ctx_.service, ctx_.user);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(*raw, text);
  }
}

TEST_F(KeyringStore, ASecretThatIsNotTextIsAStoreFailure) {
  // The bytes FF and FE never occur in UTF-8, so this secret can't be returned as text. It must
  // surface as BadSecret, unlike the readable non-records above, which load as none. Deleting
  // still works, so a bad entry can be cleared.
  test::write_raw_secret("\xFF\xFE{}", "application/octet-stream");
  auto loaded = load_shared_record(ctx_);
  EXPECT_FALSE(loaded.has_value());
  auto raw = platform::os_credential_store()->read(ctx_.service, ctx_.user);
  ASSERT_FALSE(raw.has_value());
  EXPECT_EQ(raw.error().kind, platform::StoreError::Kind::BadSecret);
  EXPECT_TRUE(delete_shared_record(ctx_).has_value());
}

TEST_F(KeyringStore, ARecordWrittenByAnotherProgramIsRead) {
  SharedRecord record = sample_record();
  // The array order is version, user, token, number. The blanks around it must be tolerated, since
  // another writer may format its JSON differently.
  test::write_raw_secret(" [1,\"user_42-X\",\"Ab0+-./=_~tokenXYZ\",1767052800123] ", "text/plain");
  EXPECT_EQ(load_ok(), record);
}

TEST_F(KeyringStore, TheEntryIsInTheDefaultCollectionUnderItsSchema) {
  SharedRecord record = sample_record();
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(record)).has_value());

  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr) << error->message;
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, "default", SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(collection, nullptr) << (error ? error->message : "no default collection");
  std::string collection_path =
      g_dbus_proxy_get_object_path(reinterpret_cast<GDBusProxy*>(collection));

  GHashTable* attributes = secret_attributes_build(test::entry_schema(), "service",
                                                   "ir.kavro.desktop.signin", "user", "shared",
                                                   nullptr);
  // SECRET_SEARCH_ALL returns each match instead of just the first, so the count of one below also
  // rules out duplicates. Without SECRET_SEARCH_LOAD_SECRETS the items could come back with no
  // secret to read.
  GList* items = secret_service_search_sync(
      service, test::entry_schema(), attributes,
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
      &error);
  g_hash_table_unref(attributes);
  ASSERT_EQ(g_list_length(items), 1u);
  auto* item = static_cast<SecretItem*>(items->data);
  gchar* label = secret_item_get_label(item);
  EXPECT_STREQ(label, "Kavro shared sign-in");
  g_free(label);
  std::string item_path = g_dbus_proxy_get_object_path(reinterpret_cast<GDBusProxy*>(item));
  // rfind with position 0 is a prefix test. The added slash keeps a collection ending in "/login"
  // from matching an item under "/login2".
  EXPECT_EQ(item_path.rfind(collection_path + "/", 0), 0u) << item_path;
  SecretValue* value = secret_item_get_secret(item);
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(secret_value_get_text(value), shared_record_json(record).c_str());
  EXPECT_STREQ(secret_value_get_content_type(value), "text/plain");
  secret_value_unref(value);
  g_list_free_full(items, g_object_unref);
  g_object_unref(collection);
  g_object_unref(service);
}

TEST_F(KeyringStore, ATextOver1280CharactersFailsAndKeepsThePreviousRecord) {
  SharedRecord shell = sample_record();
  shell.refresh_token.clear();
  // Size of the JSON with an empty token, so the rest of the 1,280 characters can go to the token.
  // Each 'k' needs no escaping and adds exactly one: a shell of 32 would leave 1,248.
  std::size_t shell_size = shared_record_json(shell).size();
  SharedRecord largest = sample_record();
  largest.refresh_token = std::string(1280 - shell_size, 'k');
  ASSERT_EQ(shared_record_json(largest).size(), 1280u);
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(largest)).has_value());
  EXPECT_EQ(load_ok(), largest);

  SharedRecord too_large = largest;
  too_large.refresh_token += 'k';
  EXPECT_FALSE(store_shared_record(ctx_, shared_record_json(too_large)).has_value());
  // The limit counts UTF-16 units, not UTF-8 bytes: 1,280 two-byte letters still fit.
  std::string accents;
  for (int i = 0; i < 1280; ++i) accents += "\xC3\xA9";
  // 1,280 letters are 2,560 bytes but 1,280 UTF-16 units, just at the limit; one more letter makes
  // 1,281 and is refused.
  EXPECT_TRUE(store_shared_record(ctx_, accents).has_value());
  EXPECT_FALSE(store_shared_record(ctx_, accents + "\xC3\xA9").has_value());
  // The accents replaced the record, so it is put back first. The final load then proves that
  // neither the oversized text nor the broken UTF-8 after it disturbed the stored record.
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(largest)).has_value());
  EXPECT_FALSE(store_shared_record(ctx_, std::string(1281, 'a')).has_value());
  EXPECT_FALSE(store_shared_record(ctx_, "\xC3").has_value());
  EXPECT_EQ(load_ok(), largest);
}

TEST_F(KeyringStore, OtherNamesAreOtherEntries) {
  SharedRecord record = sample_record();
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(record)).has_value());
  SigninContext other = ctx_;
  other.user = "other";
  auto other_loaded = load_shared_record(other);
  ASSERT_TRUE(other_loaded.has_value());
  EXPECT_EQ(*other_loaded, std::nullopt);
  // Deleting under the other user succeeds as for an absent entry, and must not reach the shared
  // record through the service name they have in common.
  ASSERT_TRUE(delete_shared_record(other).has_value());
  EXPECT_EQ(load_ok(), record);
}

TEST_F(KeyringStore, NamesThatNameNoEntryAreRefusedWithoutTouchingTheStore) {
  SigninContext empty = ctx_;
  empty.service.clear();
  EXPECT_FALSE(load_shared_record(empty).has_value());
  EXPECT_FALSE(store_shared_record(empty, "x").has_value());
  EXPECT_FALSE(delete_shared_record(empty).has_value());
  auto store = platform::os_credential_store();
  // A cut-off UTF-8 sequence, a name with a NUL inside, and an empty name. The explicit length 3
  // matters: without it the string would end at the NUL and become the valid name "a".
  for (std::string user : {std::string("\xC3"), std::string("a\0b", 3), std::string()}) {
    auto read = store->read(ctx_.service, user);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().kind, platform::StoreError::Kind::BadInput);
    EXPECT_FALSE(store->write(ctx_.service, user, "x").has_value());
    EXPECT_FALSE(store->remove(ctx_.service, user).has_value());
  }
  EXPECT_EQ(store->write(ctx_.service, ctx_.user, "\xFF").error().kind,
            platform::StoreError::Kind::BadInput);
}

// The count includes "." and ".." and the descriptor opendir itself uses. They appear in both
// measurements, so they cancel out in the comparison.
std::size_t open_descriptors() {
  std::size_t count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

TEST_F(KeyringStore, RepeatedCallsLeaveNoDescriptorsBehind) {
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(sample_record())).has_value());
  // Measured after a first store, so a connection that the client library opens once and keeps
  // isn't taken for a leak. The loop makes 80 calls; one descriptor lost per call would far exceed
  // the slack of 2.
  std::size_t before = open_descriptors();
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(load_shared_record(ctx_).has_value());
    ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(sample_record())).has_value());
  }
  EXPECT_LE(open_descriptors(), before + 2);
}

TEST_F(KeyringStore, ThreadsUseTheStoreAtTheSameTime) {
  ASSERT_TRUE(store_shared_record(ctx_, shared_record_json(sample_record())).has_value());
  // Sized before the threads start and never resized, so the references stay valid. Each thread
  // writes just its own element, which needs no lock, and the counts are read after the joins.
  std::vector<int> loaded(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < loaded.size(); ++t) {
    threads.emplace_back([&loaded, t] {
      SigninContext ctx = shared_context();
      for (int i = 0; i < 10; ++i) {
        auto record = load_shared_record(ctx);
        if (record.has_value() && *record == sample_record()) ++loaded[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : loaded) EXPECT_EQ(count, 10);
}

}  // namespace
}  // namespace kavro::signin
