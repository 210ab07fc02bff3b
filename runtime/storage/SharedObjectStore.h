#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/storage/AtomicWriter.h"
#include "runtime/storage/SharedObject.h"

namespace rt {

// The named local storage objects of one folder: each object is the file
// <folder>/<name>.json, a JSON object of its keys, replaced atomically by each flush.
//   - A missing file opens as an empty object.
//   - A file that cannot be read as a JSON object (see ValueJson::read), one larger than
//     kMaxObjectFileBytes and anything that is not a regular file (a device, a pipe, a link to
//     one) is moved aside unread to <name>.json.corrupt-<n> (kept as it is, never deleted), a
//     trace line says so, and the object starts empty.
//   - Temporary files of writes that never finished are removed when the store is created.
//   - Names are letters, digits, ".", "-" and "_", without ".."; a leading "." (a hidden
//     file such as ".vnxtrans.json") needs a name after it. Any other name is refused with a
//     trace line and gives an object that is never written.
// Opening the same name twice gives the same object while it is in use.
class SharedObjectStore {
public:
    static constexpr uint64_t kMaxObjectFileBytes = 16ull << 20;

    explicit SharedObjectStore(std::filesystem::path folder, std::shared_ptr<AtomicWriter> writer = nullptr);
    ~SharedObjectStore();
    SharedObjectStore(const SharedObjectStore&) = delete;
    SharedObjectStore& operator=(const SharedObjectStore&) = delete;

    // The store of the application's storage folder (AppFolders::current().storage()) until
    // another is set; setCurrent(nullptr) goes back to that default.
    static SharedObjectStore& current();
    static void setCurrent(std::shared_ptr<SharedObjectStore> store);

    std::shared_ptr<SharedObject> open(const std::string& name);
    // Whether an object of that name has been written to the device.
    bool exists(const std::string& name) const;

    static bool validName(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }

private:
    friend class SharedObject;
    bool write(SharedObject& object, std::string* error);
    bool erase(SharedObject& object, std::string* error);
    std::shared_ptr<DynamicObject> readFile(const std::string& name);
    std::filesystem::path fileOf(const std::string& name) const;

    std::filesystem::path folder_;
    std::shared_ptr<AtomicWriter> writer_;
    std::unordered_map<std::string, std::weak_ptr<SharedObject>> open_;
};

}  // namespace rt
