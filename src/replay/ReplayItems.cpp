// The image items with their masks, and their checksum.
#include "replay/Replay.h"

#include <cstdio>

void WriteImageItems(TGameForm& game, const TDumpSink& sink) {
    TDXImageList* lists[] = {&game.DXImageList, &game.DXBonusImage, &game.DXBorderImage,
                             &game.DXLogoImage, &game.DXBossImageList};
    for (TDXImageList* list : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            TPictureCollectionItem& item = list->Item(i);
            const TPicture& picture = item.Picture;
            std::string out = "{\"list\":";
            AppendJsonString(out, list->Name);
            out += ",\"name\":";
            AppendJsonString(out, item.Name);
            out += ",\"w\":";
            AppendJsonInt(out, picture.Width);
            out += ",\"h\":";
            AppendJsonInt(out, picture.Height);
            out += ",\"fw\":";
            AppendJsonInt(out, item.FrameWidth());
            out += ",\"fh\":";
            AppendJsonInt(out, item.FrameHeight());
            out += ",\"frames\":";
            AppendJsonInt(out, item.PatternCount());
            out += ",\"key\":";
            if (item.Transparent) {
                out += '[';
                AppendJsonInt(out, RedOf(item.TransparentColor));
                out += ',';
                AppendJsonInt(out, GreenOf(item.TransparentColor));
                out += ',';
                AppendJsonInt(out, BlueOf(item.TransparentColor));
                out += ']';
            } else {
                out += "null";
            }
            out += ",\"mask\":[";
            std::string row;
            for (int y = 0; y < picture.Height; ++y) {
                row.clear();
                for (int x = 0; x < picture.Width; ++x) {
                    bool clear = item.Transparent && picture.At(x, y) == item.TransparentColor;
                    row += clear ? '.' : '#';
                }
                if (y)
                    out += ',';
                AppendJsonString(out, row);
            }
            out += "]}";
            if (!sink(out))
                return;
        }
    }
}

uint64_t DumpHash(uint64_t hash, const std::string& line) {
    for (char c : line) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= '\n';
    hash *= 1099511628211ull;
    return hash;
}

uint64_t ImageItemsChecksum(TGameForm& game) {
    uint64_t hash = DumpHashStart;
    WriteImageItems(game, [&](const std::string& line) {
        hash = DumpHash(hash, line);
        return true;
    });
    return hash;
}

std::string HexChecksum(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}
