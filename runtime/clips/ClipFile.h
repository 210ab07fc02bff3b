#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clips/ClipSymbol.h"
#include "runtime/clips/MovieClip.h"

namespace rt {

class BitmapData;

// A loaded clip file: the symbols of its document (see docs/clip-format.md) with their
// pictures, and one shared instance of its root symbol. A clip file is data only.
//
// The bytes are either a ZIP archive that holds the document (by default "clips.xml" at its
// top; a module archive may hold it deeper, with its pictures beside it) or the XML document
// itself, which can then use no pictures. Loading checks the whole file: any fault refuses it
// with one message that names the element and its line.
class ClipFile {
public:
    static constexpr const char* kDocumentPath = "clips.xml";
    // Gives a picture for a path of the document, or null with the reason in `error`.
    using PictureSource = std::function<std::shared_ptr<BitmapData>(const std::string& path, std::string& error)>;

    static std::shared_ptr<ClipFile> load(const std::vector<uint8_t>& bytes, std::string* error,
                                          const std::string& documentPath = kDocumentPath);
    static std::shared_ptr<ClipFile> loadFile(const std::string& path, std::string* error);
    static std::shared_ptr<ClipFile> fromDocument(const std::string& xml, const PictureSource& pictures,
                                                  std::string* error);

    // The instance of the root symbol made at loading, the same every time.
    const std::shared_ptr<MovieClip>& root() const { return root_; }
    const std::string& rootSymbolName() const { return rootName_; }
    // A fresh instance of a symbol; null when the file has no symbol of that name.
    std::shared_ptr<MovieClip> instantiate(const std::string& symbol) const;
    std::shared_ptr<const ClipSymbol> symbol(const std::string& name) const;
    std::vector<std::string> symbolNames() const;

private:
    std::map<std::string, std::shared_ptr<ClipSymbol>> symbols_;
    std::vector<std::string> order_;
    std::string rootName_;
    std::shared_ptr<MovieClip> root_;
    friend class ClipDocumentReader;
};

}  // namespace rt
