#pragma once

#include "qvgamewrapper/seams/Seam.h"

namespace qvgamewrapper::seams {

// The Huale service's own more-games page, opened through its extension. An empty seam means
// the service is not active, which callers treat like a failed call.
class IHualePage {
public:
    virtual ~IHualePage() = default;
    // Throws when the page cannot be opened.
    virtual void showMoreGames() = 0;
};

using HualePageSeam = Seam<IHualePage>;

}  // namespace qvgamewrapper::seams
