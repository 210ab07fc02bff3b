/*
 * Passes flush and clear on to the store the object belongs to, and puts a failure both in
 * lastError_ and in the trace.
 */
#include "runtime/storage/SharedObject.h"

#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObjectStore.h"

namespace rt {

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
    return SharedObjectStore::current().open(name);
}

FlushStatus SharedObject::flush() {
    lastError_.clear();
    if (!store_) {
        lastError_ = "storage object \"" + name_ + "\" cannot be written: its name was refused";
    } else if (store_->write(*this, &lastError_)) {
        return FlushStatus::Flushed;
    }
    Trace::error("Storage: flush of \"" + name_ + "\" failed: " + lastError_);
    return FlushStatus::Failed;
}

// The data is emptied first, so it is gone even when the file cannot be removed.
void SharedObject::clear() {
    data_->clear();
    lastError_.clear();
    if (store_ && !store_->erase(*this, &lastError_)) Trace::error("Storage: clear of \"" + name_ + "\" failed: " + lastError_);
}

}  // namespace rt
