// bouncero-artgen OUTDIR: writes every picture file of the game as a Windows bitmap under
// OUTDIR. bouncero-artgen --icons DIR: writes the application icon at each size as a PNG with
// alpha into an icon theme's folders under DIR (DIR/48x48/apps/org.bouncero.Bouncero.png...).
// Either way the files whose bytes are already right are left alone.
#include "art/Art.h"
#include "engine/Picture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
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

// Writes each file under out, leaving alone those whose bytes are already right; kind names
// the files in the closing count. Returns the program's exit status.
int WriteAll(const fs::path& out,
             const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
             const char* kind) {
    int written = 0, unchanged = 0;
    for (const auto& [name, bytes] : files) {
        const fs::path path = out / fs::path(name);
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "bouncero-artgen: cannot make folder %s: %s\n",
                         path.parent_path().c_str(), error.message().c_str());
            return 1;
        }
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
    std::printf("bouncero-artgen: %d %s files written, %d already up to date\n", written, kind,
                unchanged);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    if (args.size() == 2 && args[0] == "--icons") {
        for (const TArtIconFile& file : Art::IconFiles())
            files.emplace_back(file.Path, EncodePngAlpha(file.Icon.Picture, file.Icon.Alpha));
        return WriteAll(args[1], files, "icon");
    }
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        std::fprintf(stderr, "usage: bouncero-artgen OUTDIR | bouncero-artgen --icons DIR\n");
        return 2;
    }
    for (const TArtFile& file : Art::PictureFiles())
        files.emplace_back(file.Path, EncodeBitmap(file.Picture));
    return WriteAll(args[0], files, "picture");
}
