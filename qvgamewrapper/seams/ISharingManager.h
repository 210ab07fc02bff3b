#pragma once
#include <memory>
#include <string>

#include "qvgamewrapper/seams/Seam.h"

namespace rt {
class BitmapData;
}

namespace qvgamewrapper::seams {

// Sharing a picture or a text through the device's share sheet.
class ISharingManager {
public:
    virtual ~ISharingManager() = default;
    // `picture` may be none when the game passed something that is no picture.
    virtual void shareImage(std::shared_ptr<rt::BitmapData> picture, const std::string& title,
                            const std::string& message) = 0;
    virtual void shareText(const std::string& title, const std::string& message) = 0;
};

using SharingManagerSeam = Seam<ISharingManager>;

}  // namespace qvgamewrapper::seams
