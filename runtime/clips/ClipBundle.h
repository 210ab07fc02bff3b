#pragma once

namespace rt {

class ModuleScope;

// The compiled-in code bundle "clips" behind display modules made of clips only: overlays,
// pickers and other screens drawn by a designer. Such a module carries no code. Its module.xml
// names the bundle and any root class; its entry "clips.xml" is a clip document
// (docs/clip-format.md) whose pictures are entries of the module, by paths relative to the top.
//
// The root class, whatever its name, makes a fresh MovieClip of the document's root symbol at
// every construction. Named layers are the named children a host finds with getChildByName;
// clip layers are containers and take the pointer, bitmaps and shapes do not. A module whose
// clips.xml is missing or refused fails to load, with the reason on the error output.
class ClipBundle {
public:
    static constexpr const char* kBundleName = "clips";
    static constexpr const char* kDocumentPath = "clips.xml";

    // Registers the bundle with the runtime (once at start-up of the application).
    static void registerBundle();
    static void install(ModuleScope& scope);
};

}  // namespace rt
