// Packs a ZIP archive from a manifest: modpack <manifest> <output file>.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/modpack/ModulePacker.h"

// Loads the whole manifest into memory, parses it and starts the archive only if parsing succeeds,
// so a malformed manifest creates no output. The exit code is 2 for a wrong argument count, 1 for
// a failed read or pack and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: modpack <manifest> <output file>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "modpack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<modpack::PackEntry> entries;
    std::string error;
    if (!modpack::readManifest(text.str(), entries, error) || !modpack::writeArchive(entries, argv[2], error)) {
        std::fprintf(stderr, "modpack: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("modpack: %zu files in %s\n", entries.size(), argv[2]);
    return 0;
}
