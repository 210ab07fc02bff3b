#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clips/ClipBundle.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/modules/Loader.h"
#include "runtime/render/Renderer.h"
#include "runtime/storage/AppFolders.h"
#include "tests/runtime/modules/ModuleFixture.h"

namespace rt::test {

// The host's packaged display modules, found in the build's packaged files folder as the host
// finds them, on an unscaled stage with the code bundle "clips" registered. Every loader the
// test keeps in `loaders` is unloaded at the end.
class PackagedModuleFixture : public ModuleFixture {
public:
    void SetUp() override {
        ModuleFixture::SetUp();
        AppFolders::setCurrent(AppFolders({WOB_PACKAGED_DIR, root_ / "storage", root_ / "docs", root_ / "pics"}));
        ClipBundle::registerBundle();
        stage->setScaleMode("noScale");
    }
    void TearDown() override {
        for (auto& l : loaders) l->unloadAndStop();
        ModuleFixture::TearDown();
    }

    // Keeps a picture of the stage as screenshots/<name>.png in the test's build folder, to look
    // at the art; never in the folder the test runs in.
    void screenshot(const std::string& name) {
        Renderer renderer(*stage);
        renderer.render();
        const std::filesystem::path folder = std::filesystem::path(WOB_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        std::vector<uint8_t> png = encodePng(renderer.frame());
        std::ofstream(folder / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    std::vector<std::shared_ptr<Loader>> loaders;
};

}  // namespace rt::test
