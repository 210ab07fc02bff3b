/*
 * Parses module.xml into a ModuleManifest, stopping at the first problem and returning none with
 * its reason. Required attributes go through the helpers positive() and text(), while the colour
 * is checked only when present.
 */
#include "runtime/modules/ModuleManifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

namespace rt {

namespace {
// Writes out only on success. The whole value must be consumed: "30" gives 30, but "30px" stops at
// "p" and is refused, as are "0", "inf" and a missing attribute.
bool positive(const pugi::xml_node& node, const char* name, double& out, std::string* error) {
    pugi::xml_attribute a = node.attribute(name);
    char* end = nullptr;
    const char* text = a.value();
    double v = std::strtod(text, &end);
    if (!a || end == text || *end != '\0' || !std::isfinite(v) || v <= 0) {
        if (error) *error = std::string("module.xml: ") + name + " must be a positive number";
        return false;
    }
    out = v;
    return true;
}

// A missing attribute and an empty one both read as an empty string, so they are refused alike.
bool text(const pugi::xml_node& node, const char* name, std::string& out, std::string* error) {
    out = node.attribute(name).value();
    if (out.empty() && error) *error = std::string("module.xml: ") + name + " is missing";
    return !out.empty();
}
}  // namespace

std::optional<ModuleManifest> ModuleManifest::parse(const std::string& xml, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        if (error) *error = std::string("module.xml is not well-formed: ") + r.description();
        return std::nullopt;
    }
    pugi::xml_node m = doc.child("module");
    if (!m) {
        if (error) *error = "module.xml has no module element";
        return std::nullopt;
    }
    ModuleManifest out;
    // The checks short-circuit, so error describes the first bad attribute in this order.
    if (!positive(m, "width", out.width, error) || !positive(m, "height", out.height, error) ||
        !positive(m, "frameRate", out.frameRate, error) || !text(m, "rootClass", out.rootClass, error) ||
        !text(m, "bundle", out.bundle, error))
        return std::nullopt;
    if (pugi::xml_attribute color = m.attribute("backgroundColor")) {
        std::string v = color.value();
        // strtoul alone would accept a sign or stop quietly at a bad character, so each digit is
        // checked first.
        bool ok = v.size() == 7 && v[0] == '#' &&
                  std::all_of(v.begin() + 1, v.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
        if (!ok) {
            if (error) *error = "module.xml: backgroundColor must be \"#\" and six hexadecimal digits";
            return std::nullopt;
        }
        // Skips the "#"; "#000080" gives 128, and six digits never exceed 0xFFFFFF, so the cast
        // loses nothing.
        out.backgroundColor = static_cast<uint32_t>(std::strtoul(v.c_str() + 1, nullptr, 16));
    }
    return out;
}

}  // namespace rt
