/*
 * Cuts the list into rows and each row into fields at the separators, with no escaping.
 */
#include "services/wrappertools/PackageInfo.h"

namespace services {

namespace {
// Characters of UTF-8 text: every byte that does not continue a sequence starts one.
size_t characters(std::string_view text) {
    size_t n = 0;
    // Continuation bytes look like 10xxxxxx, so a two-byte letter counts once.
    for (unsigned char c : text)
        if ((c & 0xC0u) != 0x80u) ++n;
    return n;
}
}  // namespace

PackageInfo PackageInfo::parseFromTabbedRow(std::string_view row) {
    PackageInfo info;
    const size_t tab = row.find('\t');
    if (tab == std::string_view::npos) {
        info.packageId = std::string(row);
        return info;
    }
    info.packageId = std::string(row.substr(0, tab));
    std::string_view rest = row.substr(tab + 1);
    // Without a second tab, find gives npos and substr takes the whole rest.
    info.label = std::string(rest.substr(0, rest.find('\t')));
    return info;
}

std::vector<PackageInfo> PackageInfo::parseList(std::string_view text) {
    std::vector<PackageInfo> out;
    size_t start = 0;
    // The last row moves start to size + 1, which ends the loop; an empty text yields one empty
    // row, dropped as too short.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(start, end - start);
        if (characters(row) >= kMinRowLength) out.push_back(parseFromTabbedRow(row));
        start = end + 1;
    }
    return out;
}

}  // namespace services
