#pragma once
#include <cstdint>
#include <memory>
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
// A packaged file name (an address without "://") or a "file://" address inside the
// application's folders (see AppFolders) is read from the file instead, and reported on a later
// frame just like a transfer, without the HTTP status: OPEN, PROGRESS, COMPLETE; or IO_ERROR
// (missing, unreadable, too long) or SECURITY_ERROR (outside the folders) with rt::Loader's
// texts. close() and destruction stop every further event; a transfer whose client is
// destroyed ends at once in IO_ERROR.
class URLLoader : public EventDispatcher {
public:
    enum class DataFormat { Text, Binary };

    // Files longer than this end in an I/O error rather than filling the memory.
    static constexpr uintmax_t kMaxFileBytes = HttpClient::kMaxReplyBytes;

    // Whether an address names a file of the application's folders rather than a transfer.
    static bool isLocalAddress(const std::string& url);

    // Uses HttpClient::current(); with none, every network load ends in an I/O error. File reads
    // report on the client's loop, else on EventLoop::current().
    URLLoader();
    explicit URLLoader(HttpClient& client);
    ~URLLoader() override;

    // Starts loading; a load still running is closed first.
    void load(const URLRequest& request);
    void close();
    bool loading() const { return requestId_ != 0 || readPending_; }

    DataFormat dataFormat = DataFormat::Text;

    // The reply of the last completed load: a text value or a bytes value by dataFormat.
    const Value& data() const { return data_; }
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }

private:
    void fail(const char* type, const std::string& text);
    void loadFile(const std::string& url);
    void readFile(const std::string& url);
    void completeWith(Bytes body);

    HttpClient* client_;
    std::weak_ptr<const void> clientAlive_;
    HttpClient::RequestId requestId_ = 0;
    uint64_t generation_ = 0;
    bool readPending_ = false;
    // Expires with the loader, so a file read posted to the loop can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Value data_;
    double bytesLoaded_ = 0;
    double bytesTotal_ = 0;
};

}  // namespace rt
