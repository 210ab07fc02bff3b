#pragma once
#include <string>
#include <string_view>

namespace qvgamewrapper {

// The addresses of the publisher's services and the stores' hosts: deployment values kept in
// the application descriptor in a `services` element beside `description`, one child element
// per address, its text the address without a closing "/":
//   <services><gameData>https://data.example</gameData>...</services>
// An address that is absent or empty reads as the empty text; a client given the empty text
// sends nothing and reports "no address" as its failure.
class ServiceAddresses {
public:
    static constexpr const char* kGameData = "gameData";
    static constexpr const char* kDeviceSharedObject = "deviceSharedObject";
    static constexpr const char* kPublisherSite = "publisherSite";
    static constexpr const char* kMoreGames = "moreGames";
    static constexpr const char* kAlternativeMoreGames = "alternativeMoreGames";
    // The host name the more-games pages go to ("http://" + host, with or without a closing
    // "/") to close the screen; empty: only "wrapper://close/" closes it.
    static constexpr const char* kMoreGamesCloseHost = "moreGamesCloseHost";
    // The MediaBrix network's manifest host.
    static constexpr const char* kMediaBrixManifest = "mediaBrixManifest";
    static constexpr const char* kAmazonStore = "amazonStore";
    static constexpr const char* kGooglePlayStore = "googlePlayStore";
    static constexpr const char* kOperaStore = "operaStore";
    static constexpr const char* kSynapsyStore = "synapsyStore";
    // The appebee store's install-notification service (install referral).
    static constexpr const char* kAppebee = "appebee";
    // The publisher's coins service.
    static constexpr const char* kCoins = "coins";
    // The newsletter's mail address and the privacy-policy page named in the newsletter mail.
    static constexpr const char* kNewsletterList = "newsletterList";
    static constexpr const char* kPrivacyPolicy = "privacyPolicy";

    // Reads every child of the root's `services` element; surrounding blanks and closing "/"
    // are dropped. A descriptor that is not well-formed XML (or longer than
    // ALSettings::kMaxDescriptorBytes) leaves every address empty and returns false.
    static bool load(std::string_view descriptorXml, std::string* error = nullptr);

    // The address of that name, or the empty text.
    static std::string get(std::string_view name);

    // Forgets every address (tests).
    static void reset();
};

}  // namespace qvgamewrapper
