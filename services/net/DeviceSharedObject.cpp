/*
 * Keeps a device's key/value storage in step with a server over HTTP. The constructor opens the
 * storage and starts a fetch; later writes and flushes go out through upload(). Both paths end in
 * sendRequest(), which numbers the request, keeps a snapshot of the values it was built from and
 * queues it in inFlight_. A reply or an error takes its request out of that queue by number, so
 * each request ends once. Replies are checked, compared with the snapshot and merged, while
 * failures and the time-out lead to dsoOffline().
 */
#include "services/net/DeviceSharedObject.h"

#include <nlohmann/json.hpp>

#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/storage/ValueJson.h"
#include "services/wrappertools/WrapperTools.h"

namespace services {

namespace {
// Process-wide state behind the static methods. The map's strong references keep a storage open
// after the object that opened it is gone, until reset().
struct Statics {
    std::shared_ptr<DeviceSharedObject> instance;
    // Storage objects opened in this process, by storage name.
    std::unordered_map<std::string, std::shared_ptr<rt::SharedObject>> opened;
};

// Built at the first call, so it does not depend on the order in which other static objects are
// initialised.
Statics& statics() {
    static Statics s;
    return s;
}

void debug(const std::string& text) { qvgamewrapper::QVGameWrapper::textDebug(text); }

constexpr const char* kRule = "|-----------------------";

// Null when the value holds no object of this type, which is how replied() tells a wrongly typed
// part of a reply.
std::shared_ptr<rt::DynamicObject> asDynamic(const rt::Value& v) {
    return std::dynamic_pointer_cast<rt::DynamicObject>(v.object());
}
}  // namespace

// --- statics ---

void DeviceSharedObject::prefetch(const std::string& deviceId, const std::string& packageName,
                                  const std::string& context) {
    // The constructor runs before the assignment, so instance() still gives the earlier object, or
    // none, while the new one is being set up.
    statics().instance = std::make_shared<DeviceSharedObject>(deviceId, packageName, context);
}

const std::shared_ptr<DeviceSharedObject>& DeviceSharedObject::instance() { return statics().instance; }

// Objects held elsewhere live on with their storage, but the next one constructed for the same id
// opens the storage and fetches again.
void DeviceSharedObject::reset() { statics() = Statics{}; }

std::string DeviceSharedObject::effectiveId(const std::string& deviceId) {
    // The comparison is exact: "Unknown" would be kept as an ordinary id.
    if (deviceId.empty() || deviceId == "unknown") return WrapperTools::localUniqueId();
    return deviceId;
}

// Maps an id to a name the store accepts. For example ".ab" becomes "_2Eab", as "." is byte 0x2E.
// An underscore is itself escaped, to "_5F", so two different ids that both go through the
// escaping cannot end up with one name.
std::string DeviceSharedObject::storageNameFor(const std::string& effectiveId) {
    // A leading "." stays escaped, as before the storage took hidden names, so a device keeps
    // finding the values it stored.
    if (rt::SharedObjectStore::validName(effectiveId) && effectiveId.front() != '.') return effectiveId;
    // Letters, digits and "-" stay; every other byte becomes "_" and two hexadecimal digits.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    // The unsigned type matters: with a signed char, a byte above 127 would give a negative index
    // into kHex.
    for (unsigned char c : effectiveId) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain) {
            name += static_cast<char>(c);
        } else {
            name += '_';
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
    }
    return name;
}

// --- construction ---

DeviceSharedObject::DeviceSharedObject(const std::string& deviceId, const std::string& packageName,
                                       const std::string& context)
    : zemo_(effectiveId(deviceId)),
      packageName_(packageName),
      context_(context),
      timeout_(kFetchTimeoutMs, rt::Timer::Mode::OneShot, [this] { onTimeout(); }) {
    const std::string name = storageNameFor(zemo_);
    auto& opened = statics().opened;
    if (auto it = opened.find(name); it != opened.end()) {
        storage_ = it->second;
        return;
    }
    storage_ = rt::SharedObject::getLocal(name);
    // Started before the branch below because dsoOffline() stops it; started afterwards, it would
    // keep running in the "desktop" context.
    timeout_.start();
    if (context_ == "desktop")
        dsoOffline();
    else
        sendRequest(rt::URLRequest::GET);
    opened[name] = storage_;
}

DeviceSharedObject::~DeviceSharedObject() = default;

// --- operations ---

rt::FlushStatus DeviceSharedObject::flush(double) {
    // The returned status covers the local write alone. The upload ends later, through the
    // listeners, and its failure shows up as the offline event.
    upload();
    return storage_->flush();
}

void DeviceSharedObject::setProperty(const std::string& name, const rt::Value& value) {
    // Set before uploading, so that both the body and the snapshot of the request hold the new
    // value.
    data()->set(name, value);
    upload();
}

void DeviceSharedObject::setDirty(const std::string&) { upload(); }

void DeviceSharedObject::close() { flush(); }

void DeviceSharedObject::connect(const std::string&, const rt::Value&) {
    throw rt::ScriptError("connect() is unavailable for the DeviceSharedObject class");
}

