#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/net/URLLoader.h"

namespace services {

// One name=value pair of a request's query. A masked field's value is left out of the trace,
// written as "(name)" there: the device id is a lasting identifier and stays out of logs.
struct APIField {
    std::string name;
    std::string value;
    bool masked = false;
};

// One GET request to a web service of the publisher: base address + "/api/" + call + "?" + the
// fields, each value percent-encoded. The reply is read as JSON: a reply with a member "error"
// (whatever its value, null included) is a failure, anything else that is JSON (and not null)
// a success. A reply that is not JSON, a transport error (an HTTP error status included) and an
// empty base address are failures whose details are {"error": text}; an empty base address sends
// nothing and fails on a later frame, as a refused connection would. The request is held by the
// event loop until its outcome has been handed on (or the loop ends); nothing is retried.
class APICall : public std::enable_shared_from_this<APICall> {
public:
    using Handler = std::function<void(const nlohmann::json&)>;

    APICall();

    // Sends the request; the outcome reaches onSuccess or onError (either may be empty) from
    // the event loop.
    void send(const std::string& baseAddress, const std::string& call, const std::vector<APIField>& fields);

    Handler onSuccess;
    // By default a trace line "[APICall] Error" with the error object's "error" member.
    Handler onError;

    // The coins service's rule: a reply whose "error" member is null is a success.
    bool nullErrorIsSuccess = false;
    // The "error" text of a reply that is not JSON (or is JSON null).
    std::string notJsonError = NOT_JSON;

    nlohmann::json response;
    nlohmann::json errorDetails;
    bool responded = false;
    bool error = false;

    // Replies longer than this are failures.
    static constexpr size_t kMaxReplyBytes = size_t{1} << 20;
    static constexpr const char* NOT_JSON = "reply is not JSON";
    static constexpr const char* NO_ADDRESS = "no address";

    // The address of a request, and the same as the trace writes it.
    static std::string address(const std::string& baseAddress, const std::string& call,
                               const std::vector<APIField>& fields);
    static std::string tracedAddress(const std::string& baseAddress, const std::string& call,
                                     const std::vector<APIField>& fields);

private:
    void replied(const std::string& text);
    void failed(const std::string& text);
    // Lets go of the request once the loader's event is over.
    void finish();

    uint64_t holdId_ = 0;
    std::shared_ptr<rt::URLLoader> loader_;
    std::string address_;
    std::string tracedAddress_;
};

}  // namespace services
