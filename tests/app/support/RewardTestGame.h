#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A small game module for hosted runs of the rewarded-video flow, its code bundle compiled into
// the test. The module carries its own bridge class under the game bridge's full name: it
// answers the host's handshake at once, takes the host object the binding writes into
// "wrapperAPI" and notes every container message the host sends. Its root is a sprite over the
// whole design frame; each click on it asks the host object, by name,
// isRewardedVideoAvailable(videoType) and then requestRewardedVideo(). Optionally the module also
// carries the GPU display framework's main class, whose current instance's root holds the flag
// "touchable" the host switches while its screens cover the game.
namespace rt {
class MemberTable;
}

namespace wob::apptest {

class RewardTestGame {
public:
    static constexpr const char* kBundle = "test-reward-game";
    static constexpr const char* kRootClass = "RewardTestGame";
    static constexpr const char* kGameId = "com.test.rewardgame";
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 600;

    // Registers the bundle (again) and forgets what earlier runs saw.
    static void install();
    static void uninstall();
    // Writes the module file (module.xml only: the bundle draws everything).
    static void write(const std::filesystem::path& file);

    // Whether the next loads carry the GPU framework's class (false unless set).
    static bool& withGpuFramework();
    // The framework root of the latest load, with its field "touchable"; none without it.
    static std::shared_ptr<rt::MemberTable>& gpuRoot();
    // The video type the next clicks ask for ("achievement" unless changed).
    static std::string& videoType();
    // Container messages in the order they came ("qvSetPlatform", "rewardVideoComplete", ...).
    static std::vector<std::string>& messages();
    // What the game did: "available:<answer>" and "requested" per click.
    static std::vector<std::string>& calls();
};

// Writes a ZIP module file of these entries (name to content).
void writeModuleFile(const std::filesystem::path& file, const std::map<std::string, std::string>& entries);

}  // namespace wob::apptest
