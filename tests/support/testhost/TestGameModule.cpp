/*
 * Creates a module scope, defines the API class in it at once, and on destruction stops it if
 * still running.
 */
#include "tests/support/testhost/TestGameModule.h"

#include "qvgameapi/QVGameAPIClass.h"

namespace testhost {

TestGameModule::TestGameModule(std::string url) : scope_(rt::ModuleScope::create(std::move(url), nullptr, nullptr)) {
    qvgameapi::registerQVGameAPIClass(*scope_);
}

TestGameModule::~TestGameModule() {
    if (scope_->running()) scope_->stop();
}

}  // namespace testhost
