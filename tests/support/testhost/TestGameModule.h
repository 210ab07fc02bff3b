#pragma once
#include <memory>
#include <string>

#include "runtime/core/Owner.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/ModuleScope.h"

namespace testhost {

// A game module load without a module file: a scope of its own with the API class defined
// in its domain, and a way to run code as the module, as the module's own code would run.
class TestGameModule {
public:
    explicit TestGameModule(std::string url = "testgame.mod");
    ~TestGameModule();
    TestGameModule(const TestGameModule&) = delete;
    TestGameModule& operator=(const TestGameModule&) = delete;

    rt::ModuleScope& scope() { return *scope_; }
    const rt::ApplicationDomain& domain() const { return *scope_->domain(); }
    bool running() const { return scope_->running(); }

    // Runs fn as the module's code; whatever it throws reaches the caller.
    template <class Fn>
    decltype(auto) run(Fn&& fn) {
        rt::OwnerScope as(scope_->owner());
        return fn();
    }

    // Stops the load: nothing the module registered runs again.
    void stop() { scope_->stop(); }

private:
    std::shared_ptr<rt::ModuleScope> scope_;
};

}  // namespace testhost
