// The wrapper API by name: the table the game holds as its wrapper API. It lists the public
// members and nothing else, so the rest of the host (loading, shutting down, messages to the
// game) is out of the game's reach.
#include "qvgamewrapper/WrapperAPI.h"
#include "runtime/dynamic/MemberTable.h"

namespace qvgamewrapper {

namespace {
using rt::Value;
using rt::ValueList;

// Reading past the end gives undefined, so the entries below can ask for any position without
// checking how many arguments the game passed.
Value arg(const ValueList& args, size_t i) { return i < args.size() ? args[i] : Value(); }

// A text argument; a left-out one takes the member's default.
std::string text(const ValueList& args, size_t i, const char* fallback = "") {
    // Only undefined takes the fallback, so a left-out argument and an explicit undefined are
    // treated alike. A null is not replaced: it goes through toText like other values.
    Value v = arg(args, i);
    return v.isUndefined() ? std::string(fallback) : v.toText();
}

// A filter name: none when left out or null.
std::optional<std::string> optionalText(const ValueList& args, size_t i) {
    Value v = arg(args, i);
    // Unlike text(), this treats null as left out too, so a null filter does not turn into a
    // filter made of text.
    if (v.isNone()) return std::nullopt;
    return v.toText();
}

// Null stands for a missing value, which keeps it distinct from a variable that is set to the
// empty text.
Value optionalResult(const std::optional<std::string>& value) { return value ? Value(*value) : Value::null(); }
}  // namespace

// Fills the table behind table_, which must exist before this runs. Every entry reads its
// arguments by position, converts them to the member's C++ types, calls the member and wraps the
// result; members without a result answer undefined. The entries that call members capture this as
// a plain pointer, so they must not be called after the WrapperAPI object is gone.
void WrapperAPI::buildMemberTable() {
    rt::MemberTable& t = *table_;
    // Stands behind names that stay callable but do nothing: it ignores its arguments and answers
    // undefined, so a game that calls them does not meet a missing member.
    auto none = [](const ValueList&) { return Value(); };
    // The reference to the table is only used while this method runs; the stored functions do not
    // hold it.
    auto member = [&t](const char* name, rt::NativeFunction fn) { t.method(name, std::move(fn)); };

    // Game states and adverts.
    member("reportGameState", [this](const ValueList& a) {
        reportGameState(text(a, 0));
        return Value();
    });
    // The two texts default to empty when left out, so showAdvertisement receives "" and not a
    // missing value.
    member("showAdvertisement", [this](const ValueList& a) {
        showAdvertisement(text(a, 0), text(a, 1));
        return Value();
    });
    member("chartBoostShowInterstitial", [this](const ValueList& a) {
        chartBoostShowInterstitial(text(a, 0));
        return Value();
    });
    // Accepted without effect, although chartBoostShowInterstitial above does reach a member.
    member("initChartBoost", none);
    member("chartBoostShowMoreApps", none);

    // Store pages and more games.
    member("onOpenAppPurchasePage", [this](const ValueList& a) {
        onOpenAppPurchasePage(text(a, 0));
        return Value();
    });
    member("showMorePocketChangeGames", [this](const ValueList&) {
        showMorePocketChangeGames();
        return Value();
    });
    member("initPocketChange", none);
    member("showRewardScreen", none);
    member("showShopScreen", none);

    // Game services.
    member("usingGameServices", [this](const ValueList&) { return Value(usingGameServices()); });
    member("getGameServicesName", [this](const ValueList&) { return Value(getGameServicesName()); });
    member("displayScoreboard", [this](const ValueList& a) {
        displayScoreboard(text(a, 0));
        return Value();
    });
    member("hideScoreboard", [this](const ValueList&) {
        hideScoreboard();
        return Value();
    });
    // The score goes through toNumber and not toInt, so a fraction is kept. The texts on either
    // side of it default to empty.
    member("submitScore", [this](const ValueList& a) {
        submitScore(text(a, 0), arg(a, 1).toNumber(), text(a, 2));
        return Value();
    });
    member("showAchievements", [this](const ValueList&) {
        showAchievements();
        return Value();
    });
    member("grantAchievement", [this](const ValueList& a) {
        grantAchievement(text(a, 0));
        return Value();
    });
    member("hasAchievement", [this](const ValueList& a) { return Value(hasAchievement(text(a, 0))); });

    // Coins and game data.
    member("coinsInit", [this](const ValueList& a) {
        // The game id is converted to a whole number here, because coinsInit stores and sends it
        // as an int32_t.
        coinsInit(text(a, 0), arg(a, 1).toInt());
        return Value();
    });
    member("coinsGetLoggedIn", [this](const ValueList&) { return Value(coinsGetLoggedIn()); });
    member("coinsGetUsername", [this](const ValueList&) { return Value(coinsGetUsername()); });
    // The last two arguments are the success and failure callbacks. They are passed as raw values,
    // undefined when left out, and this table does not check that they are functions.
    member("coinsGrant", [this](const ValueList& a) {
        coinsGrant(text(a, 0), arg(a, 1).toInt(), text(a, 2), text(a, 3), arg(a, 4), arg(a, 5));
        return Value();
    });
    member("coinsSpend", [this](const ValueList& a) {
        coinsSpend(text(a, 0), arg(a, 1).toInt(), text(a, 2), text(a, 3), arg(a, 4), arg(a, 5));
        return Value();
    });
    // The callbacks sit at positions 2 and 3 and go on unconverted; gamedataSubscribeEmail itself
    // decides whether they are functions.
    member("gamedataSubscribeEmail", [this](const ValueList& a) {
        gamedataSubscribeEmail(text(a, 0), text(a, 1), arg(a, 2), arg(a, 3));
        return Value();
    });
    // Here the first argument is a number and the second a text, unlike the email entry, where
    // both are texts.
    member("gamedataLogStat", [this](const ValueList& a) {
        gamedataLogStat(arg(a, 0).toInt(), text(a, 1), arg(a, 2), arg(a, 3));
        return Value();
    });

    // Rewarded videos.
    member("requestRewardedVideo", [this](const ValueList&) {
        requestRewardedVideo();
        return Value();
    });
    // A call with one argument gives a filter of none, since optionalText reads the missing second
    // one as left out.
    member("requestRewardedVideoFiltered", [this](const ValueList& a) {
        requestRewardedVideoFiltered(text(a, 0), optionalText(a, 1));
        return Value();
    });
    // The defaults are the word "replace" and not the empty text. A call with only a video type
    // "a" therefore asks for "a", "replace", "replace", "replace".
    member("isRewardedVideoAvailable", [this](const ValueList& a) {
        return Value(isRewardedVideoAvailable(text(a, 0, "replace"), text(a, 1, "replace"), text(a, 2, "replace"),
                                              text(a, 3, "replace")));
    });
    // A left-out video type becomes the empty text here, not "replace" as in the unfiltered entry.
    member("isRewardedVideoAvailableFiltered", [this](const ValueList& a) {
        return Value(isRewardedVideoAvailableFiltered(text(a, 0), optionalText(a, 1)));
    });
    member("customOptIn", [this](const ValueList& a) {
        customOptIn(arg(a, 0).toBoolean());
        return Value();
    });
    // The flag comes first and the filter second, the reverse of what the other filtered entries
    // might suggest, where the filter follows a video type.
    member("customOptInFiltered", [this](const ValueList& a) {
        customOptInFiltered(arg(a, 0).toBoolean(), optionalText(a, 1));
        return Value();
    });
    // The function is handed over as a dynamic value, so it keeps its identity and can be called
    // later by its receiver.
    member("listenForCurrencyEvent", [this](const ValueList& a) {
        listenForCurrencyEvent(arg(a, 0));
        return Value();
    });
    member("showCurrencyOffer", [this](const ValueList&) {
        showCurrencyOffer();
        return Value();
    });
    member("supplyRewardUI", [this](const ValueList& a) {
        supplyRewardUI(arg(a, 0));
        return Value();
    });

    // Device, files, sharing and tracking.
    member("getDeviceId", [this](const ValueList&) { return Value(getDeviceId()); });
    member("getFilePath", [this](const ValueList& a) { return Value(getFilePath(text(a, 0))); });
    // Goes through optionalResult, so the game can tell an unset variable (null) from an empty
    // one.
    member("getConfigVariable", [this](const ValueList& a) { return optionalResult(getConfigVariable(text(a, 0))); });
    member("isPackageInstalled", [this](const ValueList& a) { return Value(isPackageInstalled(text(a, 0))); });
    member("addFakePackageId", [this](const ValueList& a) {
        addFakePackageId(text(a, 0));
        return Value();
    });
    // The delay stays a floating-point number, so 1.5 seconds is kept as such. A value that
    // converts to no finite number is turned away by scheduleLocalNotification, not here.
    member("scheduleLocalNotification", [this](const ValueList& a) {
        scheduleLocalNotification(arg(a, 0).toNumber(), text(a, 1), text(a, 2));
        return Value();
    });
    // The picture is taken out of the dynamic value here; whatever picture() gives is passed on
    // without a check.
    member("shareImage", [this](const ValueList& a) {
        shareImage(arg(a, 0).picture(), text(a, 1), text(a, 2));
        return Value();
    });
    member("shareText", [this](const ValueList& a) {
        shareText(text(a, 0), text(a, 1));
        return Value();
    });
    // The parameters are not converted, so an object of named values reaches the tracking service
    // whole.
    member("logEvent", [this](const ValueList& a) {
        logEvent(text(a, 0), arg(a, 1));
        return Value();
    });
    member("onDSOReady", [this](const ValueList&) {
        onDSOReady();
        return Value();
    });
    member("onDSOFailed", [this](const ValueList&) {
        onDSOFailed();
        return Value();
    });
}

}  // namespace qvgamewrapper
