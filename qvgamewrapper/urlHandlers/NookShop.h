#pragma once
#include <memory>
#include <string>

namespace qvgamewrapper::urlHandlers {

// The Nook shop on the device: shows a product's details page. The stand-in, for a device
// without the shop (the desktop), opens nothing and writes a trace line.
class NookShop {
public:
    virtual ~NookShop() = default;
    virtual void showDetails(const std::string& productId) = 0;

    // The installed shop; the stand-in until one is set. None puts the stand-in back.
    static NookShop& current();
    static void setCurrent(std::shared_ptr<NookShop> shop);
};

class NoNookShop final : public NookShop {
public:
    void showDetails(const std::string& productId) override;
};

}  // namespace qvgamewrapper::urlHandlers
