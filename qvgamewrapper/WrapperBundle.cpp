#include "qvgamewrapper/WrapperBundle.h"

#include "qvgamewrapper/MoreGamesShimFactory.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/SplashAnimation.h"
#include "qvgamewrapper/TestHarness.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleScope.h"

namespace qvgamewrapper {

void WrapperBundle::registerBundle() {
    // The host's own screens stand behind the seams through which the host reaches them.
    MoreGamesShimFactory::install();
    TestHarnessFactory::install();
    rt::CodeBundleRegistry::add(kBundleName, [](rt::ModuleScope& scope) {
        scope.domain()->define(std::make_shared<rt::ClassObject>(kRootClass, [](const rt::ValueList&) {
            return rt::Instance{nullptr, std::make_shared<QVGameWrapper>()};
        }));
        // The splash module "qvSplashAnim.dat" runs on the same code.
        SplashAnimation::define(scope);
    });
}

}  // namespace qvgamewrapper
