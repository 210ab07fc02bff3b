#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace rt {
class EventLoop;
class Loader;
class Stage;
}  // namespace rt

namespace wob {

// Registers every code bundle compiled into the application (the game module's code, ...).
// Modules name the bundle they need; nothing else can provide code.
void registerCodeBundles();

// Points the application's folders at --storage (when given) and installs the device
// services this desktop has: links open in the desktop's opener and pictures go to the
// pictures folder. Headless runs only record links, and keep pictures under the storage folder
// so a scripted run never writes into the user's own folders.
void setUpEnvironment(const AppOptions& options, rt::EventLoop& loop, std::ostream& messages);
// Puts the device services back to their stand-ins.
void tearDownEnvironment();

// Runs --module FILE, or the packaged application module, as the stage's root. A missing or
// broken module is reported and the application goes on with an empty stage.
std::shared_ptr<rt::Loader> startRootModule(const AppOptions& options, rt::Stage& stage, rt::EventLoop& loop,
                                            std::ostream& messages);

}  // namespace wob
