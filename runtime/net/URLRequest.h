#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/dynamic/Value.h"

namespace rt {

struct URLRequestHeader {
    std::string name;
    std::string value;
    bool operator==(const URLRequestHeader&) const = default;
};

// Time limits of one request, in milliseconds: to establish the connection, and for the whole
// exchange from start to the last byte.
struct HttpTimeouts {
    double connectMs = 15'000;
    double totalMs = 60'000;
    bool operator==(const HttpTimeouts&) const = default;
};

// What to fetch and how: the address, GET or POST, extra headers and, for POST, the body.
class URLRequest {
public:
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
    static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

    URLRequest() = default;
    explicit URLRequest(std::string url) : url(std::move(url)) {}

    // Sets the body from text (sent as its UTF-8 bytes).
    void setBody(const std::string& text) { body.assign(text.begin(), text.end()); }

    std::string url;
    std::string method = GET;
    std::vector<URLRequestHeader> requestHeaders;
    // Sent with POST only.
    Bytes body;
    // The Content-Type of a POST body; a Content-Type among requestHeaders wins.
    std::string contentType = FORM_CONTENT_TYPE;
    // Overrides the client's time-outs for this request.
    std::optional<HttpTimeouts> timeouts;
};

}  // namespace rt
