#pragma once

namespace rt {

// The device's surround sound processing, switched on for the application's sound when the
// device offers it.
class DolbyAudio {
public:
    virtual ~DolbyAudio() = default;
    virtual bool supported() const = 0;
    // Switches the processing on for this application.
    virtual void create() = 0;
};

// The desktop has no such processing.
class UnsupportedDolbyAudio final : public DolbyAudio {
public:
    bool supported() const override { return false; }
    void create() override {}
};

// Reports what the test says and counts creations.
class RecordingDolbyAudio final : public DolbyAudio {
public:
    bool supported() const override { return isSupported; }
    void create() override { ++created; }

    bool isSupported = true;
    int created = 0;
};

}  // namespace rt
