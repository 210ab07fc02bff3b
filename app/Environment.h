#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "runtime/modules/ApplicationDescriptor.h"

namespace rt {
class Clock;
class EventLoop;
class HttpClient;
class Loader;
class SoundMixer;
class Stage;
}  // namespace rt

namespace wob {

// Registers every code bundle compiled into the application (the host's and the game module's).
// Modules name the bundle they need; nothing else can provide code.
void registerCodeBundles();

// The application's services for the length of a run: the folders (with --storage), the
// descriptor's settings (with --descriptor), the HTTP client, the sound mixer and the device
// services this desktop has. A windowed run opens links
// in the desktop's opener, writes pictures into the user's pictures folder and plays sound on
// the sound card when there is one; a headless run only records links, keeps pictures under the
// storage folder and plays sound silently on the run's own clock, so a scripted run is
// repeatable and never writes into the user's folders.
class AppServices {
public:
    AppServices(const AppOptions& options, rt::EventLoop& loop, const rt::Clock& clock, std::ostream& messages);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

private:
    std::optional<rt::ApplicationDescriptor> packagedDescriptor_;  // put back at the end of the run
    std::unique_ptr<rt::HttpClient> http_;
    std::unique_ptr<rt::SoundMixer> mixer_;
};

// Runs --module FILE, or the packaged module the descriptor names (the host), as the stage's
// root. A module that cannot run (unreadable, not a module, an unknown code bundle) is reported
// in one line naming the file and the reason, and `failed` is called, now or when the load finds
// out. With nothing packaged and no file given the application goes on with an empty stage.
std::shared_ptr<rt::Loader> startRootModule(const AppOptions& options, rt::Stage& stage, rt::EventLoop& loop,
                                            std::ostream& messages, std::function<void()> failed);

}  // namespace wob
