/*
 * Finds the application's XML descriptor, keeps one process-wide copy and answers questions by
 * parsing its text. The object stores plain text, not a parsed tree, so content() and
 * withSettingsOf() each parse it anew. The current descriptor sits in one slot that is filled on
 * first use, replaced by setCurrent() and emptied by reset(). An override file contributes just
 * its description and services elements; the result is a new object and the original stays
 * unchanged.
 */
#include "runtime/modules/ApplicationDescriptor.h"

#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "runtime/core/Trace.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/FileStore.h"

#ifndef WOB_DESCRIPTOR_SOURCE
#define WOB_DESCRIPTOR_SOURCE ""
#endif

namespace rt {

namespace {
// A null pointer here means that nothing has been loaded yet, which is what makes current() load.
std::unique_ptr<ApplicationDescriptor>& slot() {
    static std::unique_ptr<ApplicationDescriptor> d;
    return d;
}

std::string withoutBom(const Bytes& bytes) {
    size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    return std::string(bytes.begin() + static_cast<long>(skip), bytes.end());
}

// The elements an override file replaces.
bool isSettingsElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element &&
           (std::string_view(node.name()) == "description" || std::string_view(node.name()) == "services");
}

void removeSettings(pugi::xml_node root) {
    for (pugi::xml_node child = root.first_child(); child;) {
        // The next sibling is fetched first, because remove_child destroys the node that holds the
        // link to it.
        pugi::xml_node next = child.next_sibling();
        if (isSettingsElement(child)) root.remove_child(child);
        child = next;
    }
}

std::string print(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Reads the override file, or gives the reason it cannot be used.
bool readOverride(const std::filesystem::path& file, pugi::xml_document& doc, std::string& why) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // A failed size query is not an error here: readFile then runs and supplies the reason. A file
    // of exactly kMaxBytes is accepted.
    if (!ec && size > ApplicationDescriptor::kMaxBytes) {
        why = "it is larger than " + std::to_string(ApplicationDescriptor::kMaxBytes) + " bytes";
        return false;
    }
    auto bytes = FileStore::readFile(file, &why);
    if (!bytes) return false;
    std::string text = withoutBom(*bytes);
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) {
        why = std::string("it is not well-formed XML (") + r.description() + " at byte " + std::to_string(r.offset) + ")";
        return false;
    }
    return true;
}
}  // namespace

ApplicationDescriptor ApplicationDescriptor::load(const std::filesystem::path& packagedFolder) {
    std::string error;
    // The first candidate that can be read wins, even if its text is not well-formed XML. The
    // reasons for failed candidates are joined with "; ".
    for (std::filesystem::path candidate : {packagedFolder / kFileName, std::filesystem::path(WOB_DESCRIPTOR_SOURCE)}) {
        if (candidate.empty()) continue;
        std::string why;
        if (auto bytes = FileStore::readFile(candidate, &why)) return ApplicationDescriptor(withoutBom(*bytes), candidate);
        if (!error.empty()) error += "; ";
        error += why;
    }
    ApplicationDescriptor none;
    none.error_ = "no application descriptor: " + error;
    Trace::trace(none.error_);
    return none;
}

const ApplicationDescriptor& ApplicationDescriptor::current() {
    auto& s = slot();
    // The returned reference is valid only until setCurrent() or reset() destroys the object in
    // the slot.
    if (!s) s = std::make_unique<ApplicationDescriptor>(load(AppFolders::current().packaged()));
    return *s;
}

void ApplicationDescriptor::setCurrent(ApplicationDescriptor descriptor) {
    slot() = std::make_unique<ApplicationDescriptor>(std::move(descriptor));
}

void ApplicationDescriptor::reset() { slot().reset(); }

std::string ApplicationDescriptor::content() const {
    pugi::xml_document doc;
    if (!doc.load_buffer(text_.data(), text_.size())) return {};
    // pugixml returns null nodes for missing elements and lets calls on them chain, so an absent
    // initialWindow or content ends as an empty name.
    std::string name = doc.document_element().child("initialWindow").child("content").text().get();
    const char* space = " \t\r\n";
    size_t first = name.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // For " app \n" first is 1 and the last non-space is 3, so the length is 3 - 1 + 1 = 3.
    return name.substr(first, name.find_last_not_of(space) - first + 1);
}

ApplicationDescriptor ApplicationDescriptor::withSettingsOf(const std::filesystem::path& file, std::string* error) const {
    pugi::xml_document base;
    base.load_buffer(text_.data(), text_.size());
    pugi::xml_node root = base.document_element();
    // Text without a root element still gets one, so the settings have a parent to be appended to.
    if (!root) root = base.append_child("application");
    // Removed before the override is read, so a failed read leaves no old settings behind.
    removeSettings(root);

    pugi::xml_document other;
    std::string why;
    if (readOverride(file, other, why)) {
        if (error) error->clear();
        for (pugi::xml_node child : other.document_element().children())
            if (isSettingsElement(child)) root.append_copy(child);
    } else if (error) {
        *error = "the descriptor " + file.string() + " cannot be used: " + why + "; running without settings";
    }
    // Keeps the path of this descriptor, not of the override, so loaded() answers as before.
    ApplicationDescriptor out(print(base), path_);
    return out;
}

}  // namespace rt
