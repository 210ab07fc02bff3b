#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/EventLoop.h"
#include "runtime/dynamic/Value.h"

namespace rt {

class BitmapData;

// The device's photo library. Adding a picture is answered later, on the event loop, by
// exactly one of the two handlers, always as the owner that asked; a library that cannot take
// pictures answers with the error too, never at once.
class PhotoLibrary {
public:
    struct Handlers {
        std::function<void()> complete;
        std::function<void(const std::string& error)> error;
    };

    virtual ~PhotoLibrary() = default;
    virtual bool supported() const = 0;
    // Adds the picture as it is now; later changes to it are not seen.
    void addPicture(const BitmapData& picture, Handlers handlers);
    // Adds a picture given as PNG bytes.
    virtual void addPng(Bytes png, Handlers handlers) = 0;
};

// Writes each picture as a new PNG file into a folder (the user's pictures folder on the
// desktop): unique names, each file complete or absent.
class FolderPhotoLibrary final : public PhotoLibrary {
public:
    FolderPhotoLibrary(EventLoop& loop, std::string folder, std::string namePrefix = "Picture");
    bool supported() const override { return true; }
    void addPng(Bytes png, Handlers handlers) override;
    const std::string& folder() const { return folder_; }
    // The file the last successful add wrote.
    const std::string& lastPath() const { return lastPath_; }

private:
    EventLoop& loop_;
    std::string folder_;
    std::string prefix_;
    std::string lastPath_;
};

// A photo library that keeps the pictures in memory and answers as told (tests, headless).
class RecordingPhotoLibrary final : public PhotoLibrary {
public:
    explicit RecordingPhotoLibrary(EventLoop& loop) : loop_(loop) {}
    bool supported() const override { return isSupported; }
    void addPng(Bytes png, Handlers handlers) override;

    std::vector<Bytes> pictures;
    bool isSupported = true;
    // When not empty, every add fails with this text.
    std::string failWith;

private:
    EventLoop& loop_;
};

// A device without a photo library: every add fails.
class UnavailablePhotoLibrary final : public PhotoLibrary {
public:
    explicit UnavailablePhotoLibrary(EventLoop& loop) : loop_(loop) {}
    bool supported() const override { return false; }
    void addPng(Bytes png, Handlers handlers) override;

private:
    EventLoop& loop_;
};

}  // namespace rt
