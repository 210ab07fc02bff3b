#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// One installed package as the wrapper-tools extension lists it.
struct PackageInfo {
    std::string packageId;
    // None when the row has no label field.
    std::optional<std::string> label;

    // A row "id<TAB>label[<TAB>...]": the first field is the id, the second the label, further
    // fields are ignored. A row without a tab is all id, with no label.
    static PackageInfo parseFromTabbedRow(std::string_view row);

    // Every row of the extension's list: rows are separated by line feeds and a row shorter
    // than kMinRowLength characters is skipped.
    static std::vector<PackageInfo> parseList(std::string_view text);
    static constexpr size_t kMinRowLength = 10;

    bool operator==(const PackageInfo&) const = default;
};

}  // namespace services
