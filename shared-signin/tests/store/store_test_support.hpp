#pragma once
// What the credential-store tests share: the bus they must run on, the sign-in context
// and direct access to the Secret Service for what the library itself never writes.
#include <libsecret/secret.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "kavro/platform/credential_store.hpp"
#include "kavro/signin/signin_context.hpp"
#include "record/shared_record.hpp"

namespace kavro::signin::test {

// Each suite needs its own kind of Secret Service, set up by run-with-secret-service.
inline void expect_secret_service_mode(const char* mode) {
  const char* actual = std::getenv("KAVRO_TEST_SECRET_SERVICE");
  ASSERT_STREQ(actual, mode) << "run this suite through run-with-secret-service " << mode;
}

inline SigninContext shared_context() {
  CredentialIds ids = credential_ids();
  return SigninContext{ids.service, ids.user, {}, std::chrono::milliseconds{3000}, nullptr};
}

inline SharedRecord sample_record(const std::string& user_id = "user_42-X") {
  return SharedRecord{1, user_id, "Ab0+-./=_~tokenXYZ", 1767052800123};
}

// Every call of the platform store fails as unavailable: nothing waited for an answer
// or a prompt.
inline void expect_every_store_call_unavailable(const SigninContext& ctx) {
  auto store = platform::os_credential_store();
  auto read = store->read(ctx.service, ctx.user);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().kind, platform::StoreError::Kind::Unavailable);
  auto written = store->write(ctx.service, ctx.user, "x");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().kind, platform::StoreError::Kind::Unavailable);
  auto removed = store->remove(ctx.service, ctx.user);
  ASSERT_FALSE(removed.has_value());
  EXPECT_EQ(removed.error().kind, platform::StoreError::Kind::Unavailable);
}

// The schema of the entry as other programs must see it.
inline const SecretSchema* entry_schema() {
  static const SecretSchema schema = {
      "ir.kavro.desktop.signin.Credential",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// Writes raw bytes into the shared entry, as a foreign program might.
inline void write_raw_secret(const std::string& bytes, const char* content_type) {
  CredentialIds ids = credential_ids();
  GError* error = nullptr;
  SecretValue* value =
      secret_value_new(bytes.data(), static_cast<gssize>(bytes.size()), content_type);
  GHashTable* attributes = secret_attributes_build(entry_schema(), "service", ids.service.c_str(),
                                                   "user", ids.user.c_str(), nullptr);
  gboolean stored = secret_password_storev_binary_sync(
      entry_schema(), attributes, SECRET_COLLECTION_DEFAULT, "foreign", value, nullptr, &error);
  g_hash_table_unref(attributes);
  secret_value_unref(value);
  ASSERT_TRUE(stored) << (error ? error->message : "");
}

}  // namespace kavro::signin::test
