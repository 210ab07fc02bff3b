// Writes a seed for the archive fuzz targets (see ModuleEntries.h) from a folder or a ZIP file:
//   wob_fuzz_module_seed OUT SOURCE
// A folder gives its files by relative path, module.xml and clips.xml first; a ZIP file gives
// its entries in order, each stored or deflated as it is there.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/ModuleEntries.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; binary mode keeps line endings from being translated on
// platforms that do so.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes regular files only, named by their path below the folder with forward slashes, as ZIP
// names are written: art/hat.png on every platform.
bool fromFolder(const fs::path& folder, wobfuzz::ZipRecipe& recipe) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        wobfuzz::ZipEntry e;
        e.name = fs::relative(entry.path(), folder).generic_string();
        e.data = readFile(entry.path());
        recipe.entries.push_back(std::move(e));
    }
    // The whole relative path is compared, so a module.xml inside a subfolder ranks 1 like other
    // files.
    auto rank = [](const wobfuzz::ZipEntry& e) { return e.name == "module.xml" || e.name == "clips.xml" ? 0 : 1; };
    // Directory iteration has no specified order, so sorting by rank and then name makes the same
    // folder give the same seed. For example, b.png, module.xml, a.png, clips.xml become
    // clips.xml, module.xml, a.png, b.png.
    std::stable_sort(recipe.entries.begin(), recipe.entries.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b) || (rank(a) == rank(b) && a.name < b.name); });
    return true;
}

// Copies entries in index order and returns false only when the archive cannot be opened. An entry
// that cannot be examined or opened is left out and the loop goes on.
bool fromZip(const fs::path& file, wobfuzz::ZipRecipe& recipe) {
    int err = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &err);
    if (!zip) return false;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        wobfuzz::ZipEntry e;
        e.name = st.name;
        // The recipe knows only stored or deflated, so an entry with another compression method
        // becomes a deflated one.
        e.stored = st.comp_method == ZIP_CM_STORE;
        // A trailing slash marks a folder in a ZIP. The empty test must come first, because back()
        // on an empty string is undefined.
        e.folder = !e.name.empty() && e.name.back() == '/';
        if (!e.folder) {
            zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
            if (!f) continue;
            e.data.resize(st.size);
            if (!e.data.empty()) zip_fread(f, e.data.data(), e.data.size());
            zip_fclose(f);
        }
        recipe.entries.push_back(std::move(e));
    }
    // Frees the handle without writing anything back; the archive was only read.
    zip_discard(zip);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT SOURCE (a folder or a ZIP file)\n", argv[0]);
        return 2;
    }
    wobfuzz::ZipRecipe recipe;
    const fs::path source = argv[2];
    if (!(fs::is_directory(source) ? fromFolder(source, recipe) : fromZip(source, recipe))) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
        return 1;
    }
    const std::vector<uint8_t> bytes = recipe.encode();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
