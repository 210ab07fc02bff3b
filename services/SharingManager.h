#pragma once
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

namespace services {

// Shares a text, or a picture with a line of text, through the device's share sheet. A shared
// picture carries an invitation with the game's store link. The picture is encoded as JPEG
// and written whole to "image_for_share.jpg" in the user's documents folder (each share
// replaces it) before the share sheet gets the file; a picture that cannot be encoded or
// written shares nothing, so an older file is never handed on. The share sheet's outcome is
// not reported to the game. On the desktop there is no share sheet: the picture stays in the
// documents folder and nothing else happens.
class SharingManager {
public:
    static constexpr int JPEG_QUALITY = 70;
    static constexpr const char* FILE_NAME = "image_for_share.jpg";
    static constexpr const char* INVITATION = " Play for free - ";

    // Makes itself the single instance and the one the host's sharing members use.
    SharingManager();
    static std::shared_ptr<SharingManager> instance();

    // Hands the title and message to the share sheet unchanged; no link, no tracking, no file.
    static void shareText(const std::string& title, const std::string& message);
    static void shareImage(const std::shared_ptr<rt::BitmapData>& picture, const std::string& title,
                           const std::string& message);

    // The store page of this application, with the share's referrer.
    static std::string storeLink();

    // Forgets the instance and empties the host's seam (tests).
    static void reset();
};

}  // namespace services
