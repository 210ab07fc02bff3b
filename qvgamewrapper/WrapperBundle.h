#pragma once

namespace qvgamewrapper {

// The host module's code: the bundle "wrapper" defines the root class "QVGameWrapper" and the
// splash module's root class.
class WrapperBundle {
public:
    static constexpr const char* kBundleName = "wrapper";
    static constexpr const char* kRootClass = "QVGameWrapper";
    // Registers the bundle with the runtime and installs the host's own screens into their
    // seams (once at start-up of the application).
    static void registerBundle();
};

}  // namespace qvgamewrapper
