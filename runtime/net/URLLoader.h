#pragma once
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/URLRequest.h"

namespace rt {

// Loads one address at a time and reports it as events, all on the event loop:
//   Event::OPEN, ProgressEvent::PROGRESS (bytesLoaded, bytesTotal 0 when unknown),
//   HTTPStatusEvent::HTTP_STATUS once a reply arrived, then Event::COMPLETE with data() filled
//   in, or ErrorEvent::IO_ERROR (no connection, time-out, status 400 and above) or
//   ErrorEvent::SECURITY_ERROR (a scheme other than http/https, a certificate failure).
// close() and destruction stop every further event.
class URLLoader : public EventDispatcher {
public:
    enum class DataFormat { Text, Binary };

    // Uses HttpClient::current(); with none, every load ends in an I/O error.
    URLLoader();
    explicit URLLoader(HttpClient& client);
    ~URLLoader() override;

    // Starts loading; a load still running is closed first.
    void load(const URLRequest& request);
    void close();
    bool loading() const { return requestId_ != 0; }

    DataFormat dataFormat = DataFormat::Text;

    // The reply of the last completed load: a text value or a bytes value by dataFormat.
    const Value& data() const { return data_; }
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }

private:
    void fail(const char* type, const std::string& text);

    HttpClient* client_;
    std::weak_ptr<const void> clientAlive_;
    HttpClient::RequestId requestId_ = 0;
    uint64_t generation_ = 0;
    Value data_;
    double bytesLoaded_ = 0;
    double bytesTotal_ = 0;
};

}  // namespace rt
