// The credential store on Linux: the Secret Service over D-Bus, through libsecret's
// asynchronous calls on a private main context so that every call keeps its deadline.
#include <libsecret/secret.h>

#include <string>

#include "glib_deadline_loop.hpp"
#include "kavro/base/unicode.hpp"
#include "kavro/platform/credential_store.hpp"
#include "unprompted_secret_service.hpp"

namespace kavro::platform {
namespace {

using glib::DeadlineLoop;
using kavro::glib::g_error_ptr;
using kavro::glib::g_hash_table_ptr;
using kavro::glib::g_object_ptr;

const SecretSchema kSchema = {
    "ir.kavro.desktop.signin.Credential",
    SECRET_SCHEMA_NONE,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr const char* kLabel = "Kavro shared sign-in";

void unref_secret_value(SecretValue* value) { secret_value_unref(value); }
using SecretValueOwner = kavro::glib::handle<SecretValue, unref_secret_value>;

kavro::unexpected<StoreError> failure(StoreError::Kind kind, std::string detail) {
  return kavro::unexpected(StoreError{kind, std::move(detail)});
}

kavro::unexpected<StoreError> timed_out() {
  return failure(StoreError::Kind::TimedOut, "no answer within the deadline");
}

// A failed step: after the deadline the error is only the cancellation it caused.
kavro::unexpected<StoreError> step_failure(const DeadlineLoop& loop, GError* raw_error) {
  g_error_ptr error(raw_error);
  if (loop.timed_out()) return timed_out();
  return failure(StoreError::Kind::Unavailable, error ? error->message : "unknown failure");
}

bool valid_names(const std::string& service, const std::string& user) {
  return !service.empty() && !user.empty() && service.find('\0') == std::string::npos &&
         user.find('\0') == std::string::npos && kavro::is_valid_utf8(service) &&
         kavro::is_valid_utf8(user);
}

g_hash_table_ptr attributes_for(const std::string& service, const std::string& user) {
  return g_hash_table_ptr(secret_attributes_build(&kSchema, "service", service.c_str(), "user",
                                                user.c_str(), nullptr));
}

kavro::expected<g_object_ptr<SecretService>, StoreError> open_service(DeadlineLoop& loop) {
  auto result = loop.run([](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    secret_service_open(glib::unprompted_secret_service_type(), nullptr,
                        SECRET_SERVICE_OPEN_SESSION, cancellable, done, data);
  });
  if (!result) return timed_out();
  GError* error = nullptr;
  SecretService* service = secret_service_open_finish(result.get(), &error);
  if (!service) return step_failure(loop, error);
  return g_object_ptr<SecretService>::adopt(service);
}

// Items in a locked collection would need a prompt to be read or removed, and the
// Secret Service silently passes over them; they count as a store that cannot be used.
kavro::expected<void, StoreError> refuse_locked_items(DeadlineLoop& loop, SecretService* service,
                                                      GHashTable* attributes) {
  auto result = loop.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
    secret_service_search(service, &kSchema, attributes, SECRET_SEARCH_ALL, cancellable, done,
                          data);
  });
  if (!result) return timed_out();
  GError* error = nullptr;
  GList* items = secret_service_search_finish(service, result.get(), &error);
  if (error) {
    g_list_free_full(items, g_object_unref);
    return step_failure(loop, error);
  }
  bool any_locked = false;
  for (GList* item = items; item != nullptr; item = item->next) {
    if (secret_item_get_locked(static_cast<SecretItem*>(item->data))) any_locked = true;
  }
  g_list_free_full(items, g_object_unref);
  if (any_locked) return failure(StoreError::Kind::Unavailable, "the entry is locked");
  return {};
}

struct OpenEntry {
  g_object_ptr<SecretService> service;
  g_hash_table_ptr attributes;
};

// The service and the entry's attributes, for reading or removing an entry that no
// locked item hides.
kavro::expected<OpenEntry, StoreError> open_unlocked_entry(DeadlineLoop& loop,
                                                           const std::string& service_name,
                                                           const std::string& user) {
  auto service = open_service(loop);
  if (!service) return kavro::unexpected(service.error());
  g_hash_table_ptr attributes = attributes_for(service_name, user);
  auto unlocked = refuse_locked_items(loop, service->get(), attributes.get());
  if (!unlocked) return kavro::unexpected(unlocked.error());
  return OpenEntry{std::move(*service), std::move(attributes)};
}

class SecretServiceStore final : public CredentialStore {
 public:
  explicit SecretServiceStore(std::chrono::milliseconds deadline) : deadline_(deadline) {}

