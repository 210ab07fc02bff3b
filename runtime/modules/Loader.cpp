/*
 * Loads a module or picture from the network, the application's folders or memory, and places its
 * root object as a child of the loader. Each route starts with begin() and ends in install(),
 * which tells pictures from modules by their bytes; completed() then announces the result in a
 * later step. Queued steps and transfer handlers hold a weak pointer and the generation number of
 * their load, and do nothing once the loader is gone or the number has moved on. The state that
 * listeners see lives in a shared LoaderInfo, which is reset and reused between loads.
 */
#include "runtime/modules/Loader.h"

#include <algorithm>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/FileStore.h"

namespace rt {

// A plain back pointer: the info is shared and can outlive the loader, so the destructor clears
// it.
Loader::Loader() { info_->loader_ = this; }

Loader::~Loader() {
    // The module itself keeps running unless it was stopped; it just has no loader any more.
    info_->loader_ = nullptr;
    cancelTransfer();
}

std::weak_ptr<Loader> Loader::weakSelf() { return std::static_pointer_cast<Loader>(shared()); }

// With an event loop the step runs after the caller has returned. Without one it runs inside the
// call, so events can be dispatched before load() returns.
void Loader::later(std::function<void()> step) {
    EventLoop* loop = EventLoop::current();
    if (!loop) {
        Trace::debug("Loader: no event loop; the load runs at once");
        step();
        return;
    }
    loop->post(std::move(step));
}

void Loader::begin(const std::string& url) {
    if (content_ || busy_) unload();
    // Makes the steps and handlers of any earlier load stale, since they compare their captured
    // number with this one.
    ++generation_;
    busy_ = true;
    info_->reset();
    info_->url_ = url;
    auto current = ModuleScope::current();
    info_->loaderURL_ = current ? current->url() : std::string();
}

void Loader::load(const std::string& url, const LoaderContext& context) {
    begin(url);
    uint64_t generation = generation_;
    if (HttpClient::allowedScheme(url)) return fetch(url, context, generation);
    auto self = weakSelf();
    auto path = AppFolders::current().resolveUrl(url);
    if (!path) {
        later([self, generation, url] {
            auto me = self.lock();
            // Reported from a step like other failures, not from within load() itself when there
            // is an event loop.
            if (me && me->generation_ == generation)
                me->fail(ErrorEvent::SECURITY_ERROR, "Security error: \"" + url + "\" lies outside the application's folders");
        });
        return;
    }
    later([self, generation, url, file = *path, context] {
        auto me = self.lock();
        if (!me || me->generation_ != generation) return;
        std::string error;
        // The file is read when the step runs, so a load closed or replaced before then never
        // touches the disk.
        auto bytes = FileStore::readFile(file, &error);
        if (!bytes) {
            me->fail(ErrorEvent::IO_ERROR, "Error: cannot load \"" + url + "\": " + error);
            return;
        }
        me->install(*bytes, context, generation);
    });
}

void Loader::fetch(const std::string& url, const LoaderContext& context, uint64_t generation) {
    auto self = weakSelf();
    HttpClient* client = HttpClient::current();
    if (!client) {
        later([self, generation, url] {
            auto me = self.lock();
            if (me && me->generation_ == generation)
                me->fail(ErrorEvent::IO_ERROR, "Error: cannot load \"" + url + "\": there is no network client");
        });
        return;
    }
    client_ = client;
    // The client is held by plain pointer; this weak token lets cancelTransfer() notice that it
    // has been destroyed.
    clientAlive_ = client->lifetime();
    HttpHandlers handlers;
    handlers.complete = [self, generation, context](Bytes body) {
        auto me = self.lock();
        if (!me || me->generation_ != generation) return;
        // Cleared before install() dispatches events, so a listener that starts another load does
        // not cancel a request that has already finished.
        me->requestId_ = 0;
        me->install(body, context, generation);
    };
    handlers.error = [self, generation, url](HttpErrorKind kind, std::string text) {
        auto me = self.lock();
        if (!me || me->generation_ != generation) return;
        me->requestId_ = 0;
        me->fail(kind == HttpErrorKind::Security ? ErrorEvent::SECURITY_ERROR : ErrorEvent::IO_ERROR,
                 "Error: cannot load \"" + url + "\": " + text);
    };
    requestId_ = client->start(URLRequest(url), std::move(handlers));
}

void Loader::cancelTransfer() {
    if (requestId_ != 0 && client_ && !clientAlive_.expired()) client_->cancel(requestId_);
    requestId_ = 0;
}

void Loader::loadBytes(Bytes bytes, const LoaderContext& context, const std::string& url) {
    auto current = ModuleScope::current();
    // The name falls back from the given URL to that of the running module, and then to an empty
    // one, which install() reports as "module bytes".
    begin(!url.empty() ? url : current ? current->url() : std::string());
    uint64_t generation = generation_;
    auto self = weakSelf();
    later([self, generation, bytes = std::move(bytes), context] {
        auto me = self.lock();
        if (me && me->generation_ == generation) me->install(bytes, context, generation);
    });
}

void Loader::fail(const char* type, const std::string& text) {
    // Cleared before the event goes out, so a listener may start a new load without this failed
    // one being unloaded first.
    busy_ = false;
    Trace::debug("Loader: " + text);
    ErrorEvent event(type, text);
    // The local pointer keeps the info alive through the dispatch, whatever listeners do to the
    // loader.
    std::shared_ptr<LoaderInfo> info = info_;
    info->dispatchEvent(event);
}

void Loader::install(const Bytes& bytes, const LoaderContext& context, uint64_t generation) {
    std::shared_ptr<LoaderInfo> info = info_;
    // A copy, not a reference: abandon resets the info and still needs the URL for its message.
    const std::string url = info->url_.empty() ? std::string("module bytes") : info->url_;
    info->bytesTotal_ = info->bytesLoaded_ = static_cast<double>(bytes.size());
    ProgressEvent progress(info->bytesLoaded_, info->bytesTotal_);
    info->dispatchEvent(progress);
    // A progress listener may have closed, unloaded or restarted this loader; going on would then
    // install bytes nobody waits for. The caller's locked pointer keeps the loader itself alive
    // meanwhile.
    if (generation_ != generation) return;
    if (detectImageFormat(bytes.data(), bytes.size()) != ImageFormat::None) return installPicture(bytes, url, generation);

    std::string error;
    auto archive = ModuleArchive::open(bytes, &error);
    if (!archive) return fail(ErrorEvent::IO_ERROR, "Error: \"" + url + "\" is not a module: " + error);
    const ModuleManifest& manifest = archive->manifest();
    auto installer = CodeBundleRegistry::find(manifest.bundle);
    if (!installer)
        return fail(ErrorEvent::IO_ERROR, "Error: \"" + url + "\" needs the code bundle \"" + manifest.bundle +
                                              "\", which this application does not have");

    // The scope has to exist before the installer runs, because the installer defines its classes
    // in the scope's domain.
    auto scope = ModuleScope::create(url, context.applicationDomain, archive);
    scope->setLoaderInfo(info);
    scope_ = scope;
    info->domain_ = scope->domain();
    info->archive_ = archive;
    info->scope_ = scope;
    info->width_ = manifest.width;
    info->height_ = manifest.height;
    info->frameRate_ = manifest.frameRate;
    info->backgroundColor_ = manifest.backgroundColor;

    // The failure event goes out last, so its listeners find the scope stopped and the info
    // already reset.
    auto abandon = [&](const std::string& text) {
        scope->stop();
        scope_.reset();
        info->reset();
        fail(ErrorEvent::IO_ERROR, "Error: \"" + url + "\" " + text);
    };
    // The domain may be shared and already hold classes, so the names are compared before and
    // after: with A and B before and A, B and C after, only C is recorded as defined here. The
    // binary search needs the sorted order of definitionNames(). The names are recorded even when
    // the installer fails, before abandon stops the scope.
    std::vector<std::string> before = scope->domain()->definitionNames();
    bool installed = scope->run([&] { installer(*scope); }, "code bundle " + manifest.bundle);
    std::vector<std::string> added;
    for (const auto& name : scope->domain()->definitionNames())
        if (!std::binary_search(before.begin(), before.end(), name)) added.push_back(name);
    scope->setDefinedHere(std::move(added));
    if (!installed) return abandon("could not be set up: its code bundle \"" + manifest.bundle + "\" failed");
    // This look-up asks parent domains too, so the root class may be one that a parent already
    // has.
    auto rootClass = scope->domain()->getDefinition(manifest.rootClass);
    if (!rootClass) return abandon("names the root class " + manifest.rootClass + ", which its code bundle does not define");
    Instance root;
    if (!scope->run([&] { root = rootClass->construct(); }, manifest.rootClass + " constructor"))
        return abandon("could not make its root object " + manifest.rootClass);
    auto display = std::dynamic_pointer_cast<DisplayObject>(root.display);
    if (!display) return abandon("has a root class " + manifest.rootClass + " that is not a display object");

    display->setModuleRoot(true);
    // Set before addChild, so code that runs during the placing already finds the content.
    content_ = display;
    info->content_ = display;
    info->contentObject_ = root.object;
    scope->run([&] { addChild(display); }, "placing the root object");

    auto self = weakSelf();
    // Completion is a separate step, so a close or unload made in between still prevents the INIT
    // and COMPLETE events.
    later([self, generation] {
        if (auto me = self.lock()) me->completed(generation);
    });
}

// A picture gets no scope, domain or archive, so it is placed by a direct addChild and its size
// comes from the decoded pixels.
void Loader::installPicture(const Bytes& bytes, const std::string& url, uint64_t generation) {
    std::string error;
    auto picture = decodeImage(bytes.data(), bytes.size(), &error);
    if (!picture) return fail(ErrorEvent::IO_ERROR, "Error: \"" + url + "\" is a picture that cannot be read: " + error);
    std::shared_ptr<LoaderInfo> info = info_;
    info->width_ = picture->width();
    info->height_ = picture->height();
    auto bitmap = std::make_shared<Bitmap>(std::move(picture));
    content_ = bitmap;
    info->content_ = bitmap;
    addChild(bitmap);

    auto self = weakSelf();
    later([self, generation] {
        if (auto me = self.lock()) me->completed(generation);
    });
}

void Loader::completed(uint64_t generation) {
    if (generation_ != generation || !content_) return;
    busy_ = false;
    std::shared_ptr<LoaderInfo> info = info_;
    info->complete_ = true;
    Event init(Event::INIT);
    info->dispatchEvent(init);
    // An INIT listener may unload or start another load; COMPLETE is then not sent for the old
    // one.
    if (generation_ != generation) return;
    Event complete(Event::COMPLETE);
    info->dispatchEvent(complete);
}

// Does nothing once a load has finished, so finished content stays in place. No event tells
// listeners of the close.
void Loader::close() {
    if (!busy_) return;
    ++generation_;
    busy_ = false;
    cancelTransfer();
}

void Loader::unload() {
    ++generation_;
    busy_ = false;
    cancelTransfer();
    if (!content_) return;
    // Moving the content out empties content_ before any removal code or listener runs, so a
    // nested unload() returns early instead of removing it twice.
    std::shared_ptr<DisplayObject> content = std::move(content_);
    content_.reset();
    auto scope = scope_.lock();
    auto remove = [&] { removeChild(content.get()); };
    // A module that is still running has its root removed inside its own scope, as it was placed;
    // pictures and stopped modules take the direct call.
    if (scope && scope->running())
        scope->run(remove, "removing the root object");
    else
        remove();
    std::shared_ptr<LoaderInfo> info = info_;
    Event unloaded(Event::UNLOAD);
    // Dispatched before the reset, so UNLOAD listeners can still read the old module's details
    // from the info.
    info->dispatchEvent(unloaded);
    ModuleScope::releaseLater(content);
    ModuleScope::releaseLater(info->contentObject_);
    info->reset();
    scope_.reset();
}

void Loader::unloadAndStop() {
    // Locked before unload(), which clears scope_ and would leave nothing to stop.
    auto scope = scope_.lock();
    unload();
    if (scope) scope->stop();
}

}  // namespace rt
