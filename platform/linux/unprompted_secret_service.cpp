#include "unprompted_secret_service.hpp"

#include <libsecret/secret.h>

namespace kavro::platform::glib {
namespace {

constexpr const char* kPromptRefused = "the credential store is locked and asks for a prompt";

GVariant* refuse_prompt_sync(SecretService*, SecretPrompt*, GCancellable*, const GVariantType*,
                             GError** error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, kPromptRefused);
  return nullptr;
}

void refuse_prompt_async(SecretService* self, SecretPrompt*, const GVariantType*,
                         GCancellable* cancellable, GAsyncReadyCallback callback,
                         gpointer user_data) {
  GTask* task = g_task_new(self, cancellable, callback, user_data);
  g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "%s", kPromptRefused);
  g_object_unref(task);
}

GVariant* refuse_prompt_finish(SecretService*, GAsyncResult* result, GError** error) {
  return static_cast<GVariant*>(g_task_propagate_pointer(reinterpret_cast<GTask*>(result), error));
}

void class_init(gpointer klass, gpointer) {
  auto* service_class = static_cast<SecretServiceClass*>(klass);
  service_class->prompt_sync = refuse_prompt_sync;
  service_class->prompt_async = refuse_prompt_async;
  service_class->prompt_finish = refuse_prompt_finish;
}

GType register_type() {
  GTypeQuery parent;
  g_type_query(SECRET_TYPE_SERVICE, &parent);
  return g_type_register_static_simple(SECRET_TYPE_SERVICE,
                                       g_intern_static_string("KavroUnpromptedSecretService"),
                                       parent.class_size, class_init, parent.instance_size,
                                       nullptr, static_cast<GTypeFlags>(0));
}

}  // namespace

GType unprompted_secret_service_type() {
  static const GType type = register_type();
  return type;
}

}  // namespace kavro::platform::glib
