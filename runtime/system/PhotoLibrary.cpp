/*
 * Takes pictures as PNG bytes, stores or refuses them at once, and posts the outcome to the event
 * loop. addPicture() encodes and hands over to the addPng() of the concrete library; each addPng()
 * ends in answer(), so handlers never run inside the call that added the picture.
 */
#include "runtime/system/PhotoLibrary.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/storage/AtomicWriter.h"

namespace rt {

namespace {
// An empty error text means success and selects the complete handler. A handler that was not given
// is skipped.
void answer(EventLoop& loop, PhotoLibrary::Handlers handlers, std::string error) {
    loop.post([handlers = std::move(handlers), error = std::move(error)] {
        if (error.empty()) {
            if (handlers.complete) handlers.complete();
        } else if (handlers.error) {
            handlers.error(error);
        }
    });
}

bool looksLikePng(const Bytes& bytes) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first so that the comparison never reads past the end. Eight bytes, a
    // bare signature, are refused; nine can pass.
    return bytes.size() > sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}
}  // namespace

// Encoding happens before this returns, which is what fixes the picture's content at the time of
// the call.
void PhotoLibrary::addPicture(const BitmapData& picture, Handlers handlers) { addPng(encodePng(picture), std::move(handlers)); }

FolderPhotoLibrary::FolderPhotoLibrary(EventLoop& loop, std::string folder, std::string namePrefix)
    : loop_(loop), folder_(std::move(folder)), prefix_(std::move(namePrefix)) {}

void FolderPhotoLibrary::addPng(Bytes png, Handlers handlers) {
    if (!looksLikePng(png)) {
        answer(loop_, std::move(handlers), "The picture is not a PNG image");
        return;
    }
    // The time in the name keeps the pictures in the order they were taken; writeNew adds
    // a number when two pictures come within the same second.
    const LocalTime t = loop_.clock().localTime();
    char stamp[32];
    // Zero padding makes the order of names follow the order of times: 9:05:07 becomes 090507 and
    // sorts before 101500.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string error;
    const std::string path = AtomicWriter().writeNew(folder_, prefix_ + "-" + stamp, ".png", png, &error).string();
    // A failed write keeps the path of the last good one.
    if (!path.empty()) lastPath_ = path;
    answer(loop_, std::move(handlers), path.empty() ? error : std::string());
}

void RecordingPhotoLibrary::addPng(Bytes png, Handlers handlers) {
    if (!isSupported) {
        answer(loop_, std::move(handlers), "No photo library");
        return;
    }
    // Failed adds are not kept, so pictures holds just those answered with success.
    if (failWith.empty()) pictures.push_back(std::move(png));
    answer(loop_, std::move(handlers), failWith);
}

void UnavailablePhotoLibrary::addPng(Bytes, Handlers handlers) {
    answer(loop_, std::move(handlers), "No photo library on this device");
}

}  // namespace rt
