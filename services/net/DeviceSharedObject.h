#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/Timer.h"
#include "runtime/dynamic/DynamicObject.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/net/URLLoader.h"
#include "runtime/storage/SharedObject.h"

namespace services {

// A key/value store scoped to the device: named local storage (named by the device id) kept in
// step with the publisher's device shared object server at the service address
// "deviceSharedObject".
//   - Ordinary keys are written by the wrapper or the server and uploaded by every flush; keys
//     beginning "s." (server settings) or "s:" ("s:packageNames") come only from the server and
//     are never uploaded.
//   - Every request goes to the server's root path with the headers "dso-zemo", "dso-package"
//     and "dso-ctx", and is dumped to the debug output first. A reply {"subObjects": {...},
//     "serverSettings": {...}, "packageNames": [...]} is merged whole (the server's values win)
//     and raises "dso_synced"; a reply without "subObjects" changes nothing and raises nothing.
//   - A reply that is not JSON, or that cannot be merged whole, is a failed request like a
//     transport error: a trace line and "dso_offline" if not raised yet.
//   - Replies are merged in the order their requests were sent: a reply to a request sent
//     before the one whose reply was merged last is dropped, and a key written locally after a
//     request was sent keeps its local value when that request's reply arrives.
//   - "dso_offline" is raised at most once: no reply within 20 000 ms of the fetch, a failed
//     request, or the "desktop" context (during construction, before anyone can listen).
//     Offline stops nothing: a later reply is still merged.
// The fallback device ids "unknown" and "" would make every such install share one server
// record and storage; the install's own id (WrapperTools::localUniqueId) stands in for them.
class DeviceSharedObject : public rt::EventDispatcher {
public:
    static constexpr const char* EVENT_SYNCED = "dso_synced";
    static constexpr const char* EVENT_OFFLINE = "dso_offline";
    static constexpr double kFetchTimeoutMs = 20'000;
    // Replies longer than this are failed requests.
    static constexpr size_t kMaxReplyBytes = size_t{1} << 20;
    static constexpr const char* kPackageNamesKey = "s:packageNames";
    static constexpr const char* kServerSettingPrefix = "s.";

    // Makes a new object from the three values and keeps it as instance().
    static void prefetch(const std::string& deviceId, const std::string& packageName = "",
                         const std::string& context = "");
    // The object in use; none before prefetch().
    static const std::shared_ptr<DeviceSharedObject>& instance();

    // Stores the three values. A device id whose storage was opened before in this process
    // takes that storage and does nothing else (no request, no time-out, no event); otherwise
    // the storage is opened and the fetch starts.
    DeviceSharedObject(const std::string& deviceId, const std::string& packageName, const std::string& context);
    ~DeviceSharedObject() override;

    // The key/value table; plain writes stay local until the next upload or flush.
    const std::shared_ptr<rt::DynamicObject>& data() const { return storage_->data(); }

    // Uploads, then writes the storage to the device. The store needs no reserved space, so
    // minDiskSpace plays no part.
    rt::FlushStatus flush(double minDiskSpace = 0);
    // Sets the key and uploads; the storage is not written to the device.
    void setProperty(const std::string& name, const rt::Value& value = rt::Value::null());
    // Uploads; the name plays no part.
    void setDirty(const std::string& name);
    // Flushes; the storage stays open for this process.
    void close();
    // Does nothing: every key stays.
    void clear() {}
    // Always throw rt::ScriptError.
    [[noreturn]] void connect(const std::string& connection, const rt::Value& params = rt::Value::null());
    [[noreturn]] void send(const rt::ValueList& values);

    // The value under "s." + name; undefined when absent.
    rt::Value getServerSetting(const std::string& name) const;
    // The list under "s:packageNames"; none before the first merge.
    std::optional<std::vector<std::string>> getPackageNames() const;
    // "Dump--------------" and one debug line per key.
    void dump() const;
    // Goes offline: the first time, stops the time-out and raises "dso_offline".
    void dsoOffline();

    // The device id the object is known by (the install's id for the fallback ids).
    const std::string& zemo() const { return zemo_; }
    const std::string& packageName() const { return packageName_; }
    const std::string& context() const { return context_; }
    const std::string& storageName() const { return storage_->name(); }
    bool synced() const { return synced_; }
    bool offline() const { return offline_; }
    bool fetchTimeoutRunning() const { return timeout_.running(); }

    // The device id used for a given one, and the name of its storage.
    static std::string effectiveId(const std::string& deviceId);
    static std::string storageNameFor(const std::string& effectiveId);

    // Forgets the instance and the opened storage objects (tests).
    static void reset();

private:
    // One request in flight, with the values of the ordinary keys when it was sent.
    struct Request {
        uint64_t seq = 0;
        std::shared_ptr<rt::URLLoader> loader;
        std::unordered_map<std::string, rt::Value> sentValues;
    };

    void upload();
    void sendRequest(const char* method);
    void dumpRequest(const rt::URLRequest& request) const;
    void replied(uint64_t seq, const std::string& text);
    void transportFailed(uint64_t seq, const std::string& line);
    void replyFailed(const std::string& error);
    void onTimeout();
    std::optional<Request> take(uint64_t seq);
    bool isOrdinaryKey(const std::string& name) const;

    std::string zemo_;
    std::string packageName_;
    std::string context_;
    std::shared_ptr<rt::SharedObject> storage_;
    bool synced_ = false;
    bool offline_ = false;
    rt::Timer timeout_;
    std::list<Request> inFlight_;
    uint64_t nextSeq_ = 1;
    // The request whose reply was merged last (0: none yet).
    uint64_t lastMergedSeq_ = 0;
    // Expires with the object, so work posted to the loop can tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace services
