#include "runtime/clips/ClipArchive.h"

#include <zip.h>

namespace rt {

bool ClipArchive::looksLikeZip(const std::vector<uint8_t>& b) {
    return b.size() >= 4 && b[0] == 'P' && b[1] == 'K' && ((b[2] == 3 && b[3] == 4) || (b[2] == 5 && b[3] == 6));
}

std::string ClipArchive::normalise(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return {};
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find_first_of("/\\", start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::shared_ptr<ClipArchive> ClipArchive::open(const std::vector<uint8_t>& bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<ClipArchive> {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.empty()) return fail("the archive is empty");
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    if (!src) {
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail("cannot read the archive: " + why);
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!za) {
        std::string why = zip_error_strerror(&ze);
        zip_source_free(src);
        zip_error_fini(&ze);
        return fail("not a readable ZIP archive: " + why);
    }
    zip_error_fini(&ze);
    auto archive = std::make_shared<ClipArchive>();
    std::string problem;
    zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0 || static_cast<uint64_t>(n) > kMaxEntries) problem = "the archive has too many entries";
    uint64_t total = 0;
    for (zip_int64_t i = 0; problem.empty() && i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            problem = "entry " + std::to_string(i) + " cannot be read";
            break;
        }
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder
        std::string path = normalise(name);
        if (path.empty()) {
            problem = "the entry \"" + name + "\" points outside the archive";
            break;
        }
        total += st.size;
        if (total > kMaxUnpackedBytes) {
            problem = "the archive unpacks to more than " + std::to_string(kMaxUnpackedBytes >> 20) + " MiB";
            break;
        }
        zip_file_t* f = zip_fopen_index(za, i, 0);
        if (!f) {
            problem = "the entry \"" + name + "\" cannot be opened";
            break;
        }
        std::vector<uint8_t> data(st.size);
        zip_int64_t got = st.size ? zip_fread(f, data.data(), st.size) : 0;
        zip_fclose(f);
        if (got < 0 || static_cast<uint64_t>(got) != st.size) {
            problem = "the entry \"" + name + "\" is damaged";
            break;
        }
        archive->files_[path] = std::move(data);
    }
    zip_discard(za);  // also frees the source
    if (!problem.empty()) return fail(problem);
    return archive;
}

const std::vector<uint8_t>* ClipArchive::file(const std::string& path) const {
    auto it = files_.find(normalise(path));
    return it == files_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipArchive::paths() const {
    std::vector<std::string> out;
    for (const auto& [p, d] : files_) out.push_back(p);
    return out;
}

}  // namespace rt
