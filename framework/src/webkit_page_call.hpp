#pragma once
// Calls and replies of the page object's message channel on WebKitGTK.
#include <webkit/webkit.h>

#include <memory>

#include "page_call.hpp"

namespace kavro::fw::detail {

struct ReceivedCall {
  CallEnvelope envelope;
  std::unique_ptr<PageCall> call;
};

// Reads what the page object put around a call, in as few engine calls as its form
// allows. Takes references of its own on what it keeps of `message` and `reply`.
ReceivedCall receive_call(JSCValue* message, WebKitScriptMessageReply* reply);

}  // namespace kavro::fw::detail
