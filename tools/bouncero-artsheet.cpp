// bouncero-artsheet OUT.png: one contact sheet of all the game's pictures, each labelled by
// name with its frame grid, transparent pixels shown as a checker; first the frame and
// scoreboard put together as they stand on the 800 x 600 screen.
#include "art/Art.h"
#include "art/Paint.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "engine/Picture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Paint;

constexpr TRGB Backdrop = RGB(38, 40, 46);
constexpr TRGB LabelColour = RGB(226, 230, 238);
constexpr TRGB GridColour = RGB(255, 214, 0);

struct TEntry {
    std::string Label;
    TPicture Picture;
    int FrameWidth = 0, FrameHeight = 0;
    bool Transparent = false;
    TRGB Key = 0;
    bool Heading = false; // a group title, no picture
};

// What the game knows of each picture file: its transparent colour and frames.
void DescribeFile(const std::string& path, const TPicture& p, TEntry& e) {
    auto has = [&path](const char* part) { return path.find(part) != std::string::npos; };
    e.Transparent = true;
    e.Key = 0;
    if (has("/Player/")) {
        e.Key = RGB(1, 2, 2);
        e.FrameWidth = p.Width / 4;
    } else if (has("/Block/")) {
        e.Key = has("Block5.") ? RGB(21, 23, 23) : RGB(1, 2, 2);
    } else if (has("/Boss/")) {
        e.FrameWidth = p.Width / 6;
    } else if (has("Bomb1.")) {
        e.FrameWidth = 80;
        e.FrameHeight = 64;
    } else if (has("Bomb2.")) {
        e.FrameWidth = 64;
        e.FrameHeight = 64;
    } else if (has("Bomb3.")) {
        e.FrameWidth = 64;
        e.FrameHeight = 44;
    } else if (has("/Bomb/")) {
        e.FrameWidth = p.Width / 4;
    } else if (has("StartLogo")) {
        e.Key = RGB(0, 128, 128);
    } else if (has("HelpPanel") || has("GameOver")) {
        e.Key = RGB(0, 255, 0);
    }
}

