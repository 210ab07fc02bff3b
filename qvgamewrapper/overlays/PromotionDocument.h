#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace qvgamewrapper::overlays {

// One parsed document of the "promotion" format: a root (whatever its name) holding a
// `config` element and any number of `menu` elements. The element handles stay valid as long
// as the document does, so whoever reads menus and items from it shares it.
class PromotionDocument {
public:
    // Documents longer than this are refused like malformed ones.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    // Reads UTF-8 text, a leading byte-order mark dropped. None, with the reason in *error,
    // when the text is too long, not well-formed, or its root has no `config` child.
    static std::shared_ptr<const PromotionDocument> parse(std::string_view text, std::string* error = nullptr);

    pugi::xml_node root() const { return root_; }
    // The root's first `config`, and that one's first `background` and `initialMenu` (empty
    // handles when missing).
    pugi::xml_node config() const { return config_; }
    pugi::xml_node background() const { return config_.child("background"); }
    pugi::xml_node initialMenu() const { return config_.child("initialMenu"); }
    // The root's `menu` elements in document order.
    const std::vector<pugi::xml_node>& menus() const { return menus_; }
    // The first menu whose `id` equals the text exactly; an empty handle when none does.
    pugi::xml_node findMenu(std::string_view id) const;

private:
    PromotionDocument() = default;

    pugi::xml_document doc_;
    pugi::xml_node root_;
    pugi::xml_node config_;
    std::vector<pugi::xml_node> menus_;
};

}  // namespace qvgamewrapper::overlays
