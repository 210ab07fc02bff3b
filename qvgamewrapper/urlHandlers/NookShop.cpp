#include "qvgamewrapper/urlHandlers/NookShop.h"

#include "runtime/core/Trace.h"

namespace qvgamewrapper::urlHandlers {
namespace {
std::shared_ptr<NookShop>& installed() {
    static std::shared_ptr<NookShop> shop;
    return shop;
}
}  // namespace

// The reference does not own the shop, so fetch it anew rather than keeping it across
// setCurrent().
NookShop& NookShop::current() {
    auto& shop = installed();
    if (!shop) shop = std::make_shared<NoNookShop>();
    return *shop;
}

void NookShop::setCurrent(std::shared_ptr<NookShop> shop) { installed() = std::move(shop); }

void NoNookShop::showDetails(const std::string& productId) {
    rt::Trace::trace("Nook shop: not on this device; the details page of " + productId + " is not shown");
}

}  // namespace qvgamewrapper::urlHandlers