void DeviceSharedObject::send(const rt::ValueList&) {
    throw rt::ScriptError("send() is unavailable for the DeviceSharedObject class");
}

rt::Value DeviceSharedObject::getServerSetting(const std::string& name) const {
    return data()->get(kServerSettingPrefix + name);
}

std::optional<std::vector<std::string>> DeviceSharedObject::getPackageNames() const {
    // A stored value that is not a list gives no result, while an empty list gives an empty
    // vector. Callers can tell the two apart.
    auto list = data()->get(kPackageNamesKey).list();
    if (!list) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& v : *list) names.push_back(v.toText());
    return names;
}

void DeviceSharedObject::dump() const {
    debug("Dump--------------");
    for (const auto& key : data()->keys()) debug(key + ": " + data()->get(key).toText());
}

bool DeviceSharedObject::isOrdinaryKey(const std::string& name) const {
    // substr() shortens the head for names under two characters, so "s" and "" count as ordinary,
    // as does "sx"; "s.x" and "s:x" do not.
    const std::string head = name.substr(0, 2);
    return head != "s:" && head != "s.";
}

// --- requests ---

void DeviceSharedObject::upload() { sendRequest(rt::URLRequest::POST); }

// Sends the ordinary keys with a POST; a GET carries no body but still takes the snapshot, because
// the merge of its reply needs it. The request must be in inFlight_ before anything can report its
// end, since take() ignores numbers it does not find.
void DeviceSharedObject::sendRequest(const char* method) {
    Request request;
    // Numbers rise by one from 1 in sending order, which lets replied() recognise a late reply by
    // comparing them.
    request.seq = nextSeq_++;
    rt::DynamicObject body;
    for (const auto& key : data()->keys()) {
        if (!isOrdinaryKey(key)) continue;
        rt::Value value = data()->get(key);
        request.sentValues[key] = value;
        body.set(key, value);
    }

    const std::string address =
        qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kDeviceSharedObject);
    rt::URLRequest http(address + "/");
    http.method = method;
    http.requestHeaders = {{"dso-zemo", zemo_}, {"dso-package", packageName_}, {"dso-ctx", context_}};
    // The runtime's default content type stays: the server reads the body as JSON whatever it says.
    if (http.method == rt::URLRequest::POST) http.setBody(rt::ValueJson::write(body));
    dumpRequest(http);

    // Copied out because the request is moved into the queue before the callbacks use its number.
    const uint64_t seq = request.seq;
    if (address.empty()) {
        // No server address: the request fails on a later frame, as a refused connection would.
        std::weak_ptr<int> alive = alive_;
        // The posted call can outlive this object, so it looks at the weak pointer before touching
        // any member.
        auto fail = [this, alive, seq] {
            if (!alive.expired()) transportFailed(seq, "DSO: IO Error event: no address");
        };
        // Queued first: without an event loop fail() runs at once, and take() has to find the
        // request.
        inFlight_.push_back(std::move(request));
        if (rt::EventLoop* loop = rt::EventLoop::current())
            loop->post(fail);
        else
            fail();
        return;
    }

    request.loader = std::make_shared<rt::URLLoader>();
    // The listeners capture a plain pointer. A shared pointer stored in the loader's own listener
    // would be a cycle that keeps the loader alive.
    rt::URLLoader* loader = request.loader.get();
    loader->addEventListener(rt::Event::COMPLETE, [this, seq, loader](rt::Event&) {
        // A reply without text is passed on as an empty string, which is not valid JSON and so
        // ends as a failed reply.
        const std::string* text = loader->data().text();
        replied(seq, text ? *text : std::string());
    });
    loader->addEventListener(rt::ErrorEvent::IO_ERROR, [this, seq](rt::Event& e) {
        auto* err = e.as<rt::ErrorEvent>();
        transportFailed(seq, "DSO: IO Error event: " + (err ? err->text : std::string()));
    });
    loader->addEventListener(rt::ErrorEvent::SECURITY_ERROR, [this, seq](rt::Event& e) {
        auto* err = e.as<rt::ErrorEvent>();
        transportFailed(seq, "DSO: Security Error event: " + (err ? err->text : std::string()));
    });
    // Queued before load(), so that even an event raised during that call finds its request.
    inFlight_.push_back(std::move(request));
    loader->load(http);
}

void DeviceSharedObject::dumpRequest(const rt::URLRequest& request) const {
    debug(kRule);
    debug("| DUMPING DSO REQUEST");
    debug(kRule);
    debug("| URI:     " + request.url);
    debug("| Method:  " + request.method);
    debug("| Headers: (" + std::to_string(request.requestHeaders.size()) + " total)");
    for (const auto& h : request.requestHeaders) debug("|          " + h.name + ": " + h.value);
    debug(kRule);
}

// Removes the request from the queue and hands it to the caller. No result means it has already
// ended, and the callers then do nothing, so a second event for the same request has no effect.
std::optional<DeviceSharedObject::Request> DeviceSharedObject::take(uint64_t seq) {
    for (auto it = inFlight_.begin(); it != inFlight_.end(); ++it) {
        if (it->seq != seq) continue;
        Request request = std::move(*it);
        inFlight_.erase(it);
        // The loader is reporting this very event: let go of it once the event is over.
        if (request.loader) {
            if (rt::EventLoop* loop = rt::EventLoop::current())
                loop->post([keep = request.loader] {});
        }
        return request;
    }
    return std::nullopt;
}

