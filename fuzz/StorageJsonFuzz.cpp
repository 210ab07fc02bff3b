// Stored data as the storage reads it: JSON text, in memory and as an object's file.
//   - Text that reads as an object writes out as text that reads back to the same content and
//     writes out the same again.
//   - In a store, a file reads as that same object; after a flush a fresh store reads the same.
//   - A file that does not read as an object is set aside byte for byte and the object starts
//     empty.
#include <fstream>
#include <iterator>

#include "fuzz/FuzzSupport.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/storage/SharedObjectStore.h"
#include "runtime/storage/ValueJson.h"

namespace fs = std::filesystem;
using wobfuzz::fail;

namespace {

constexpr const char* kName = "fuzz";

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void checkRoundTrip(const rt::DynamicObject& read) {
    const std::string written = rt::ValueJson::write(read);
    std::string error;
    auto again = rt::ValueJson::read(written, &error);
    if (!again) fail("written data does not read back (" + error + "):\n" + written);
    if (!read.sameContent(**again)) fail("written data reads back different:\n" + written);
    if (rt::ValueJson::write(**again) != written) fail("written data writes differently the second time:\n" + written);
}

void checkStore(const std::string& text, const rt::DynamicObject* read) {
    wobfuzz::clearScratchFolder();
    const fs::path& folder = wobfuzz::scratchFolder();
    const fs::path file = folder / (std::string(kName) + ".json");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) fail("the scratch file cannot be written");
    }
    rt::SharedObjectStore store(folder);
    std::shared_ptr<rt::SharedObject> object = store.open(kName);
    const fs::path aside = folder / (std::string(kName) + ".json.corrupt-1");
    if (!read) {
        if (object->data()->size() != 0) fail("an unreadable file gave data");
        if (!fs::exists(aside)) fail("an unreadable file was not set aside");
        if (contentsOf(aside) != text) fail("an unreadable file was set aside changed");
        return;
    }
    if (fs::exists(aside)) fail("a readable file was set aside");
    if (!object->data()->sameContent(*read)) fail("the store read the file differently from the reader");
    if (object->flush() != rt::FlushStatus::Flushed) fail("flush failed: " + object->lastError());
    rt::SharedObjectStore fresh(folder);
    if (!fresh.open(kName)->data()->sameContent(*read)) fail("the flushed file reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto read = rt::ValueJson::read(text);
    if (read) checkRoundTrip(**read);
    checkStore(text, read ? read->get() : nullptr);
    return 0;
}
