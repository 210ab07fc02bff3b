#pragma once
#include <string>
#include <vector>

namespace modpack {

// One file of an archive: where it goes inside and where its bytes come from.
struct PackEntry {
    std::string archivePath;
    std::string sourceFile;
};

// Reads a manifest: one entry a line, "<archive path><TAB><source file>". Blank lines and lines
// starting with '#' are skipped. Archive paths may hold spaces, so only a tab separates them.
// A malformed line or an archive path that would leave the archive (absolute, "..", backslash)
// is an error that names its line; nothing is returned then.
bool readManifest(const std::string& text, std::vector<PackEntry>& entries, std::string& error);

// Writes the entries, in order, into a new ZIP archive at `outFile`. The archive is built under a
// temporary name beside the target and renamed over it only when complete, so a failed pack never
// leaves a half-written archive. A missing source file or a repeated archive path fails the pack.
bool writeArchive(const std::vector<PackEntry>& entries, const std::string& outFile, std::string& error);

}  // namespace modpack
