#pragma once
// Calls and replies of the page object's message channel on WebKitGTK.
#include <webkit/webkit.h>

#include <memory>

#include "page_call.hpp"

namespace kavro::fw::detail {

// Reads what the page object put around a call.
CallEnvelope read_envelope(JSCValue* message);

// Takes references of its own on `message` and `reply`.
std::unique_ptr<PageCall> webkit_page_call(JSCValue* message, WebKitScriptMessageReply* reply);

}  // namespace kavro::fw::detail
