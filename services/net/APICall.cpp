/*
 * Sends one GET request to a web service and turns the ways it can end into a single outcome.
 * send() builds the real address and a masked twin for the logs, then starts a loader whose events
 * lead to replied() or failed(). replied() sorts the JSON into success or error, and failed()
 * wraps a plain text in the same error shape. Both store the outcome in the public members before
 * calling a handler, and both end in finish(), which gives up the event loop's hold.
 */
#include "services/net/APICall.h"

#include <utility>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/net/Query.h"

namespace services {

namespace {
// With id=42 masked and lang=en not, the real query is "id=42&lang=en" and the masked one
// "id=(id)&lang=en". One function builds both, so they differ only in masked values.
std::string join(const std::string& baseAddress, const std::string& call, const std::vector<APIField>& fields,
                 bool masking) {
    std::string query;
    for (const auto& f : fields) {
        if (!query.empty()) query += "&";
        query += masking && f.masked ? rt::percentEncode(f.name) + "=(" + f.name + ")" : rt::buildQuery({{f.name, f.value}});
    }
    return baseAddress + "/api/" + call + "?" + query;
}

std::string errorText(const nlohmann::json& details) {
    if (!details.is_object() || !details.contains("error")) return "";
    const auto& e = details["error"];
    // An "error" that is not a string is written as compact JSON. The replace handler matters
    // because dump() would otherwise throw on invalid UTF-8 from the server.
    return e.is_string() ? e.get<std::string>() : e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

APICall::APICall() {
    onError = [](const nlohmann::json& details) { rt::Trace::trace("[APICall] Error " + errorText(details)); };
}

std::string APICall::address(const std::string& baseAddress, const std::string& call,
                             const std::vector<APIField>& fields) {
    return join(baseAddress, call, fields, false);
}

std::string APICall::tracedAddress(const std::string& baseAddress, const std::string& call,
                                   const std::vector<APIField>& fields) {
    return join(baseAddress, call, fields, true);
}

void APICall::send(const std::string& baseAddress, const std::string& call, const std::vector<APIField>& fields) {
    // Both forms are set before the empty-address check, because failed() reads them on that path
    // too.
    address_ = address(baseAddress, call, fields);
    tracedAddress_ = tracedAddress(baseAddress, call, fields);
    if (baseAddress.empty()) {
        rt::Trace::trace("[APICall] No address for " + call + "; nothing is sent");
        // Posting lets the caller finish with send() before onError runs, and the captured self
        // keeps the call alive until then. Without a loop onError runs inside send().
        if (rt::EventLoop* loop = rt::EventLoop::current())
            loop->post([self = shared_from_this()] { self->failed(NO_ADDRESS); });
        else
            failed(NO_ADDRESS);
        return;
    }
    // The listeners below capture a bare this, so this hold is what keeps the call alive when the
    // caller drops its pointer. Capturing a shared pointer instead would form a cycle through
    // loader_.
    if (rt::EventLoop* loop = rt::EventLoop::current()) holdId_ = loop->hold(shared_from_this());
    rt::Trace::trace("[APICall] " + tracedAddress_);
    loader_ = std::make_shared<rt::URLLoader>();
    loader_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) {
        const rt::Value& data = loader_->data();
        replied(data.text() ? *data.text() : std::string());
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR}) {
        loader_->addEventListener(type, [this](rt::Event& e) {
            auto* err = e.as<rt::ErrorEvent>();
            failed(err ? err->text : std::string("request failed"));
        });
    }
    loader_->load(rt::URLRequest(address_));
}

void APICall::replied(const std::string& text) {
    responded = true;
    // Parsing with exceptions off gives a discarded value for bad JSON. An oversized text gets the
    // same value without being parsed, so one test below covers both; exactly 1048576 bytes is
    // still parsed.
    nlohmann::json reply = text.size() <= kMaxReplyBytes ? nlohmann::json::parse(text, nullptr, false)
                                                         : nlohmann::json(nlohmann::json::value_t::discarded);
    if (reply.is_discarded() || reply.is_null()) {
        rt::Trace::error("the reply to " + tracedAddress_ + (text.size() <= kMaxReplyBytes ? " is not JSON" : " is too large"));
        failed(text.size() <= kMaxReplyBytes ? notJsonError : "reply is too large");
        return;
    }
    // {"error": null} is a failure by default and a success when nullErrorIsSuccess is set. Arrays
    // and plain values cannot hold the member and count as successes.
    if (reply.is_object() && reply.contains("error") && !(nullErrorIsSuccess && reply["error"].is_null())) {
        error = true;
        errorDetails = reply;
        response = nullptr;
        if (onError) onError(errorDetails);
    } else {
        response = reply;
        if (onSuccess) onSuccess(response);
    }
    finish();
}

// Unlike replied(), this leaves responded alone, so a transport error shows error true with
// responded false.
void APICall::failed(const std::string& text) {
    // The runtime's error texts name the address; the trace form keeps the device id out.
    std::string shown = text;
    // The search goes on after each replacement, which may hold the address itself.
    for (size_t at = shown.find(address_); !address_.empty() && at != std::string::npos;
         at = shown.find(address_, at + tracedAddress_.size()))
        shown.replace(at, address_.size(), tracedAddress_);
    error = true;
    errorDetails = {{"error", shown}};
    if (onError) onError(errorDetails);
    finish();
}

void APICall::finish() {
    // Zero means no hold was taken, as with an empty address or no loop. Taking the id out makes a
    // second finish() harmless.
    const uint64_t id = std::exchange(holdId_, 0);
    if (id == 0) return;
    // Let go once the loader's event is over, not from inside it.
    if (rt::EventLoop* loop = rt::EventLoop::current()) loop->releaseLater(id);
}

}  // namespace services
