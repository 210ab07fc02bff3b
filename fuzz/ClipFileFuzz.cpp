// Clip files built from fuzzed entries (see ModuleEntries.h), read as a ZIP clip file; the first
// entry's data is also read as a bare clip document, and as a document whose every picture
// path gives a small picture, so the document's own rules are reached without real pictures.
// Every clip a file accepts is made, played, clicked, moved through its frames and drawn.
#include "fuzz/ModuleEntries.h"
#include "runtime/clips/ClipFile.h"
#include "runtime/clips/ClipSnapshot.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/events/Event.h"
#include "runtime/graphics/BitmapData.h"

namespace {

constexpr int kFramesPlayed = 12;
constexpr int kPictureSide = 48;

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        rt::Event e(rt::Event::ENTER_FRAME);
        rt::EventDispatcher::broadcast(e);
    }
}

void exercise(rt::MovieClip& clip) {
    clip.play();
    frames(kFramesPlayed / 2);
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    clip.dispatchEvent(click);
    frames(kFramesPlayed / 2);
    clip.gotoAndStop(clip.totalFrames());
    clip.prevFrame();
    clip.nextFrame();
    clip.gotoAndPlay(clip.currentLabel());
    clip.gotoAndStop(0);
    rt::ClipSnapshot::pictureInParent(clip, kPictureSide, kPictureSide);
}

void exercise(const std::shared_ptr<rt::ClipFile>& file) {
    if (!file) return;
    if (file->root()) exercise(*file->root());
    for (const std::string& name : file->symbolNames())
        if (auto clip = file->instantiate(name)) {
            exercise(*clip);
            if (auto copy = clip->newInstance()) exercise(*copy);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wobfuzz::ZipRecipe recipe = wobfuzz::ZipRecipe::decode(data, size);
    std::string error;
    exercise(rt::ClipFile::load(recipe.build(), &error));
    if (recipe.entries.empty()) return 0;

    const std::vector<uint8_t>& document = recipe.entries.front().data;
    exercise(rt::ClipFile::load(document, &error));
    auto picture = rt::BitmapData::create(3, 2, true, 0x80FF8040);
    exercise(rt::ClipFile::fromDocument(
        std::string(document.begin(), document.end()),
        [&](const std::string&, std::string&) { return picture; }, &error));
    return 0;
}
