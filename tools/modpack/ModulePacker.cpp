/*
 * Turns manifest text into a list of entries and packs such a list into a ZIP archive with libzip.
 * Reading checks the form of the archive paths, which writing does not repeat; writing checks for
 * duplicates and absent sources before it creates a file. Both report failure by returning false
 * with a message in error.
 */
#include "tools/modpack/ModulePacker.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace modpack {
namespace {

bool safeArchivePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline gives no empty last piece for "a/", so the loop accepts it and the trailing slash is
    // tested here; "a//b" has already failed inside the loop.
    return path.back() != '/';
}

}  // namespace

bool readManifest(const std::string& text, std::vector<PackEntry>& entries, std::string& error) {
    std::vector<PackEntry> read;
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        // The first tab splits the line, so later tabs belong to the source name. A tab at either
        // end means that one of the two fields is empty.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) {
            error = "manifest line " + std::to_string(number) + ": expected <archive path><TAB><source file>";
            return false;
        }
        PackEntry entry{line.substr(0, tab), line.substr(tab + 1)};
        if (!safeArchivePath(entry.archivePath)) {
            error = "manifest line " + std::to_string(number) + ": \"" + entry.archivePath +
                    "\" is not a path inside the archive";
            return false;
        }
        read.push_back(std::move(entry));
    }
    // The caller's list changes only here, so a failed read leaves it as it was.
    entries = std::move(read);
    return true;
}

bool writeArchive(const std::vector<PackEntry>& entries, const std::string& outFile, std::string& error) {
    namespace fs = std::filesystem;
    std::set<std::string> seen;
    for (const PackEntry& e : entries) {
        if (!seen.insert(e.archivePath).second) {
            error = "\"" + e.archivePath + "\" is packed twice";
            return false;
        }
        std::error_code ec;
        if (!fs::is_regular_file(e.sourceFile, ec)) {
            error = "\"" + e.sourceFile + "\" (for " + e.archivePath + ") is missing";
            return false;
        }
    }
    const std::string temp = outFile + ".part";
    std::error_code ec;
    fs::remove(temp, ec);
    int code = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        error = "cannot create " + temp;
        return false;
    }
    for (const PackEntry& e : entries) {
        zip_source_t* src = zip_source_file(zip, e.sourceFile.c_str(), 0, -1);
        if (!src || zip_file_add(zip, e.archivePath.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            error = "cannot add " + e.archivePath + ": " + zip_strerror(zip);
            // The archive takes over the source only when the add succeeds, so after a failed add
            // it is still ours to free.
            if (src) zip_source_free(src);
            zip_discard(zip);
            fs::remove(temp, ec);
            return false;
        }
    }
    // libzip reads the sources and writes the archive during the close, so the source files must
    // stay in place until it returns. A failed close leaves the handle open, which is why it is
    // discarded below.
    if (zip_close(zip) != 0) {
        error = std::string("cannot write ") + temp + ": " + zip_strerror(zip);
        zip_discard(zip);
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, outFile, ec);
    if (ec) {
        // The message is built first because the remove below overwrites ec.
        error = "cannot move " + temp + " to " + outFile + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace modpack
