/*
 * Loads a module in two stages: load() fetches the file's bytes, and fetched() hands them to the
 * base loader with the context and address kept from the call. A failed fetch is passed on to the
 * listeners of contentLoaderInfo() instead. fetcher_ is set while a fetch is running and also
 * tells which fetch may still report.
 */
#include "qvgamewrapper/LocalLoader.h"

#include "runtime/events/Event.h"
#include "runtime/net/URLLoader.h"

namespace qvgamewrapper {

LocalLoader::LocalLoader() = default;

LocalLoader::~LocalLoader() = default;

void LocalLoader::load(const rt::URLRequest& request, const rt::LoaderContext& context) {
    context_ = context;
    url_ = request.url;
    // The fetcher reports on a later frame; its listeners hold this loader only weakly, so a
    // host that drops the loader meanwhile hears nothing more.
    fetcher_ = std::make_shared<rt::URLLoader>();
    fetcher_->dataFormat = rt::URLLoader::DataFormat::Binary;
    std::weak_ptr<LocalLoader> self = std::static_pointer_cast<LocalLoader>(shared());
    rt::URLLoader* fetcher = fetcher_.get();
    // A second load() replaces fetcher_, so a late report from the earlier fetch fails this
    // pointer comparison and is dropped.
    auto mine = [self, fetcher] {
        auto me = self.lock();
        return me && me->fetcher_.get() == fetcher ? me : nullptr;
    };
    fetcher_->addEventListener(rt::Event::COMPLETE, [mine](rt::Event&) {
        if (auto me = mine()) me->fetched();
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        fetcher_->addEventListener(type, [mine, type](rt::Event& e) {
            auto* error = e.as<rt::ErrorEvent>();
            if (auto me = mine()) me->fetchFailed(type, error ? error->text : e.type());
        });
    fetcher_->load(request);
}

void LocalLoader::unloadAndStop() {
    if (fetcher_) fetcher_->close();
    fetcher_.reset();
    rt::Loader::unloadAndStop();
}

void LocalLoader::fetched() {
    // Emptied before loadBytes, so fetching() is already false when the module's own loading
    // begins.
    std::shared_ptr<rt::URLLoader> fetcher = std::move(fetcher_);
    fetcher_.reset();
    std::shared_ptr<rt::Bytes> bytes = fetcher->data().bytes();
    // A fetch that gave no bytes goes on as an empty array, which leaves the outcome to loadBytes.
    loadBytes(bytes ? std::move(*bytes) : rt::Bytes{}, context_, url_);
}

void LocalLoader::fetchFailed(const char* type, const std::string& text) {
    fetcher_.reset();
    rt::ErrorEvent event(type, text);
    std::shared_ptr<rt::LoaderInfo> info = contentLoaderInfo();
    info->dispatchEvent(event);
}

}  // namespace qvgamewrapper
