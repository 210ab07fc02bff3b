// Module files built from fuzzed entries (see ModuleEntries.h), opened as the loader opens them.
//   - An opened archive's paths are clean and listed, each reads the same every time (or as
//     missing when damaged), and its manifest holds positive sizes and frame rate and names a
//     root class and a bundle.
//   - An archive without patches or lying headers whose file names are plain and distinct, with
//     a valid module.xml, opens, and each entry reads back as it was written.
// The manifest parser also reads the first entry's text directly, archive or not.
#include <map>
#include <set>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ModuleEntries.h"
#include "runtime/modules/ModuleArchive.h"
#include "runtime/modules/ModuleManifest.h"
#include "runtime/storage/SafePath.h"

using wobfuzz::fail;

namespace {

bool validManifest(const rt::ModuleManifest& m) {
    return m.width > 0 && m.height > 0 && m.frameRate > 0 && !m.rootClass.empty() && !m.bundle.empty();
}

// A name the archive must keep as it is: printable ASCII, already in its normalised form.
bool plainName(const std::string& name) {
    for (char c : name)
        if (c < 0x20 || c > 0x7E) return false;
    auto clean = rt::SafePath::normalise(name);
    return clean && *clean == name;
}

void checkOpened(const rt::ModuleArchive& archive) {
    if (!validManifest(archive.manifest())) fail("an opened module has an invalid manifest");
    for (const std::string& path : archive.paths()) {
        auto clean = rt::SafePath::normalise(path);
        if (!clean || *clean != path) fail("an opened module holds the unclean path \"" + path + "\"");
        if (!archive.has(path)) fail("the listed path \"" + path + "\" is not there");
        // A damaged entry reads as missing; any other reads the same every time.
        auto first = archive.file(path);
        auto again = archive.file(path);
        if (bool(first) != bool(again) || (first && *first != *again))
            fail("the entry \"" + path + "\" reads differently the second time");
        if (first && !archive.text(path)) fail("the entry \"" + path + "\" has bytes but no text");
    }
}

// What the archive must hold when it was built from plain distinct names and no patches, or
// nothing when the recipe is not such a case.
std::optional<std::map<std::string, const std::vector<uint8_t>*>> expectedFiles(const wobfuzz::ZipRecipe& recipe,
                                                                                 const std::vector<bool>& added) {
    if (!recipe.patches.empty()) return std::nullopt;
    std::map<std::string, const std::vector<uint8_t>*> files;
    for (size_t i = 0; i < recipe.entries.size(); ++i) {
        const wobfuzz::ZipEntry& e = recipe.entries[i];
        if (!added[i] || e.claimedSize) return std::nullopt;
        if (e.folder) continue;
        if (!plainName(e.name) || !files.emplace(e.name, &e.data).second) return std::nullopt;
    }
    auto manifest = files.find(rt::ModuleManifest::kEntryName);
    if (manifest == files.end()) return std::nullopt;
    const std::vector<uint8_t>& text = *manifest->second;
    if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) return std::nullopt;
    auto parsed = rt::ModuleManifest::parse(std::string(text.begin(), text.end()), nullptr);
    if (!parsed) return std::nullopt;
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wobfuzz::ZipRecipe recipe = wobfuzz::ZipRecipe::decode(data, size);
    if (!recipe.entries.empty()) {
        const auto& first = recipe.entries.front().data;
        auto manifest = rt::ModuleManifest::parse(std::string(first.begin(), first.end()), nullptr);
        if (manifest && !validManifest(*manifest)) fail("the manifest parser accepted an invalid manifest");
    }

    std::vector<bool> added;
    const std::vector<uint8_t> bytes = recipe.build(&added);
    std::string error;
    std::shared_ptr<rt::ModuleArchive> archive = rt::ModuleArchive::open(bytes, &error);
    if (archive) checkOpened(*archive);

    auto expected = expectedFiles(recipe, added);
    if (!expected) return 0;
    if (!archive) fail("a valid module was refused: " + error);
    if (archive->paths().size() != expected->size()) fail("a valid module holds another number of files");
    for (const auto& [name, content] : *expected) {
        auto got = archive->file(name);
        if (!got || *got != *content) fail("the entry \"" + name + "\" reads back changed");
    }
    return 0;
}