// The frame, scoreboard and start logo placed as the game places them, with sample numbers.
TPicture AssembledScreen(const std::vector<TArtImage>& border, const std::vector<TArtFile>& files) {
    std::map<std::string, const TArtImage*> items;
    for (const TArtImage& i : border)
        items[i.Name] = &i;
    std::vector<TArtImage> extra;
    extra.reserve(2);
    for (const TArtFile& f : files) {
        const char* name = f.Path == "Pictures/Border/InfoField/Panel001.BMP" ? "InfoPanel"
                           : f.Path == "Pictures/Info/StartLogo.BMP"          ? "StartLogo"
                                                                              : nullptr;
        if (!name)
            continue;
        TArtImage i;
        i.Name = name;
        i.Picture = f.Picture;
        i.TransparentColor = i.Name == "StartLogo" ? RGB(0, 128, 128) : 0;
        extra.push_back(std::move(i));
    }
    for (const TArtImage& i : extra)
        items[i.Name] = &i;

    struct TPlaced {
        const TArtImage* Item;
        int X, Y, Z;
    };
    std::vector<TPlaced> placed;
    auto add = [&](const std::string& name, int x, int y, int z) {
        auto found = items.find(name);
        if (found != items.end())
            placed.push_back({found->second, x, y, z});
    };
    auto width = [&](const std::string& name) {
        auto found = items.find(name);
        return found == items.end() ? 0 : found->second->Picture.Width;
    };
    auto height = [&](const std::string& name) {
        auto found = items.find(name);
        return found == items.end() ? 0 : found->second->Picture.Height;
    };
    const int W = 800, H = 600;
    add("StartLogo", 200, 0, -1);
    add("B001", 0, 0, 32);
    for (int i = 0; i < 101; ++i)
        add("B002", 8 + 8 * i, 0, 31);
    add("B003", W - 201 - width("B003"), 0, 32);
    for (int i = 0; i < 182; ++i) {
        add("B004", 0, 4 + 4 * i, 31);
        add("B005", W - 201 - width("B005"), 4 + 4 * i, 31);
    }
    add("B006", 0, H - height("B006"), 32);
    for (int i = 0; i < 31; ++i)
        add("B007", 300 + 16 * i, H - height("B007"), 31);
    add("B008", W - 200 - width("B008"), H - height("B008"), 32);
    add("S001", W - 202, 100, 31);
    add("S002", W - 202, 230, 31);
    add("S003", W - 202, 400, 31);
    add("M001", W - 190, 20, 31);
    add("M003", W - width("M003"), 0, 31);
    add("M006", W - 194, 482, 31);
    add("M008", W - width("M008") + 1, 482, 31);
    for (int i = 0; i < 23; ++i) {
        add("M002", W - 188 + i * width("M002"), 20, 31);
        add("M007", W - 184 + i * width("M007"), 482, 31);
    }
    for (int i = 0; i < 116; ++i) {
        add("M004", W - 194, 22 + 4 * i, 31);
        add("M005", W - width("M005") + 1, 20 + 4 * i, 31);
    }
    add("R001", W - width("R001") - 36, 520, 20);
    add("InfoPanel", W - 188, 25, 22);
    auto number = [&](int y, const std::string& digits) {
        for (size_t i = 0; i < digits.size(); ++i)
            add(std::string("No_") + digits[i], W - 176 + 18 * int(i), y, 30);
        add("No_Empty", W - 176 + 18 * int(digits.size()), y, 30);
    };
    number(54, "12450");
    number(120, "37");
    number(186, "4");
    number(252, "98760");
    for (int i = 1; i <= 5; ++i)
        add(i <= 3 ? "Ship001" : "Empty_Ship", W - 202 + 28 * i, 318, 30);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlaced& a, const TPlaced& b) { return a.Z < b.Z; });

    TPicture screen(W, H, 0);
    for (const TPlaced& s : placed) {
        const TPicture& p = s.Item->Picture;
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) {
                TRGB c = p.At(x, y);
                if (s.Item->Transparent && c == s.Item->TransparentColor)
                    continue;
                screen.Put(s.X + x, s.Y + y, c);
            }
    }
    // The two energy bars as the frame tick draws them.
    FillRect(screen, 782 - 62, 385, 62, 11, RGB(128, 128, 0));
    FillRect(screen, 782 - 24, 451, 24, 11, RGB(0, 255, 0));
    return screen;
}

int ScaleFor(const TPicture& p) {
    const int longest = std::max(p.Width, p.Height);
    return longest <= 48 ? 4 : longest <= 140 ? 2 : 1;
}

