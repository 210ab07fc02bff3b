#pragma once
#include <cstdint>
#include <string>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "tests/qvgamewrapper/houseads/AdServer.h"

// The house adverts the host-run tests serve from a stand-in publisher site.
namespace wob::hostrun {

// Three adverts with pictures of one colour each, 300 x 250 as the slot is named.
struct Picture {
    const char* id;
    uint32_t colour;
};
inline constexpr Picture kPictures[] = {{"1", 0xFFCC2233}, {"2", 0xFF22AA44}, {"3", 0xFF2244CC}};

// Serves the three adverts' pictures under "/pics/" and one selector reply listing them, each
// linking to its own store page.
inline void serveThreeAdverts(qvgamewrapper::testing::AdServer& site) {
    std::string list = "<adverts>";
    for (const Picture& p : kPictures) {
        site.picture(std::string(p.id) + ".png", rt::encodePng(*rt::BitmapData::create(300, 250, false, p.colour)));
        list += std::string("<advert id=\"") + p.id + "\" imageUrl=\"" + site.base() + "/pics/" + p.id +
                ".png\" link=\"https://store.example/" + p.id + "\"/>";
    }
    site.selectorReplies({{list + "</adverts>"}});
}

}  // namespace wob::hostrun
