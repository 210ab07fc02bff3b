#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/core/Owner.h"

namespace rt {

class ApplicationDomain;
class LoaderInfo;
class ModuleArchive;

// One load of one module: its owner (every timer, frame listener, event listener and sound it
// starts is tagged with it), its domain of classes, its files and its class-wide state.
// Stopping the load kills the owner, so nothing the module started runs again, and releases
// the load's classes and state once the current frame's work is done.
//
// A scope stays alive as long as its owner does, so module code may keep plain pointers or
// references to it and to its state.
class ModuleScope : public std::enable_shared_from_this<ModuleScope> {
public:
    static std::shared_ptr<ModuleScope> create(std::string url, std::shared_ptr<ApplicationDomain> domain,
                                               std::shared_ptr<ModuleArchive> archive);
    // The scope of the module whose code runs now (by the current owner), or null for the
    // system and the host's own code outside modules.
    static std::shared_ptr<ModuleScope> current();
    static std::shared_ptr<ModuleScope> of(OwnerId owner);
    // Scopes of loads that are alive.
    static size_t liveCount();

    ~ModuleScope();
    ModuleScope(const ModuleScope&) = delete;
    ModuleScope& operator=(const ModuleScope&) = delete;

    OwnerId owner() const { return owner_; }
    const std::string& url() const { return url_; }
    const std::shared_ptr<ApplicationDomain>& domain() const { return domain_; }
    const std::shared_ptr<ModuleArchive>& archive() const { return archive_; }
    std::shared_ptr<LoaderInfo> loaderInfo() const { return loaderInfo_.lock(); }
    // The scope that was current when this module was loaded (the loading module), if any.
    std::shared_ptr<ModuleScope> parent() const { return parent_.lock(); }
    bool running() const { return Owners::alive(owner_); }

    // Class-wide state of this load of type T, made on first use; each load has its own.
    template <class T>
    T& state() {
        auto& slot = state_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Runs when the load is stopped (sounds of the module stop here).
    void onStop(std::function<void()> fn);
    void stop();

    // Runs fn as this module. Whatever it throws is reported as an uncaught error of the
    // module and false is returned; nothing escapes.
    bool run(const std::function<void()>& fn, const std::string& where);
    // fn wrapped in run(), for callbacks the module hands to the runtime.
    std::function<void()> guarded(std::function<void()> fn, std::string where);
    // Announces an error the module did not catch (see UncaughtErrorEvents).
    void reportUncaught(const std::string& message, int errorId, const std::string& where);

    // Keeps an object of a stopped or unloaded module alive until the current frame's work is
    // done: the code that unloads a module may be running inside that module's objects.
    static void releaseLater(std::shared_ptr<void> object);
    // Releases what releaseLater kept, at once. Only for callers outside every module's code
    // (the application when it ends a run, after which no frame follows).
    static void releaseNow();

private:
    friend class Loader;
    ModuleScope(std::string url, std::shared_ptr<ApplicationDomain> domain, std::shared_ptr<ModuleArchive> archive);
    void setLoaderInfo(const std::shared_ptr<LoaderInfo>& info) { loaderInfo_ = info; }
    // Names of the classes this load put into its domain.
    void setDefinedHere(std::vector<std::string> names) { definedHere_ = std::move(names); }

    OwnerId owner_;
    std::string url_;
    std::shared_ptr<ApplicationDomain> domain_;
    bool ownDomain_ = false;
    std::shared_ptr<ModuleArchive> archive_;
    std::weak_ptr<LoaderInfo> loaderInfo_;
    std::weak_ptr<ModuleScope> parent_;
    std::vector<std::string> definedHere_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> state_;
};

}  // namespace rt
