// bouncero-artgen OUTDIR: writes every picture file of the game as a Windows bitmap under
// OUTDIR. bouncero-artgen --icons DIR: writes the application icon at each size as a PNG with
// alpha into an icon theme's folders under DIR (DIR/48x48/apps/org.bouncero.Bouncero.png...).
// Either way the files whose bytes are already right are left alone.
#include "art/Art.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "engine/Picture.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

bool SameBytes(TFileSystem& files, const std::string& path, const std::vector<uint8_t>& bytes) {
    const TFileSystem::TFileInfo info = files.Look(path);
    if (!info.File || info.Size != int64_t(bytes.size()))
        return false;
    try {
        return files.ReadFile(path) == bytes;
    } catch (const ERuntimeError&) {
        return false;
    }
}

// Writes each file under out, leaving alone those whose bytes are already right; kind names
// the files in the closing count. Each is replaced whole, so a build never sees half a
// picture. Returns the program's exit status.
int WriteAll(const std::string& out,
             const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
             const char* kind) {
    TFileSystem disk;
    int written = 0, unchanged = 0;
    for (const auto& [name, bytes] : files) {
        const std::string path = out.empty() ? name : out + (out.back() == '/' ? "" : "/") + name;
        const std::string folder = path.substr(0, path.rfind('/'));
        try {
            disk.MakeFolders(folder);
        } catch (const EInOutError& e) {
            std::fprintf(stderr, "bouncero-artgen: cannot make folder %s: %s\n", folder.c_str(),
                         e.what());
            return 1;
        }
        if (SameBytes(disk, path, bytes)) {
            ++unchanged;
            continue;
        }
        try {
            disk.WriteFileAtomic(path, bytes);
        } catch (const EInOutError& e) {
            std::fprintf(stderr, "bouncero-artgen: cannot write %s: %s\n", path.c_str(), e.what());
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
