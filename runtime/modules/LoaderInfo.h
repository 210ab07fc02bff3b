#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/modules/UncaughtErrorEvents.h"

namespace rt {

class ApplicationDomain;
class DisplayObject;
class Loader;
class ModuleArchive;
class ModuleScope;
class Object;

// What a Loader knows about the module it loads, and where it announces the load:
// ProgressEvent::PROGRESS, Event::INIT and Event::COMPLETE (on a later frame than the call
// that started the load), ErrorEvent::IO_ERROR (the file is missing or cannot be fetched, is
// neither a module nor a picture, is a picture that does not decode, or names an unknown code
// bundle), ErrorEvent::SECURITY_ERROR (the address lies outside the application's folders, or
// the transfer was refused) and Event::UNLOAD. For a picture, width and height are its size
// and there is no domain, archive or contentObject.
class LoaderInfo : public EventDispatcher {
public:
    LoaderInfo();
    ~LoaderInfo() override;
    const std::string& url() const { return url_; }
    // The address of the module that started the load (empty for the host's own loads).
    const std::string& loaderURL() const { return loaderURL_; }
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }
    // As the module declares them.
    double width() const { return width_; }
    double height() const { return height_; }
    double frameRate() const { return frameRate_; }
    std::optional<uint32_t> backgroundColor() const { return backgroundColor_; }
    const std::shared_ptr<ApplicationDomain>& applicationDomain() const { return domain_; }
    // The module's root display object, and its members by name; null until it is made.
    std::shared_ptr<DisplayObject> content() const { return content_.lock(); }
    std::shared_ptr<Object> contentObject() const { return contentObject_; }
    // The module's files.
    const std::shared_ptr<ModuleArchive>& archive() const { return archive_; }
    std::shared_ptr<ModuleScope> scope() const { return scope_.lock(); }
    Loader* loader() const { return loader_; }
    bool complete() const { return complete_; }
    UncaughtErrorEvents& uncaughtErrorEvents() { return *uncaught_; }

private:
    friend class Loader;
    friend class ModuleScope;
    void reset();

    std::string url_;
    std::string loaderURL_;
    double bytesLoaded_ = 0;
    double bytesTotal_ = 0;
    double width_ = 0;
    double height_ = 0;
    double frameRate_ = 0;
    std::optional<uint32_t> backgroundColor_;
    std::shared_ptr<ApplicationDomain> domain_;
    std::weak_ptr<DisplayObject> content_;
    std::shared_ptr<Object> contentObject_;
    std::shared_ptr<ModuleArchive> archive_;
    std::weak_ptr<ModuleScope> scope_;
    Loader* loader_ = nullptr;
    bool complete_ = false;
    std::shared_ptr<UncaughtErrorEvents> uncaught_ = std::make_shared<UncaughtErrorEvents>();
};

}  // namespace rt
