#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// What a module declares about itself in its entry "module.xml":
//   <module width="1024" height="600" frameRate="30"
//           rootClass="com.example.Main" bundle="game" backgroundColor="#000000"/>
// width, height and frameRate are positive numbers; rootClass is the full name of the class
// whose instance becomes the module's root display object; bundle names the compiled-in code
// bundle that defines the module's classes; the optional backgroundColor ("#" and six
// hexadecimal digits) is the stage's colour while the module runs as the application's root.
struct ModuleManifest {
    static constexpr const char* kEntryName = "module.xml";

    double width = 0;
    double height = 0;
    double frameRate = 0;
    std::string rootClass;
    std::string bundle;
    std::optional<uint32_t> backgroundColor;

    // The manifest in the text, or none with the reason in *error.
    static std::optional<ModuleManifest> parse(const std::string& xml, std::string* error);
};

}  // namespace rt