  kavro::expected<std::optional<std::string>, StoreError> read(const std::string& service_name,
                                                               const std::string& user) override {
    if (!valid_names(service_name, user)) return bad_names();
    DeadlineLoop loop(deadline_);
    auto entry = open_unlocked_entry(loop, service_name, user);
    if (!entry) return kavro::unexpected(entry.error());

    auto result = loop.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
      secret_service_lookup(entry->service.get(), &kSchema, entry->attributes.get(), cancellable,
                            done, data);
    });
    if (!result) return timed_out();
    GError* error = nullptr;
    SecretValueOwner value(
        secret_service_lookup_finish(entry->service.get(), result.get(), &error));
    if (error) return step_failure(loop, error);
    if (!value) return std::optional<std::string>{};
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    std::string text(bytes, length);
    // The bytes decide, whatever content type the writer declared: text is what the
    // entry must hold.
    if (!kavro::is_valid_utf8(text)) {
      return failure(StoreError::Kind::BadSecret, "the secret is not valid UTF-8");
    }
    return std::optional<std::string>(std::move(text));
  }

  kavro::expected<void, StoreError> write(const std::string& service_name, const std::string& user,
                                          std::string_view text) override {
    if (!valid_names(service_name, user)) return bad_names();
    if (!kavro::is_valid_utf8(text)) {
      return failure(StoreError::Kind::BadInput, "the text is not valid UTF-8");
    }
    DeadlineLoop loop(deadline_);
    auto service = open_service(loop);
    if (!service) return kavro::unexpected(service.error());
    g_hash_table_ptr attributes = attributes_for(service_name, user);
    SecretValueOwner value(
        secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain"));

    auto result = loop.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
      secret_service_store(service->get(), &kSchema, attributes.get(), SECRET_COLLECTION_DEFAULT,
                           kLabel, value.get(), cancellable, done, data);
    });
    if (!result) return timed_out();
    GError* error = nullptr;
    if (!secret_service_store_finish(service->get(), result.get(), &error)) {
      return step_failure(loop, error);
    }
    return {};
  }

  kavro::expected<void, StoreError> remove(const std::string& service_name,
                                           const std::string& user) override {
    if (!valid_names(service_name, user)) return bad_names();
    DeadlineLoop loop(deadline_);
    auto entry = open_unlocked_entry(loop, service_name, user);
    if (!entry) return kavro::unexpected(entry.error());

    auto result = loop.run([&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
      secret_service_clear(entry->service.get(), &kSchema, entry->attributes.get(), cancellable,
                           done, data);
    });
    if (!result) return timed_out();
    GError* error = nullptr;
    // False without an error means there was nothing to remove, which counts as done.
    if (!secret_service_clear_finish(entry->service.get(), result.get(), &error) && error) {
      return step_failure(loop, error);
    }
    return {};
  }

 private:
  static kavro::unexpected<StoreError> bad_names() {
    return failure(StoreError::Kind::BadInput,
                   "service and user names must be non-empty UTF-8 without NUL");
  }

  std::chrono::milliseconds deadline_;
};

}  // namespace

std::unique_ptr<CredentialStore> os_credential_store(std::chrono::milliseconds deadline) {
  return std::make_unique<SecretServiceStore>(deadline);
}

}  // namespace kavro::platform
