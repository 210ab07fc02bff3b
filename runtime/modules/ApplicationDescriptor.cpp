#include "runtime/modules/ApplicationDescriptor.h"

#include <memory>

#include "runtime/core/Trace.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/FileStore.h"

#ifndef WOB_DESCRIPTOR_SOURCE
#define WOB_DESCRIPTOR_SOURCE ""
#endif

namespace rt {

namespace {
std::unique_ptr<ApplicationDescriptor>& slot() {
    static std::unique_ptr<ApplicationDescriptor> d;
    return d;
}
}  // namespace

ApplicationDescriptor ApplicationDescriptor::load(const std::filesystem::path& packagedFolder) {
    std::string error;
    for (std::filesystem::path candidate : {packagedFolder / kFileName, std::filesystem::path(WOB_DESCRIPTOR_SOURCE)}) {
        if (candidate.empty()) continue;
        std::string why;
        if (auto bytes = FileStore::readFile(candidate, &why)) {
            size_t skip = bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF ? 3 : 0;
            return ApplicationDescriptor(std::string(bytes->begin() + static_cast<long>(skip), bytes->end()), candidate);
        }
        if (!error.empty()) error += "; ";
        error += why;
    }
    ApplicationDescriptor none;
    none.error_ = "no application descriptor: " + error;
    Trace::trace(none.error_);
    return none;
}

const ApplicationDescriptor& ApplicationDescriptor::current() {
    auto& s = slot();
    if (!s) s = std::make_unique<ApplicationDescriptor>(load(AppFolders::current().packaged()));
    return *s;
}

void ApplicationDescriptor::setCurrent(ApplicationDescriptor descriptor) {
    slot() = std::make_unique<ApplicationDescriptor>(std::move(descriptor));
}

}  // namespace rt
