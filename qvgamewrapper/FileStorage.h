#pragma once
#include <string>
#include <string_view>

#include "runtime/storage/FileStore.h"

namespace qvgamewrapper {

// Which address to load for a packaged file name: a newer copy downloaded into the storage
// folder, or the packaged file itself. Copies are stored under the flattened name: the first
// "/" and then the first "\" each turned into "_", so one folder level becomes part of a plain
// file name while a second level still names a subfolder.
class FileStorage {
public:
    // The application's private storage folder.
    static rt::FileStore getStorageDirectory();

    // The stored copy's "file://" address when the storage folder holds a file under the
    // flattened name, else the name unchanged (which loads the packaged file). A name whose
    // flattened form leaves the storage folder ("x/../../y") has no stored copy.
    static std::string getFilePath(std::string_view name);

    static std::string flattenedName(std::string_view name);
};

}  // namespace qvgamewrapper