void DeviceSharedObject::transportFailed(uint64_t seq, const std::string& line) {
    if (!take(seq)) return;
    rt::Trace::trace(line);
    dsoOffline();
}

// Unlike transportFailed() it takes no request, because replied() has already done so.
void DeviceSharedObject::replyFailed(const std::string& error) {
    rt::Trace::trace("Error: " + error);
    dsoOffline();
}

// --- replies ---

void DeviceSharedObject::replied(uint64_t seq, const std::string& text) {
    std::optional<Request> request = take(seq);
    if (!request) return;
    // For example, once the reply to request 3 is merged, a reply to request 2 is dropped, as it
    // would bring back older server values.
    if (seq < lastMergedSeq_) {
        rt::Trace::trace("DSO: dropped the reply to request " + std::to_string(seq) +
                         ", sent before the last merged request " + std::to_string(lastMergedSeq_));
        return;
    }
    // From here the server has answered, so the time-out has done its work even if the reply is
    // then rejected.
    timeout_.stop();

    if (text.size() > kMaxReplyBytes) {
        replyFailed("reply longer than " + std::to_string(kMaxReplyBytes) + " bytes");
        return;
    }
    // accept() reports bad JSON by its result instead of throwing, so the parse below sees valid
    // text only.
    if (!nlohmann::json::accept(text)) {
        rt::Trace::error("device shared object: the server's reply is not JSON");
        replyFailed("reply is not JSON");
        return;
    }
    auto reply = rt::ValueJson::read(text);
    if (!reply || !(*reply)->hasMember("subObjects")) {
        rt::Trace::trace("API Error: " + text);
        return;
    }

    // Check the whole reply before changing anything, so a merge is applied whole or not at all.
    const rt::Value subValue = (*reply)->get("subObjects");
    const rt::Value settingsValue = (*reply)->get("serverSettings");
    const rt::Value namesValue = (*reply)->get("packageNames");
    auto subObjects = asDynamic(subValue);
    if (!subObjects) {
        replyFailed("\"subObjects\" is not an object");
        return;
    }
    // An absent part is allowed; one that is present with the wrong type rejects the reply.
    if (!settingsValue.isNone() && !asDynamic(settingsValue)) {
        replyFailed("\"serverSettings\" is not an object");
        return;
    }
    if (!namesValue.isNone() && !namesValue.isList()) {
        replyFailed("\"packageNames\" is not a list");
        return;
    }

    rt::DynamicObject& local = *data();
    // Changes are collected first and written later, so every comparison below sees the table as
    // it was before this merge.
    std::vector<std::pair<std::string, rt::Value>> merged;
    for (const auto& key : subObjects->keys()) {
        // A key written here after the request was sent keeps its newer local value.
        auto sent = request->sentValues.find(key);
        // If "a" was sent as 1 and is now 2, it was written in between and the reply's value is
        // skipped. A key missing from the snapshot is compared with an empty value, so a key new
        // to this device is accepted.
        const rt::Value before = sent != request->sentValues.end() ? sent->second : rt::Value();
        if (isOrdinaryKey(key) && !(local.get(key) == before)) continue;
        merged.emplace_back(key, subObjects->get(key));
    }
    // Added after the "subObjects" entries, so on the same "s." key the value from
    // "serverSettings" is written last and wins.
    if (auto settings = asDynamic(settingsValue))
        for (const auto& key : settings->keys()) merged.emplace_back(kServerSettingPrefix + key, settings->get(key));
    rt::ValueList names;
    if (auto list = namesValue.list())
        for (const auto& v : *list) names.emplace_back(v.toText());
    // Added even when the reply has no "packageNames": the stored list then becomes empty rather
    // than keeping its old names.
    merged.emplace_back(kPackageNamesKey, rt::Value(std::move(names)));

    for (const auto& [key, value] : merged) {
        local.set(key, value);
        // Merged values are no local writes for the requests still in flight.
        for (auto& other : inFlight_)
            if (isOrdinaryKey(key)) other.sentValues[key] = value;
    }
    lastMergedSeq_ = seq;
    synced_ = true;
    // Flushes the storage directly. This class's own flush() would upload again, and each merged
    // reply would cause another request.
    storage_->flush();
    rt::Event synced(EVENT_SYNCED);
    // Raised last, so listeners find the merged values, with synced() already true.
    dispatchEvent(synced);
}

// --- offline ---

void DeviceSharedObject::onTimeout() {
    debug("Manual Timeout triggered.  DSO if offline.");
    dsoOffline();
}

void DeviceSharedObject::dsoOffline() {
    if (offline_) return;
    timeout_.stop();
    // Set before the event, so a listener that calls dsoOffline() again returns at once.
    offline_ = true;
    rt::Event offline(EVENT_OFFLINE);
    dispatchEvent(offline);
}

}  // namespace services
