/*
 * Turns a data-only module into a root object whose members list its named assets. Registration
 * ties the bundle name to install, which defines the module's root class in its domain.
 * Constructing that class reads the index, makes one entry class per listed asset and returns the
 * two parallel arrays beside an empty sprite.
 */
#include "qvgamewrapper/assets/AssetBundle.h"

#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "qvgamewrapper/assets/AssetEntries.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/CodeBundleRegistry.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleScope.h"

namespace qvgamewrapper::assets {
namespace {

// The members the library reads, filled from the module's index; none without one.
std::shared_ptr<rt::MemberTable> readIndex(const rt::ModuleArchive& archive, const std::string& url) {
    auto members = std::make_shared<rt::MemberTable>();
    std::optional<std::string> text = archive.text(AssetBundle::kIndexFile);
    if (!text) {
        rt::Trace::trace("\"" + url + "\" has no " + AssetBundle::kIndexFile);
        return members;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        rt::Trace::trace("The " + std::string(AssetBundle::kIndexFile) + " of \"" + url +
                         "\" is not well-formed: " + parsed.description());
        return members;
    }
    rt::ValueList names;
    rt::ValueList data;
    // One maker serves the whole index, so two assets naming the same picture file share a single
    // decode. It refers to the archive and is dropped when this function returns.
    AssetEntries entries(archive, url);
    for (pugi::xml_node asset : doc.child("assets").children("asset")) {
        // Tested before an entry is added, so exactly kMaxAssets entries are kept and the next one
        // ends the loop.
        if (names.size() == AssetBundle::kMaxAssets) {
            rt::Trace::trace("\"" + url + "\" lists more than " + std::to_string(AssetBundle::kMaxAssets) +
                             " assets; the rest are left out");
            break;
        }
        pugi::xml_attribute name = asset.attribute("name");
        const std::string file = asset.attribute("file").value();
        // Both arrays grow by one per asset, nameless ones included, so a position means the same
        // asset in each.
        names.push_back(name ? rt::Value(std::string(name.value())) : rt::Value());
        data.push_back(rt::Value(std::static_pointer_cast<rt::Object>(entries.make(name.value(), file))));
    }
    members->field("assetNameArray", rt::Value(std::move(names)));
    members->field("assetDataArray", rt::Value(std::move(data)));
    return members;
}

}  // namespace

void AssetBundle::registerBundle() { rt::CodeBundleRegistry::add(kBundleName, install); }

void AssetBundle::install(rt::ModuleScope& scope) {
    std::shared_ptr<rt::ModuleArchive> archive = scope.archive();
    const std::string url = scope.url();
    scope.domain()->define(
        std::make_shared<rt::ClassObject>(archive->manifest().rootClass, [archive, url](const rt::ValueList&) {
            // The factory holds the archive by shared pointer, so it stays readable after install
            // returns. The index is read again for each construction.
            return rt::Instance{readIndex(*archive, url), std::make_shared<rt::Sprite>()};
        }));
}

}  // namespace qvgamewrapper::assets