// Draws the entry's picture at (x, y), magnified, over a checker where it is transparent, with
// its frame grid and an outline.
void DrawEntry(TPicture& sheet, int x, int y, const TEntry& e, int scale) {
    const TPicture& p = e.Picture;
    for (int py = 0; py < p.Height * scale; ++py)
        for (int px = 0; px < p.Width * scale; ++px) {
            TRGB c = p.At(px / scale, py / scale);
            if (e.Transparent && c == e.Key)
                c = ((px / 6 + py / 6) % 2) ? RGB(92, 92, 100) : RGB(66, 66, 74);
            sheet.Put(x + px, y + py, c);
        }
    const int fw = e.FrameWidth > 0 ? e.FrameWidth : p.Width;
    const int fh = e.FrameHeight > 0 ? e.FrameHeight : p.Height;
    for (int gx = fw; gx < p.Width; gx += fw)
        for (int py = 0; py < p.Height * scale; ++py)
            Blend(sheet, x + gx * scale, y + py, GridColour, 0.85);
    for (int gy = fh; gy < p.Height; gy += fh)
        for (int px = 0; px < p.Width * scale; ++px)
            Blend(sheet, x + px, y + gy * scale, GridColour, 0.85);
    FrameRect(sheet, x - 1, y - 1, p.Width * scale + 2, p.Height * scale + 2, RGB(120, 124, 134));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bouncero-artsheet OUT.png\n");
        return 2;
    }
    std::vector<TEntry> entries;
    const std::vector<TArtFile> files = Art::PictureFiles();
    const std::vector<TArtImage> border = Art::BuiltInImages("DXBorderImage");
    entries.push_back({"The frame put together, 800 x 600", {}, 0, 0, false, 0, true});
    entries.push_back({"screen", AssembledScreen(border, files), 0, 0, false, 0, false});
    for (const char* list : {"DXImageList", "DXBonusImage", "DXBorderImage"}) {
        entries.push_back({std::string("Built in: ") + list, {}, 0, 0, false, 0, true});
        for (const TArtImage& i : Art::BuiltInImages(list))
            entries.push_back({i.Name, i.Picture, i.PatternWidth, i.PatternHeight, i.Transparent,
                               i.TransparentColor, false});
    }
    entries.push_back({"Picture files", {}, 0, 0, false, 0, true});
    for (const TArtFile& f : files) {
        TEntry e{f.Path, f.Picture, 0, 0, true, 0, false};
        DescribeFile(f.Path, f.Picture, e);
        entries.push_back(std::move(e));
    }
    entries.push_back({"Windows", {}, 0, 0, false, 0, true});
    entries.push_back({"Splash", Art::SplashPicture(), 0, 0, false, 0, false});
    entries.push_back({"Options dialog face", Art::DialogFace(), 0, 0, false, 0, false});

    // Shelf layout: left to right, a new row when the next cell does not fit.
    const int sheetWidth = 1700, pad = 14, labelHeight = 18;
    struct TCell {
        size_t Entry;
        int X, Y, Scale;
    };
    std::vector<TCell> cells;
    int x = pad, y = pad, rowHeight = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TEntry& e = entries[i];
        if (e.Heading) {
            y += rowHeight + (rowHeight ? pad : 0);
            x = pad;
            cells.push_back({i, x, y, 0});
            y += 26;
            rowHeight = 0;
            continue;
        }
        const int scale = e.Label == "screen" ? 1 : ScaleFor(e.Picture);
        const std::string label = e.Label + "  " + std::to_string(e.Picture.Width) + "x" +
                                  std::to_string(e.Picture.Height);
        const int w = std::max(e.Picture.Width * scale, TextWidth(label, 11, TFontStyle::Regular));
        const int h = labelHeight + e.Picture.Height * scale + 2;
        if (x + w > sheetWidth - pad && x > pad) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        cells.push_back({i, x, y, scale});
        x += w + pad + 6;
        rowHeight = std::max(rowHeight, h);
    }
    TPicture sheet(sheetWidth, y + rowHeight + pad, Backdrop);
    for (const TCell& c : cells) {
        const TEntry& e = entries[c.Entry];
        if (e.Heading) {
            DrawText(sheet, c.X, c.Y, e.Label, 16, TFontStyle::Bold, RGB(120, 220, 255));
            FillRect(sheet, c.X, c.Y + 21, sheetWidth - 2 * pad, 1, RGB(70, 90, 110));
            continue;
        }
        const std::string label =
            (e.Label == "screen" ? std::string("as placed by the game") : e.Label) + "  " +
            std::to_string(e.Picture.Width) + "x" + std::to_string(e.Picture.Height);
        DrawText(sheet, c.X, c.Y, label, 11, TFontStyle::Regular, LabelColour);
        DrawEntry(sheet, c.X, c.Y + labelHeight, e, c.Scale);
    }
    try {
        TFileSystem().WriteFileAtomic(argv[1], EncodePng(sheet));
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "bouncero-artsheet: cannot write %s: %s\n", argv[1], e.what());
        return 1;
    }
    std::printf("bouncero-artsheet: %zu pictures on a %d x %d sheet in %s\n", entries.size(),
                sheet.Width, sheet.Height, argv[1]);
    return 0;
}
