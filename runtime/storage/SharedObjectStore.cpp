#include "runtime/storage/SharedObjectStore.h"

#include <system_error>

#include "runtime/core/Trace.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/FileStore.h"
#include "runtime/storage/ValueJson.h"

namespace rt {

namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxNameLength = 200;

std::shared_ptr<SharedObjectStore>& currentSlot() {
    static std::shared_ptr<SharedObjectStore> store;
    return store;
}
}  // namespace

SharedObjectStore::SharedObjectStore(fs::path folder, std::shared_ptr<AtomicWriter> writer)
    : folder_(std::move(folder)), writer_(writer ? std::move(writer) : std::make_shared<AtomicWriter>()) {
    AtomicWriter::removeStaleTemporaries(folder_);
}

SharedObjectStore::~SharedObjectStore() {
    // Objects still held elsewhere outlive the store: they keep their data but stop writing.
    for (auto& [name, weak] : open_)
        if (auto o = weak.lock()) o->store_ = nullptr;
}

SharedObjectStore& SharedObjectStore::current() {
    auto& s = currentSlot();
    if (!s) {
        const AppFolders& folders = AppFolders::current();
        folders.ensureStorage();
        s = std::make_shared<SharedObjectStore>(folders.storage());
    }
    return *s;
}

void SharedObjectStore::setCurrent(std::shared_ptr<SharedObjectStore> store) { currentSlot() = std::move(store); }

bool SharedObjectStore::validName(const std::string& name) {
    // A leading "." hides the file, as for the install-referral record ".vnxtrans"; the rest
    // of the name must still be a name of its own.
    const bool hidden = !name.empty() && name.front() == '.';
    if (name.size() <= (hidden ? 1u : 0u) || name.size() > kMaxNameLength) return false;
    if (name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

fs::path SharedObjectStore::fileOf(const std::string& name) const { return folder_ / (name + ".json"); }

bool SharedObjectStore::exists(const std::string& name) const {
    std::error_code ec;
    return validName(name) && fs::is_regular_file(fileOf(name), ec);
}

std::shared_ptr<SharedObject> SharedObjectStore::open(const std::string& name) {
    if (!validName(name)) {
        Trace::trace("Storage: refused the name \"" + name + "\"; the object is kept in memory only");
        return std::shared_ptr<SharedObject>(new SharedObject(name, nullptr, std::make_shared<DynamicObject>()));
    }
    auto it = open_.find(name);
    if (it != open_.end())
        if (auto o = it->second.lock()) return o;
    auto object = std::shared_ptr<SharedObject>(new SharedObject(name, this, readFile(name)));
    open_[name] = object;
    return object;
}

std::shared_ptr<DynamicObject> SharedObjectStore::readFile(const std::string& name) {
    fs::path file = fileOf(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::make_shared<DynamicObject>();
    if (fs::is_directory(file, ec)) {
        // Not a damaged file but something in the way; leave it for the flush to report.
        Trace::trace("Storage: \"" + name + "\" is blocked by the folder " + file.string() + "; starting empty");
        return std::make_shared<DynamicObject>();
    }
    // Too large, not a regular file (a device, a pipe, a link to one) or not one JSON object:
    // kept aside, unread, and never written back in another form.
    std::string error;
    auto bytes = FileStore::readFile(file, &error, kMaxObjectFileBytes);
    if (bytes) {
        auto data = ValueJson::read(std::string(bytes->begin(), bytes->end()), &error);
        if (data) return *data;
    }
    // Keep the unreadable file for whoever wants to look at it, under a name no later
    // write or move can take.
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = folder_ / (name + ".json.corrupt-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(aside, ec))) break;  // a kept link counts, even a broken one
    }
    fs::rename(file, aside, ec);
    Trace::trace("Storage: \"" + name + "\" could not be read (" + error + "); " +
                 (ec ? "it could not be moved aside (" + ec.message() + ")" : "kept as " + aside.filename().string()) +
                 "; starting empty");
    return std::make_shared<DynamicObject>();
}

bool SharedObjectStore::write(SharedObject& object, std::string* error) {
    std::string skipped;
    std::string text = ValueJson::write(*object.data(), &skipped);
    if (!skipped.empty()) Trace::trace("Storage: \"" + object.name() + "\" cannot keep " + skipped + "; stored as null");
    std::error_code ec;
    fs::create_directories(folder_, ec);
    return writer_->write(fileOf(object.name()), Bytes(text.begin(), text.end()), error);
}

bool SharedObjectStore::erase(SharedObject& object, std::string* error) {
    std::error_code ec;
    fs::remove(fileOf(object.name()), ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

}  // namespace rt
