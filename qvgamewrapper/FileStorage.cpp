/*
 * Chooses between a stored copy and the packaged file by flattening the name, checking that it
 * stays inside the storage folder, then looking it up there.
 */
#include "qvgamewrapper/FileStorage.h"

#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SafePath.h"

namespace qvgamewrapper {

rt::FileStore FileStorage::getStorageDirectory() { return rt::AppFolders::current().storageFiles(); }

std::string FileStorage::flattenedName(std::string_view name) {
    std::string flat(name);
    // One of each separator changes: "a/b/c" gives "a_b/c", and "a/b\c" gives "a_b_c".
    if (std::size_t at = flat.find('/'); at != std::string::npos) flat[at] = '_';
    if (std::size_t at = flat.find('\\'); at != std::string::npos) flat[at] = '_';
    return flat;
}

std::string FileStorage::getFilePath(std::string_view name) {
    const std::string flat = flattenedName(name);
    if (!rt::SafePath::normalise(flat)) return std::string(name);
    const rt::FileStore storage = getStorageDirectory();
    // A folder under that name does not count as a copy.
    if (!storage.exists(flat) || storage.isFolder(flat)) return std::string(name);
    return rt::AppFolders::current().storageUrl(flat);
}

}  // namespace qvgamewrapper
