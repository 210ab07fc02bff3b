#pragma once
#include <memory>
#include <string>

#include "runtime/dynamic/DynamicObject.h"

namespace rt {

class SharedObjectStore;

enum class FlushStatus { Flushed, Failed };

// One named local storage object: its `data` (keys to values, kept across runs) and flush(),
// which writes the data to the device as a whole. Nothing is written until flush().
// An object whose name was refused lives in memory only: its flushes fail.
class SharedObject {
public:
    // The object of that name in the application's store (see SharedObjectStore::current()).
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<DynamicObject>& data() const { return data_; }
    // Whether the object can be written to the device at all.
    bool persistent() const { return store_ != nullptr; }

    FlushStatus flush();
    // Empties the data and removes the object's file.
    void clear();
    // The message of the last failed flush or clear, empty after a success.
    const std::string& lastError() const { return lastError_; }

private:
    friend class SharedObjectStore;
    SharedObject(std::string name, SharedObjectStore* store, std::shared_ptr<DynamicObject> data)
        : name_(std::move(name)), store_(store), data_(std::move(data)) {}

    std::string name_;
    SharedObjectStore* store_;
    std::shared_ptr<DynamicObject> data_;
    std::string lastError_;
};

}  // namespace rt
