#pragma once
#include <memory>
#include <vector>

#include "engine/ClipFileLoader.h"

namespace rt {
class ClipFile;
}

namespace lumora {

// Loads clip files held as bytes with the runtime's clip reader. The result arrives in the next
// completion phase of the loop; a file that cannot be read is reported on the error output,
// naming it and the reason, and never completes.
class ClipFileReloader : public ClipFileLoader {
public:
    void load(const std::string& path, std::shared_ptr<const rt::Bytes> bytes, Done done) override;

private:
    // Loaded files stay with the engine, so the clips made from them keep their symbols.
    std::shared_ptr<std::vector<std::shared_ptr<rt::ClipFile>>> files_ =
        std::make_shared<std::vector<std::shared_ptr<rt::ClipFile>>>();
};

}  // namespace lumora
