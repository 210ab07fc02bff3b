#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/dynamic/Value.h"
#include "runtime/modules/LoaderContext.h"
#include "runtime/modules/LoaderInfo.h"
#include "runtime/modules/UncaughtErrorEvents.h"

namespace rt {

class HttpClient;
class ModuleScope;

// A display object that loads a module or a picture and shows it as its only child.
//
// load() reads a file by address: a packaged file name, a "file://" address inside the
// application's folders, or an http/https address fetched through HttpClient::current();
// loadBytes() takes the file's bytes. What the bytes are is told by their content: PNG or
// JPEG bytes become a Bitmap (decoded within ImageCodec's size caps); anything else is opened
// as a module file, whose code bundle installs its classes into the load's domain before the
// root class is constructed as the module (its own owner). On the frame the bytes are in, the
// content is placed in the loader; on the frame after that contentLoaderInfo() announces INIT
// and COMPLETE. Failures are announced as IO_ERROR or SECURITY_ERROR events with a clear text
// and leave the loader empty. Starting a load while another is pending or loaded unloads the
// old one first.
//
// unload() takes the root away and announces UNLOAD; the module's code keeps its timers and
// listeners. unloadAndStop() also stops the load: nothing the module started runs again.
class Loader : public DisplayObjectContainer {
public:
    Loader();
    ~Loader() override;

    void load(const std::string& url, const LoaderContext& context = {});
    // `url` is the address recorded for the bytes; by default the loading module's.
    void loadBytes(Bytes bytes, const LoaderContext& context = {}, const std::string& url = {});

    std::shared_ptr<DisplayObject> content() const { return content_; }
    const std::shared_ptr<LoaderInfo>& contentLoaderInfo() const { return info_; }
    // The load now running, or null.
    std::shared_ptr<ModuleScope> scope() const { return scope_.lock(); }
    UncaughtErrorEvents& uncaughtErrorEvents() { return *uncaught_; }

    // Cancels a pending load (nothing is announced).
    void close();
    void unload();
    void unloadAndStop();

private:
    friend class ModuleScope;
    std::weak_ptr<Loader> weakSelf();
    void begin(const std::string& url);
    void later(std::function<void()> step);
    void fetch(const std::string& url, const LoaderContext& context, uint64_t generation);
    void cancelTransfer();
    void install(const Bytes& bytes, const LoaderContext& context, uint64_t generation);
    void installPicture(const Bytes& bytes, const std::string& url, uint64_t generation);
    void fail(const char* type, const std::string& text);
    void completed(uint64_t generation);

    std::shared_ptr<LoaderInfo> info_ = std::make_shared<LoaderInfo>();
    std::shared_ptr<UncaughtErrorEvents> uncaught_ = std::make_shared<UncaughtErrorEvents>();
    std::shared_ptr<DisplayObject> content_;
    std::weak_ptr<ModuleScope> scope_;
    // The transfer of an http/https load, while it runs.
    HttpClient* client_ = nullptr;
    std::weak_ptr<const void> clientAlive_;
    uint64_t requestId_ = 0;
    uint64_t generation_ = 0;
    bool busy_ = false;
};

}  // namespace rt
