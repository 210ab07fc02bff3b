/*
 * Turns the bytes of a clip file into a table of symbols and hands out clips made from them.
 * loadFile passes its bytes to load, which tells an archive from bare XML and finds the document.
 * Both ways end in fromDocument, where the reader's exceptions become a null result with a
 * message. After loading, the lookups only read the table.
 */
#include "runtime/clips/ClipFile.h"

#include <fstream>
#include <iterator>

#include "runtime/clips/ClipArchive.h"
#include "runtime/clips/ClipDocumentReader.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"

namespace rt {

std::shared_ptr<ClipFile> ClipFile::fromDocument(const std::string& xml, const PictureSource& pictures,
                                                 std::string* error) {
    try {
        return readClipDocument(xml, pictures);
    } catch (const std::exception& e) {  // the reader's faults, and running out of memory
        if (error) *error = std::string("Clip file refused: ") + e.what();
    }
    return nullptr;
}

std::shared_ptr<ClipFile> ClipFile::load(const std::vector<uint8_t>& bytes, std::string* error,
                                         const std::string& documentPath) {
    // Bytes that do not look like an archive are taken for the document itself. There is then
    // nowhere to fetch pictures from, so the reader gets an empty source.
    if (!ClipArchive::looksLikeZip(bytes)) {
        std::string xml(bytes.begin(), bytes.end());
        return fromDocument(xml, nullptr, error);
    }
    std::string why;
    auto archive = ClipArchive::open(bytes, &why);
    if (!archive) {
        if (error) *error = "Clip file refused: " + why;
        return nullptr;
    }
    std::string problem;
    auto doc = archive->file(documentPath, &problem);
    if (!doc) {
        // An empty `problem` is taken to mean that the entry is absent.
        if (error) *error = "Clip file refused: " + (problem.empty() ? "the archive holds no " + documentPath : problem);
        return nullptr;
    }
    // Picture paths count from the document's folder: "ui/clips.xml" gives "ui/", while
    // "clips.xml" has no slash and gives an empty prefix, the top of the archive.
    std::string folder = ClipArchive::normalise(documentPath);
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
    // Holds the archive by shared pointer, so it lives as long as the source does. Reasons are
    // given without the "Clip file refused" prefix, which fromDocument adds.
    PictureSource pictures = [archive, folder](const std::string& path, std::string& err) -> std::shared_ptr<BitmapData> {
        std::string problem;
        auto data = archive->file(folder + path, &problem);
        if (!data) {
            err = problem.empty() ? "the archive holds no " + folder + path : problem;
            return nullptr;
        }
        return decodeImage(data->data(), data->size(), &err);
    };
    return fromDocument(std::string(doc->begin(), doc->end()), pictures, error);
}

std::shared_ptr<ClipFile> ClipFile::loadFile(const std::string& path, std::string* error) {
    // Binary mode matters: newline translation would damage an archive.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "Clip file refused: cannot read " + path;
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return load(bytes, error);
}

std::shared_ptr<MovieClip> ClipFile::instantiate(const std::string& name) const {
    auto it = symbols_.find(name);
    // An unknown name has to be caught here, because fromSymbol answers a null symbol with an
    // empty clip.
    return it == symbols_.end() ? nullptr : MovieClip::fromSymbol(it->second);
}

std::shared_ptr<const ClipSymbol> ClipFile::symbol(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipFile::symbolNames() const { return order_; }

}  // namespace rt
