#pragma once
#include <memory>

#include "runtime/modules/Loader.h"
#include "runtime/net/URLRequest.h"

namespace rt {
class URLLoader;
}

namespace qvgamewrapper {

// The game host's module loader: it fetches the module file's bytes itself (a packaged file
// name or a "file://" address inside the application's folders, through rt::URLLoader) and
// then loads them as a module with the context it was given. Completion is announced on
// contentLoaderInfo() like any module load; a failed fetch is announced there too, as the
// same I/O or security error.
class LocalLoader : public rt::Loader {
public:
    LocalLoader();
    ~LocalLoader() override;

    void load(const rt::URLRequest& request, const rt::LoaderContext& context);
    const rt::LoaderContext& loadContext() const { return context_; }
    // Whether the bytes are still being fetched.
    bool fetching() const { return fetcher_ != nullptr; }
    // Also stops a fetch still running, so nothing is loaded afterwards.
    void unloadAndStop();

private:
    void fetched();
    void fetchFailed(const char* type, const std::string& text);

    std::shared_ptr<rt::URLLoader> fetcher_;
    rt::LoaderContext context_;
    std::string url_;
};

}  // namespace qvgamewrapper
