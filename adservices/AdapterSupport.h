#pragma once
#include <functional>
#include <string>

namespace adservices {

// Runs vendor calls made for a show. When the native side raises an error the failure stays
// here: a debug line naming the network, and false, so the adapter treats it as "cannot show".
bool tryVendor(const std::string& networkName, const std::function<void()>& calls);

// Asks the interstitial manager to try another network.
void requestBackupAd();

// A rewarded video's outcome to the rewarded-video manager of this moment; dropped while there
// is none.
void reportVideoSuccess();
void reportVideoFail();

// One outcome message to the game through the app controller; dropped while there is no
// controller (a trace line says so) or no game is bound.
void notifyGame(const std::string& message);

}  // namespace adservices
