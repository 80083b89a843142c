// bouncero-artgen OUTDIR: writes every picture file of the game as a Windows bitmap under
// OUTDIR, leaving alone the files whose bytes are already right.
#include "art/Art.h"
#include "engine/Picture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool SameBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != bytes.size())
        return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    return old == bytes;
}

// Writes beside the target first and renames over it, so a build never sees half a picture.
bool Replace(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path temporary = path;
    temporary += ".new";
    if (!WriteBytes(temporary.string(), bytes))
        return false;
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bouncero-artgen OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    int written = 0, unchanged = 0;
    for (const TArtFile& file : Art::PictureFiles()) {
        const fs::path path = out / fs::path(file.Path);
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "bouncero-artgen: cannot make folder %s: %s\n",
                         path.parent_path().c_str(), error.message().c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes = EncodeBitmap(file.Picture);
        if (SameBytes(path, bytes)) {
            ++unchanged;
            continue;
        }
        if (!Replace(path, bytes)) {
            std::fprintf(stderr, "bouncero-artgen: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("bouncero-artgen: %d picture files written, %d already up to date\n", written,
                unchanged);
    return 0;
}
