#pragma once
#include <cstddef>

namespace rt {
class ModuleScope;
}

namespace qvgamewrapper::assets {

// The compiled-in code bundle "assets" behind every asset module. A module naming it carries
// data only: its module.xml names the bundle and a root class (any name), and its entry
// "assets.xml" lists the named entries and the files that hold them:
//   <assets><asset name="smallSmoke.png" file="pics/smallSmoke.png"/>...</assets>
// The root class makes an empty display container whose members assetNameArray (each name in
// document order; undefined where an asset has none) and assetDataArray (one class per
// position) are what AssetLibrary registers. Without a readable assets.xml the root has
// neither member.
//
// Entry kinds by name: ".png" gives a new Bitmap each time (the pixels are decoded once and
// shared); a name ending in "fontdef" is a marker whose file is not needed; any other name
// gives a fresh copy of its file's bytes. An entry whose file is missing or whose picture does
// not decode gives none, with a trace.
class AssetBundle {
public:
    static constexpr const char* kBundleName = "assets";
    static constexpr const char* kIndexFile = "assets.xml";
    // Assets read from one index; any further ones are left out with a trace.
    static constexpr size_t kMaxAssets = 4096;

    static void registerBundle();
    static void install(rt::ModuleScope& scope);
};

}  // namespace qvgamewrapper::assets
