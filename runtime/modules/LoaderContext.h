#pragma once
#include <memory>

namespace rt {

class ApplicationDomain;

// How a module is loaded: into the given domain, or (when none is given) into a fresh domain
// whose parent is the system's. ApplicationDomain::currentDomain() asks for the loader's own.
struct LoaderContext {
    std::shared_ptr<ApplicationDomain> applicationDomain;
};

}  // namespace rt
