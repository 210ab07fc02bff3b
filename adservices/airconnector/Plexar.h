#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/dynamic/Value.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class ExtensionContext;
}

namespace adservices::airconnector {

class Plexar;

// The kinds an operation's arguments and results come in.
using Text = std::string;
using MaybeText = std::optional<std::string>;  // none travels as null

// One operation of the connector: a call of the extension named as the operation, with the
// operation's arguments in order. Without a context, when the call gives back no value, or when
// the native side raises an error (one line on the error output), a text operation answers none
// and a flag operation false.
template <class Result, class... Args>
class PlexarOperation {
public:
    PlexarOperation(Plexar& owner, const char* name) : owner_(owner), name_(name) {}
    PlexarOperation(const PlexarOperation&) = delete;
    PlexarOperation& operator=(const PlexarOperation&) = delete;

    Result operator()(Args... args) const;
    const char* name() const { return name_; }

private:
    Plexar& owner_;
    const char* name_;
};

// Every operation of the connector: its name (also the extension call's name), its result and
// the kinds of its arguments in call order.
#define WOB_PLEXAR_OPERATIONS(OP)                                                  \
    OP(showInterstitialAd, void)                                                   \
    OP(loadSuccessAd, void, Text, Text, bool)                                      \
    OP(showSuccessAd, void, Text, MaybeText)                                       \
    OP(loadHelperAd, void, Text, Text, Text, Text, bool)                           \
    OP(showHelperAd, void, Text, MaybeText)                                        \
    OP(loadNeutralAd, void, Text, Text, bool)                                      \
    OP(showNeutralAd, void, Text, MaybeText)                                       \
    OP(filterSuccessAds, void, MaybeText, Text)                                    \
    OP(filterHelperAds, void, MaybeText, Text)                                     \
    OP(filterNeutralAds, void, Text, Text)                                         \
    OP(getSuccessAdNetworkName, MaybeText, MaybeText)                              \
    OP(getSuccessAdNetworkType, MaybeText, MaybeText)                              \
    OP(getSuccessAdNetworkTags, MaybeText, MaybeText)                              \
    OP(doesSuccessAdProvideGUI, bool, MaybeText)                                   \
    OP(getHelperAdNetworkName, MaybeText, MaybeText)                               \
    OP(getHelperAdNetworkType, MaybeText, MaybeText)                               \
    OP(getHelperAdNetworkTags, MaybeText, MaybeText)                               \
    OP(doesHelperAdProvideGUI, bool, MaybeText)                                    \
    OP(getNeutralAdNetworkName, MaybeText, MaybeText)                              \
    OP(getNeutralAdNetworkType, MaybeText, MaybeText)                              \
    OP(getNeutralAdNetworkTags, MaybeText, MaybeText)                              \
    OP(doesNeutralAdProvideGUI, bool, MaybeText)                                   \
    OP(reportAchievement, void, Text)                                              \
    OP(showMoreGames, void)                                                        \
    OP(showNewsletter, void)                                                       \
    OP(showActuallyFreeGames, void)                                                \
    OP(suspendAdsForHours, void, int32_t)                                          \
    OP(enableLocalNotification, void, Text)                                        \
    OP(disableLocalNotification, void)                                             \
    OP(arePushNotificationsAvailable, bool)                                        \
    OP(setPushNotificationsChannel, void, Text)                                    \
    OP(enablePushNotifications, void)                                              \
    OP(disablePushNotifications, void)                                             \
    OP(enterGameScreen, void, Text, bool)                                          \
    OP(leaveGameScreen, void)                                                      \
    OP(setSuccessAdsAutoMode, void, MaybeText, MaybeText, bool)                    \
    OP(setHelperAdsAutoMode, void, MaybeText, MaybeText, MaybeText, MaybeText, bool) \
    OP(setNeutralAdsAutoMode, void, MaybeText, MaybeText, bool)                    \
    OP(rewardedAdSetupComplete, void)

// The one front to the connector extension "com.vnx.airconnector", which mediates the
// interstitials and the success, helper and neutral rewarded ads. Its operations are the calls
// of the table above; each status report of the extension becomes one PlexarEvent on the
// target handed in with setEventDispatcher (reports before that are dropped). The extension
// delivers its reports on the event loop after the call that caused them has returned.
//
// There is one instance for the life of the application, made by getInstance.
class Plexar : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.vnx.airconnector";
    static constexpr const char* SINGLETON_ERROR =
        "This is a singleton, use getInstance(), do not call the constructor directly.";

    // The instance, made on first use. When it cannot be made (the extension is missing or its
    // "initialize" fails) the error reaches the caller, no instance remains and the next call
    // tries again.
    static std::shared_ptr<Plexar> getInstance();
    // Forgets the instance (tests).
    static void reset();

    // Opens the extension's context, calls "initialize" and listens for its status reports.
    // Throws SINGLETON_ERROR while the instance exists.
    Plexar();
    ~Plexar() override;

    // Sets or replaces the target of the translated status reports.
    void setEventDispatcher(std::shared_ptr<rt::EventDispatcher> eventDispatcher);
    // The status listener: each report becomes one PlexarEvent (type = code, param = level).
    void handleStatusEvent(rt::Event& event);

    // The context the operations call through.
    const std::shared_ptr<rt::ExtensionContext>& extensionContext() const { return mPlexarExtensionContext; }

#define WOB_PLEXAR_DECLARE(name, result, ...) \
    const PlexarOperation<result __VA_OPT__(, ) __VA_ARGS__> name{*this, #name};
    WOB_PLEXAR_OPERATIONS(WOB_PLEXAR_DECLARE)
#undef WOB_PLEXAR_DECLARE

private:
    template <class Result, class... Args>
    friend class PlexarOperation;
    // The call's value; none without a context or when the call fails.
    std::optional<rt::Value> call(const char* name, rt::ValueList args);

    static inline std::shared_ptr<Plexar> mInstance;
    std::shared_ptr<rt::ExtensionContext> mPlexarExtensionContext;
    std::shared_ptr<rt::EventDispatcher> mEventDispatcher;
};

namespace detail {
inline rt::Value argument(const std::string& text) { return rt::Value(text); }
inline rt::Value argument(const std::optional<std::string>& text) { return text ? rt::Value(*text) : rt::Value::null(); }
inline rt::Value argument(bool flag) { return rt::Value(flag); }
inline rt::Value argument(int32_t number) { return rt::Value(number); }
}  // namespace detail

template <class Result, class... Args>
Result PlexarOperation<Result, Args...>::operator()(Args... args) const {
    std::optional<rt::Value> value = owner_.call(name_, rt::ValueList{detail::argument(args)...});
    if constexpr (std::is_same_v<Result, MaybeText>) {
        if (!value || value->isNone()) return std::nullopt;
        return value->toText();
    } else if constexpr (std::is_same_v<Result, bool>) {
        return value && value->toBoolean();
    }
}

}  // namespace adservices::airconnector
