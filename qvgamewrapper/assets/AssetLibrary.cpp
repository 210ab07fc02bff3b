/*
 * Loads asset modules one at a time and keeps their entries in a process-wide library looked up by
 * name. A request joins the queue; its loader's event leads to loaded or failed, and both end in
 * finish, which calls the requester back and starts the next one. A finished load puts its entries
 * into the library first and then registers the fonts its markers announce, so the requester's
 * success callback finds them in place. The state is shared without a lock, so calls must come
 * from one thread.
 */
#include "qvgamewrapper/assets/AssetLibrary.h"

#include <deque>
#include <exception>
#include <map>
#include <utility>

#include "qvgamewrapper/FileStorage.h"
#include "qvgamewrapper/assets/AssetQue.h"
#include "runtime/core/Owner.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/modules/Loader.h"
#include "runtime/modules/LoaderContext.h"
#include "runtime/modules/ModuleScope.h"
#include "runtime/text/FontFace.h"
#include "runtime/text/FontRegistry.h"

namespace qvgamewrapper::assets {
namespace {

constexpr std::string_view kFontMarker = "fontdef";

// While busy is true, current and loader describe the running load; between loads finish clears
// both. The classes map and the names list grow with each module and are emptied only by
// resetForTesting.
struct State {
    std::deque<AssetQue> queue;
    bool busy = false;
    AssetQue current;
    std::shared_ptr<rt::Loader> loader;
    std::map<std::string, std::shared_ptr<rt::ClassObject>> classes;
    std::vector<std::string> names;
};

State& state() {
    static State s;
    return s;
}

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The font entry a marker names: the marker's name with its first "fontdef" turned into the
// module extension word ("Cooper.fontdef" names "Cooper.mod").
std::string fontEntryOf(const std::string& marker) {
    std::string name = marker;
    // The search cannot fail, because registerEntries passes only names that end in the marker
    // word.
    name.replace(name.find(kFontMarker), kFontMarker.size(), AssetLibrary::kModuleExtension);
    return name;
}

// Registers the entries a module's root lists and gives the font entries its markers name.
std::vector<std::string> registerEntries(const std::shared_ptr<rt::Object>& root, const std::string& url) {
    std::vector<std::string> fonts;
    if (!root || !root->hasMember("assetNameArray")) {
        rt::Trace::trace("\"" + url + "\" is not a valid asset module: its root has no assetNameArray");
        return fonts;
    }
    auto names = root->get("assetNameArray").list();
    auto data = root->get("assetDataArray").list();
    if (!names) return fonts;
    State& s = state();
    for (size_t i = 0; i < names->size(); ++i) {
        const std::string* name = (*names)[i].text();
        // A nameless asset has undefined in its place; it is passed over without a trace and the
        // index still moves on, which keeps the two lists in step.
        if (!name) continue;
        // A missing data list, a list that is too short and a value that is no class all end up as
        // null here and are skipped below.
        auto factory = data && i < data->size() ? std::dynamic_pointer_cast<rt::ClassObject>((*data)[i].object()) : nullptr;
        if (!factory) {
            rt::Trace::trace("\"" + url + "\" lists " + *name + " without its class; skipped");
            continue;
        }
        rt::Trace::trace("Registering " + *name);
        if (endsWith(*name, kFontMarker)) fonts.push_back(fontEntryOf(*name));
        s.names.push_back(*name);
        // A name registered again replaces the earlier class, so the latest module wins, while the
        // names list holds the name twice.
        s.classes[*name] = std::move(factory);
    }
    return fonts;
}

void registerFont(const std::string& name) {
    // The font file is itself a library entry, so its bytes come through getBytes as a fresh copy
    // that may be moved out further down.
    std::shared_ptr<rt::Bytes> bytes = AssetLibrary::getBytes(name);
    if (!bytes) {
        rt::Trace::trace("The font " + name + " is announced but the library has no such font; skipped");
        return;
    }
    std::string error;
    // The font is parsed first to learn its family name, since text refers to it by that name and
    // not by the asset's.
    auto face = rt::FontFace::fromBytes(*bytes, &error);
    if (!face) {
        rt::Trace::trace("The font " + name + " cannot be read: " + error);
        return;
    }
    error = rt::FontRegistry::shared().registerEmbedded(face->familyName(), std::move(*bytes));
    if (!error.empty()) rt::Trace::trace("The font " + name + " is not registered: " + error);
}

}  // namespace

void AssetLibrary::loadAssetModule(const std::string& filePath, Callback success, Callback failure) {
    State& s = state();
    s.queue.push_back(AssetQue{filePath, std::move(success), std::move(failure)});
    // A load is already running, or a callback of finish is; either way finish calls startNext
    // later and picks this request up. Starting here would overwrite current and loader.
    if (s.busy) return;
    s.busy = true;
    startNext();
}

void AssetLibrary::startNext() {
    State& s = state();
    if (s.queue.empty()) {
        // The only place where a drained queue ends the busy state outside of a test reset.
        s.busy = false;
        return;
    }
    s.current = std::move(s.queue.front());
    s.queue.pop_front();
    std::string path = FileStorage::getFilePath(s.current.filePath);
    // An empty answer from the file storage means the given path is used as it stands.
    if (path.empty()) path = s.current.filePath;

    auto loader = std::make_shared<rt::Loader>();
    // The listeners take a plain pointer because a shared one, stored in the loader's own info
    // object, could keep the loader alive through itself. It also serves to recognise the load.
    rt::Loader* raw = loader.get();
    auto info = loader->contentLoaderInfo();
    info->addEventListener(rt::Event::COMPLETE, [raw](rt::Event&) { loaded(raw); });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        info->addEventListener(type, [raw](rt::Event&) { failed(raw); });
    // Stored before load() is called, so an event raised during that call already passes the
    // identity test in loaded and failed.
    s.loader = loader;
    // The library's loads belong to no module: a requester that is stopped later must not
    // take the queue's work with it.
    rt::OwnerScope system(rt::kSystemOwner);
    loader->load(path, rt::LoaderContext{});
}

void AssetLibrary::loaded(rt::Loader* loader) {
    State& s = state();
    // Drops an event of a load that is over. Since finish empties the stored loader, a second
    // event from the same load is ignored as well and cannot finish the next request.
    if (s.loader.get() != loader) return;
    auto info = loader->contentLoaderInfo();
    // Fonts wait until the whole list is registered, because a marker may stand before the font
    // entry it names.
    for (const std::string& font : registerEntries(info->contentObject(), info->url())) registerFont(font);
    // Success means the module was loaded. A root without assetNameArray is traced but also ends
    // here.
    finish(true);
}

void AssetLibrary::failed(rt::Loader* loader) {
    if (state().loader.get() != loader) return;
    finish(false);
}

// Ends the current request in a fixed order: the loader is let go, the request is taken out of the
// state, the callback runs, and only then does the next load start. Because busy is still true
// during the callback, a loadAssetModule call made inside it only queues.
void AssetLibrary::finish(bool success) {
    State& s = state();
    // The module carries no code and its entries keep what they need, so its load ends here;
    // the loader goes once the event that called us is done with it.
    std::shared_ptr<rt::Loader> loader = std::move(s.loader);
    s.loader.reset();
    loader->unloadAndStop();
    rt::ModuleScope::releaseLater(loader);
    // Moved to a local so that the callbacks stay alive while they run, whatever happens to the
    // state.
    AssetQue request = std::move(s.current);
    s.current = {};
    const Callback& callback = success ? request.successFunction : request.failFunction;
    const char* which = success ? "success" : "failure";
    if (callback) {
        // Exceptions stop here because one leaving this function would skip startNext, leaving
        // busy set and the rest of the queue waiting.
        try {
            callback();
        } catch (const std::exception& e) {
            rt::Trace::trace("The " + std::string(which) + " callback of \"" + request.filePath + "\" failed: " + e.what());
        } catch (...) {
            rt::Trace::trace("The " + std::string(which) + " callback of \"" + request.filePath + "\" failed");
        }
    }
    startNext();
}

// Builds a new instance on each call. An unknown name gives an empty instance without a trace; a
// factory that throws gives one with a trace.
rt::Instance AssetLibrary::getInstance(const std::string& name) {
    State& s = state();
    auto it = s.classes.find(name);
    if (it == s.classes.end()) return {};
    try {
        return it->second->construct();
    } catch (const std::exception& e) {
        rt::Trace::trace("The asset " + name + " cannot be made: " + e.what());
        return {};
    }
}

std::shared_ptr<rt::Bytes> AssetLibrary::getBytes(const std::string& name) {
    rt::Instance instance = getInstance(name);
    // An asset that is no byte entry, such as a font marker or a picture, has no object part, so
    // the answer is null.
    return instance.object ? instance.object->get("bytes").bytes() : nullptr;
}

std::shared_ptr<rt::BitmapData> AssetLibrary::getBitmapData(const std::string& name) {
    rt::Instance instance = getInstance(name);
    return instance.object ? instance.object->get("bitmapData").picture() : nullptr;
}

// This refers to the live list, which later loads extend, so a caller that needs a fixed set must
// copy it.
const std::vector<std::string>& AssetLibrary::getAssetList() { return state().names; }

// Stays true from the first request until the queue is drained, including while callbacks run.
bool AssetLibrary::busy() { return state().busy; }

void AssetLibrary::resetForTesting() {
    State& s = state();
    if (s.loader) {
        s.loader->unloadAndStop();
        rt::ModuleScope::releaseLater(std::move(s.loader));
    }
    // Queued requests are dropped without calling either of their callbacks, and the loader taken
    // out above can no longer match an event.
    s = State{};
}

}  // namespace qvgamewrapper::assets
