#include "runtime/modules/ModuleScope.h"

#include <exception>
#include <vector>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/Value.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderInfo.h"

namespace rt {

namespace {

// Live scopes by owner: a scope lives as long as its owner.
std::unordered_map<OwnerId, std::shared_ptr<ModuleScope>>& registry() {
    static std::unordered_map<OwnerId, std::shared_ptr<ModuleScope>> r;
    return r;
}

// Scopes of stopped loads wait here until the work of the current frame is done, because
// the code that stopped them may still be running inside one of their own objects.
std::vector<std::shared_ptr<void>>& graveyard() {
    static std::vector<std::shared_ptr<void>> g;
    return g;
}

bool g_releaseScheduled = false;

void scheduleRelease() {
    EventLoop* loop = EventLoop::current();
    if (!loop || g_releaseScheduled) return;  // without a loop they are kept until exit
    g_releaseScheduled = true;
    OwnerScope system(kSystemOwner);
    loop->post([] {
        g_releaseScheduled = false;
        auto dead = std::move(graveyard());
        graveyard().clear();
        dead.clear();
    });
}

}  // namespace

std::shared_ptr<ModuleScope> ModuleScope::create(std::string url, std::shared_ptr<ApplicationDomain> domain,
                                                 std::shared_ptr<ModuleArchive> archive) {
    std::shared_ptr<ModuleScope> scope(new ModuleScope(std::move(url), std::move(domain), std::move(archive)));
    scope->parent_ = current();
    registry()[scope->owner_] = scope;
    OwnerId owner = scope->owner_;
    // Errors escaping the module's timers, frame handlers and listeners are its uncaught errors.
    std::weak_ptr<ModuleScope> weak = scope;
    Owners::setErrorHandler(owner, [weak](const std::string& message, int errorId) {
        if (auto s = weak.lock()) s->reportUncaught(message, errorId, "callback");
    });
    Owners::onKill(owner, [owner] {
        auto& r = registry();
        auto it = r.find(owner);
        if (it == r.end()) return;
        std::shared_ptr<ModuleScope> dead = std::move(it->second);
        r.erase(it);
        ModuleScope::releaseLater(std::move(dead));
    });
    return scope;
}

ModuleScope::ModuleScope(std::string url, std::shared_ptr<ApplicationDomain> domain,
                         std::shared_ptr<ModuleArchive> archive)
    : owner_(Owners::create("module " + url)), url_(std::move(url)), archive_(std::move(archive)) {
    ownDomain_ = !domain;
    domain_ = domain ? std::move(domain) : ApplicationDomain::fresh();
}

ModuleScope::~ModuleScope() {
    // The load's classes hold its code and refer to its state, which goes now: whoever still
    // holds one of them gets a retired class. A domain lent by the loader loses the classes
    // this load put into it and keeps the rest.
    if (ownDomain_) {
        for (const auto& name : domain_->definitionNames())
            if (auto cls = domain_->getOwnDefinition(name)) cls->retire();
        domain_->clear();
        return;
    }
    for (const auto& name : definedHere_) {
        if (auto cls = domain_->getOwnDefinition(name)) cls->retire();
        domain_->remove(name);
    }
}

std::shared_ptr<ModuleScope> ModuleScope::of(OwnerId owner) {
    auto& r = registry();
    auto it = r.find(owner);
    return it == r.end() ? nullptr : it->second;
}

std::shared_ptr<ModuleScope> ModuleScope::current() { return of(Owners::current()); }

size_t ModuleScope::liveCount() { return registry().size(); }

void ModuleScope::releaseLater(std::shared_ptr<void> object) {
    if (!object) return;
    graveyard().push_back(std::move(object));
    scheduleRelease();
}

void ModuleScope::releaseNow() {
    auto dead = std::move(graveyard());
    graveyard().clear();
    g_releaseScheduled = false;
    dead.clear();
}

void ModuleScope::onStop(std::function<void()> fn) { Owners::onKill(owner_, std::move(fn)); }

void ModuleScope::stop() { Owners::kill(owner_); }


bool ModuleScope::run(const std::function<void()>& fn, const std::string& where) {
    if (!fn || !running()) return false;
    OwnerScope as(owner_);
    try {
        fn();
        return true;
    } catch (const ScriptError& e) {
        reportUncaught(e.what(), e.errorId(), where);
    } catch (const std::exception& e) {
        reportUncaught(e.what(), 0, where);
    } catch (...) {
        reportUncaught("unknown error", 0, where);
    }
    return false;
}

std::function<void()> ModuleScope::guarded(std::function<void()> fn, std::string where) {
    std::weak_ptr<ModuleScope> weak = weak_from_this();
    return [weak, fn = std::move(fn), where = std::move(where)] {
        if (auto self = weak.lock()) self->run(fn, where);
    };
}

void ModuleScope::reportUncaught(const std::string& message, int errorId, const std::string& where) {
    ErrorEvent event(ErrorEvent::UNCAUGHT_ERROR, message, errorId);
    event.stackTrace = "Error #" + std::to_string(errorId) + ": " + message + "\n\tat " + where + " (" + url_ + ")";
    // The module's own announcer first, then its loader's, then up through the modules that
    // loaded it, until someone stops the event.
    std::shared_ptr<ModuleScope> scope = shared_from_this();
    while (scope && !event.propagationStopped()) {
        if (auto info = scope->loaderInfo()) {
            std::shared_ptr<UncaughtErrorEvents> own = info->uncaught_;
            own->dispatchEvent(event);
            Loader* loader = info->loader();
            if (loader && !event.propagationStopped()) {
                std::shared_ptr<UncaughtErrorEvents> outer = loader->uncaught_;
                outer->dispatchEvent(event);
            }
        }
        scope = scope->parent();
    }
    if (!event.isDefaultPrevented()) Trace::trace("Uncaught error: " + event.stackTrace);
}

}  // namespace rt
