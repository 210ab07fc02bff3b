#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/net/URLLoader.h"
#include "runtime/storage/SharedObject.h"

namespace services {

// Posts the install-referral data once to one destination. The delivery record is the named
// local storage ".vnxtrans": true under the destination's name once it accepted the data; a
// delivered destination is never posted to again, anything else is tried at every launch.
// The five fixed fields are percent-encoded once before the form's own encoding (the service
// receives them encoded twice); each "ref_" field of the referral data only by the form.
class ReferralTransmitter : public std::enable_shared_from_this<ReferralTransmitter> {
public:
    static constexpr const char* RECORD = ".vnxtrans";
    // What the five fixed fields keep unencoded besides letters and digits.
    static constexpr const char* URI_COMPONENT_KEEP = "-_.!~*'()";

    // `endpoint` is the service's base address + `path`. An empty expected reply accepts any
    // reply; an empty tag filter any tag.
    ReferralTransmitter(std::string destination, std::string context, std::string baseAddress, std::string path,
                        std::string expectedResponse = "", std::string tagFilter = "");

    // Makes a transmitter and runs it; it keeps itself alive until its request has ended.
    static std::shared_ptr<ReferralTransmitter> start(std::string destination, std::string context,
                                                      std::string baseAddress, std::string path,
                                                      std::string expectedResponse = "", std::string tagFilter = "");

    void run();

    const std::string destination;
    const std::string context;
    const std::string endpoint;
    const std::string expectedResponse;
    const std::string tagFilter;

private:
    void replied(const std::string& text);
    void finish();

    bool hasBase_;
    std::shared_ptr<rt::SharedObject> record_;
    std::shared_ptr<rt::URLLoader> loader_;
    // The loop holds the transmitter while its post is on the way.
    uint64_t holdId_ = 0;
};

}  // namespace services
