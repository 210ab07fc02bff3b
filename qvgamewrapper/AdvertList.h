#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvgamewrapper {

// One `advert` element of an advert list, every attribute as text (empty when missing): the
// id sent with the follow statistic, the picture's address (a packaged path or a web
// address, loaded unchanged) and the link a tap opens.
struct AdvertEntry {
    std::string id;
    std::string imageUrl;
    std::string link;
    bool operator==(const AdvertEntry&) const = default;
};

// The advert list document, packaged or from the house-advert selector:
//   <adverts><advert id="7" imageUrl="ads/glimmerinn.jpg" link="https://..."/>...</adverts>
// The root may have any name; only its direct children named `advert` count, in document
// order.
class AdvertList {
public:
    // A longer answer is refused like one that is not well-formed.
    static constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;
    // Adverts past this many are left out (each one loads a picture).
    static constexpr std::size_t kMaxAdverts = 100;

    // The adverts of the document; none when the text is not well-formed XML or too long,
    // with the reason in *error.
    static std::optional<std::vector<AdvertEntry>> parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace qvgamewrapper
