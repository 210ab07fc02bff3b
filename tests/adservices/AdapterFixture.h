#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/extensions/FakeExtension.h"
#include "tests/adservices/AdsFixture.h"

namespace adservices::testing {

using Settings = std::vector<std::pair<std::string, std::string>>;

// One real adapter in front of the interstitial manager, its vendor a scripted fake. With the
// reply "{}" every request goes to the first adapter registered, so a request reaches the
// adapter under test; each backup the manager runs writes one "showing backup ad." line.
class AdapterFixture : public AdsFixture {
protected:
    // The descriptor's settings; values may hold ";" and "," (sub-settings).
    void use(const Settings& pairs) {
        settings("");
        std::string xml = "<application><id>" + std::string(kApplicationId) +
                          "</id><description><text lang=\"flr\">key</text>";
        for (const auto& [key, value] : pairs) xml += "<text lang=\"" + key + "\">" + value + "</text>";
        ASSERT_TRUE(qvgamewrapper::ALSettings::loadXML(xml + "</description></application>"));
    }
    std::shared_ptr<rt::FakeExtension> vendor(const std::string& id) {
        auto fake = rt::FakeExtension::create();
        fake->install(id);
        fakes_.push_back(fake);
        return fake;
    }
    // The manager, then the adapter, then the reply read.
    template <class Adapter>
    std::shared_ptr<Adapter> start() {
        server.reply("{}");
        makeManager();
        auto adapter = AdNetworkBase::create<Adapter>();
        settle();
        return adapter;
    }
    void request(const std::string& location = "level_end") {
        debug.clear();
        manager->showAd(location);
    }
    // Lets status reports raised by fakes arrive.
    void frames() {
        for (int i = 0; i < 3; ++i) runtime.loop.runFrame();
    }
    size_t backups() const {
        size_t n = 0;
        for (const auto& line : debug) n += line.rfind("showing backup ad.", 0) == 0;
        return n;
    }
    bool wrote(const std::string& line) const { return count(line) > 0; }

    // A fake's calls as "name(arg,arg)", in order.
    static Lines callsOf(const rt::FakeExtension& fake) {
        Lines out;
        for (const auto& call : fake.calls()) {
            std::string text = call.name + "(";
            for (size_t i = 0; i < call.args.size(); ++i) text += (i ? "," : "") + call.args[i].toText();
            out.push_back(text + ")");
        }
        return out;
    }

private:
    std::vector<std::shared_ptr<rt::FakeExtension>> fakes_;
};

}  // namespace adservices::testing
