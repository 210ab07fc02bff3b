#pragma once
#include <string>

#include "qvgamewrapper/seams/Seam.h"

namespace qvgamewrapper::seams {

// Quick launch, which offers its settings overlay at chosen game locations.
class IQuickLaunchManager {
public:
    virtual ~IQuickLaunchManager() = default;
    virtual void checkOverlaysWithGameLocation(const std::string& location) = 0;
};

using QuickLaunchManagerSeam = Seam<IQuickLaunchManager>;

}  // namespace qvgamewrapper::seams
