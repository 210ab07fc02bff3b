/*
 * Sends install-referral data to one destination and records the delivery locally. run() first
 * rules out destinations that are already served, have another tag or lack an address; then it
 * builds a form and posts it. The loader's events lead to replied(), which judges the answer and
 * writes the record, and to finish(), which gives up the event loop's hold on the object. An
 * attempt that stops early or fails leaves the record untouched, so a later run starts over.
 */
#include "services/net/ReferralTransmitter.h"

#include <utility>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/net/Query.h"
#include "services/extensions/ReferralExtension.h"

namespace services {

namespace {
void log(const std::vector<std::string>& values) { ReferralExtension::log(values); }
}  // namespace

// baseAddress and path are only read, not moved from, so the last initialiser can still test the
// base. The endpoint cannot serve for that test: with an empty base it still contains the path.
ReferralTransmitter::ReferralTransmitter(std::string destination, std::string context, std::string baseAddress,
                                         std::string path, std::string expectedResponse, std::string tagFilter)
    : destination(std::move(destination)),
      context(std::move(context)),
      endpoint(baseAddress + path),
      expectedResponse(std::move(expectedResponse)),
      tagFilter(std::move(tagFilter)),
      hasBase_(!baseAddress.empty()) {}

std::shared_ptr<ReferralTransmitter> ReferralTransmitter::start(std::string destination, std::string context,
                                                                std::string baseAddress, std::string path,
                                                                std::string expectedResponse, std::string tagFilter) {
    auto t = std::make_shared<ReferralTransmitter>(std::move(destination), std::move(context), std::move(baseAddress),
                                                   std::move(path), std::move(expectedResponse), std::move(tagFilter));
    // Called once the shared pointer exists, because run() uses shared_from_this(), which throws
    // std::bad_weak_ptr on an object no shared pointer owns. The constructor could not make this
    // call.
    t->run();
    return t;
}

void ReferralTransmitter::run() {
    log({"Running transmitter for", destination});
    record_ = rt::SharedObject::getLocal(RECORD);
    // Only a stored true counts as delivered; an absent entry or another value lets the run go on.
    if (record_->data()->get(destination) == rt::Value(true)) {
        log({"Already transmitted succesfully"});
        return;
    }
    const std::string deviceId = ReferralExtension::getDeviceID();
    const std::string packageName = ReferralExtension::getPackageName();
    const auto referral = ReferralExtension::getReferral();
    std::string tag = ReferralExtension::getReferralTag();
    // The text "null" stands for no tag. With a tag filter set, such a tag is therefore a
    // mismatch; without one, an empty tag is sent.
    if (tag == "null") tag.clear();
    if (!tagFilter.empty() && tag != tagFilter) {
        log({"Referral tag mismatch:", tag, "vs", tagFilter, "for", destination});
        return;
    }
    // Without a service address the endpoint would be a bare path, which names a packaged file.
    if (!hasBase_) {
        rt::Trace::trace("[ReferralTransmitter] No address for " + destination + "; nothing is sent");
        return;
    }
    // Stays empty when there is no referral or no "raw_referrer" entry; the field is sent all the
    // same.
    std::string referralText;
    if (referral)
        for (const auto& [key, value] : *referral)
            if (key == "raw_referrer") referralText = value;

    // First of the two encodings: "a b" becomes "a%20b" here, and the form then encodes the
    // percent sign, giving "a%2520b".
    auto once = [](const std::string& v) { return rt::percentEncode(v, URI_COMPONENT_KEEP); };
    std::vector<rt::QueryField> fields{{"package_name", once(packageName)},
                                       {"device_id", once(deviceId)},
                                       {"referral_tag", once(tag)},
                                       {"referral_data", once(referralText)},
                                       {"context", once(context)}};
    // Every entry is passed on under a prefixed name, so "raw_referrer" travels twice: as
    // "referral_data" and as "ref_raw_referrer".
    if (referral)
        for (const auto& [key, value] : *referral) fields.emplace_back("ref_" + key, value);

    rt::URLRequest request(endpoint);
    request.method = rt::URLRequest::POST;
    request.contentType = rt::URLRequest::FORM_CONTENT_TYPE;
    request.setBody(rt::buildQuery(fields));

    // The listeners below capture a plain this, so the object has to outlive the request even if
    // the caller drops its pointer. Without a loop, holdId_ stays 0 and the caller's pointer alone
    // keeps it alive.
    if (rt::EventLoop* loop = rt::EventLoop::current()) holdId_ = loop->hold(shared_from_this());
    loader_ = std::make_shared<rt::URLLoader>();
    loader_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) {
        const rt::Value& data = loader_->data();
        // A reply without text counts as empty: it fails against an expected response but is
        // accepted when none is set.
        replied(data.text() ? *data.text() : std::string());
        // Comes after replied(), which still uses the record and the destination, because finish()
        // gives up the hold.
        finish();
    });
    // Transport and security errors (an error status included) record nothing: the next
    // launch tries again.
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        loader_->addEventListener(type, [this](rt::Event&) { finish(); });
    loader_->load(request);
}

void ReferralTransmitter::replied(const std::string& text) {
    // The match is exact, so "OK" followed by a line break does not match "OK".
    if (!expectedResponse.empty() && text != expectedResponse) {
        log({"Bad return from server for", destination});
        return;
    }
    log({"Succesful storage for", destination});
    // Set only after the reply was accepted, and flushed at once so that the next launch can find
    // it.
    record_->data()->set(destination, rt::Value(true));
    if (record_->flush() != rt::FlushStatus::Flushed)
        rt::Trace::trace("[ReferralTransmitter] the delivery record could not be written: " + record_->lastError());
}

void ReferralTransmitter::finish() {
    // Clears the member as it reads it, so the same hold is not handed back twice.
    const uint64_t id = std::exchange(holdId_, 0);
    // The loader is still dispatching this event; let go of it on a later frame.
    if (rt::EventLoop* loop = rt::EventLoop::current()) loop->releaseLater(id);
}

}  // namespace services
