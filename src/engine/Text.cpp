// The text service over SDL_ttf: DejaVu fonts opened once per size and style, strings rendered
// into coverage masks and blended into pictures and surfaces.
#include "engine/Text.h"

#include "engine/Errors.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where distributions put the DejaVu fonts, for a machine whose fontconfig does not answer.
const char* const FontFolders[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/local/share/fonts/dejavu/",
};

const char* FontFileName(TFontStyle style) {
    return style == TFontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

// The font file fontconfig knows for the style, or "" when it has none. Only the DejaVu Sans
// file itself will do: another family would change every picture's pixels.
std::string FontconfigFile(FcConfig* config, TFontStyle style) {
    std::string found;
    if (!config)
        return found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        style == TFontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            std::string path(reinterpret_cast<const char*>(file));
            const std::string name = FontFileName(style);
            if (path.size() >= name.size() &&
                path.compare(path.size() - name.size(), name.size(), name) == 0)
                found = path;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// The font files to try, fontconfig's first.
std::vector<std::string> FontCandidates(FcConfig* config, TFontStyle style) {
    std::vector<std::string> paths;
    std::string fromFontconfig = FontconfigFile(config, style);
    if (!fromFontconfig.empty())
        paths.push_back(fromFontconfig);
    for (const char* folder : FontFolders)
        paths.push_back(std::string(folder) + FontFileName(style));
    return paths;
}

// The open fonts, one per (size, style); they stay open until the program ends.
class TFontCache {
public:
    ~TFontCache() {
        for (auto& entry : FFonts)
            TTF_CloseFont(entry.second);
        if (!FFonts.empty())
            TTF_Quit();
        if (FConfig)
            FcConfigDestroy(FConfig);
    }

    TTF_Font* Get(int pixelSize, TFontStyle style) {
        if (pixelSize < 1)
            pixelSize = 1;
        auto key = std::make_pair(pixelSize, style);
        auto found = FFonts.find(key);
        if (found != FFonts.end())
            return found->second;
        if (!TTF_WasInit() && TTF_Init() != 0)
            throw ERuntimeError(std::string("The font library cannot start: ") + TTF_GetError());
        TTF_Font* font = nullptr;
        std::vector<std::string>& candidates = FCandidates[int(style)];
        if (candidates.empty())
            candidates = FontCandidates(Fontconfig(), style);
        for (const std::string& path : candidates) {
            font = TTF_OpenFont(path.c_str(), pixelSize);
            if (font)
                break;
        }
        if (!font)
            throw ERuntimeError(std::string("Font ") + FontFileName(style) +
                                " not found (install the DejaVu fonts: fonts-dejavu-core)");
        // Same hinting and no kerning surprises: a given font file always gives the same pixels.
        TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        TTF_SetFontKerning(font, 1);
        FFonts[key] = font;
        return font;
    }

private:
    // Fontconfig's configuration, only needed to find the files; it goes with the fonts. It is
    // the game's own rather than fontconfig's shared one: other libraries in the process (the
    // text of Wayland window decorations) hold that one's caches, and releasing it at exit
    // (FcFini) would abort on them.
    FcConfig* Fontconfig() {
        if (!FConfig)
            FConfig = FcInitLoadConfigAndFonts();
        return FConfig;
    }

    std::map<std::pair<int, TFontStyle>, TTF_Font*> FFonts;
    std::vector<std::string> FCandidates[2]; // per style, found once
    FcConfig* FConfig = nullptr;
};

// The font library is not safe to call from two threads at once, and the level editor draws
// while a headless game starts on a worker thread (its splash picture has text): every use of
// the fonts holds this lock.
std::mutex& FontLock() {
    static std::mutex lock;
    return lock;
}

TTF_Font* Font(int pixelSize, TFontStyle style) {
    static TFontCache cache;
    return cache.Get(pixelSize, style);
}

uint8_t Mix(uint8_t under, uint8_t over, unsigned alpha) {
    return uint8_t((under * (255 - alpha) + over * alpha + 127) / 255);
}

TRGB Blend(TRGB under, TRGB over, unsigned alpha) {
    return RGB(Mix(RedOf(under), RedOf(over), alpha), Mix(GreenOf(under), GreenOf(over), alpha),
               Mix(BlueOf(under), BlueOf(over), alpha));
}

// Calls put(x, y, coverage) for every covered pixel of the rendered string that lies inside.
template <class TPut>
void ForEachCovered(const TTextImage& image, int x, int y, int width, int height, TPut put) {
    for (int iy = 0; iy < image.Height; ++iy) {
        int ty = y + iy;
        if (ty < 0 || ty >= height)
            continue;
        for (int ix = 0; ix < image.Width; ++ix) {
            int tx = x + ix;
            uint8_t a = image.Coverage[size_t(iy) * size_t(image.Width) + size_t(ix)];
            if (a != 0 && tx >= 0 && tx < width)
                put(tx, ty, a);
        }
    }
}

} // namespace

namespace Text {

TTextImage Render(const std::string& utf8, int pixelSize, TFontStyle style) {
    std::lock_guard<std::mutex> hold(FontLock());
    TTF_Font* font = Font(pixelSize, style);
    TTextImage image;
    if (utf8.empty()) {
        image.Height = TTF_FontHeight(font);
        return image;
    }
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        throw ERuntimeError(std::string("Text cannot be drawn: ") + TTF_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb)
        throw ERuntimeError(std::string("Text cannot be drawn: ") + SDL_GetError());
    image.Width = argb->w;
    image.Height = argb->h;
    image.Coverage.resize(size_t(image.Width) * size_t(image.Height));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
        for (int x = 0; x < argb->w; ++x)
            image.Coverage[size_t(y) * size_t(image.Width) + size_t(x)] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

TTextSize Measure(const std::string& utf8, int pixelSize, TFontStyle style) {
    std::lock_guard<std::mutex> hold(FontLock());
    TTF_Font* font = Font(pixelSize, style);
    TTextSize size;
    size.Height = TTF_FontHeight(font);
    if (utf8.empty())
        return size;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0)
        throw ERuntimeError(std::string("Text cannot be measured: ") + TTF_GetError());
    size.Width = w;
    size.Height = h;
    return size;
}

void Draw(TPicture& target, int x, int y, const std::string& utf8, int pixelSize, TFontStyle style,
          TRGB colour) {
    if (utf8.empty())
        return;
    TTextImage image = Render(utf8, pixelSize, style);
    ForEachCovered(image, x, y, target.Width, target.Height, [&](int tx, int ty, uint8_t a) {
        target.At(tx, ty) = Blend(target.At(tx, ty), colour, a);
    });
}

void Draw(TSurface& target, int x, int y, const std::string& utf8, int pixelSize, TFontStyle style,
          TRGB colour) {
    if (utf8.empty())
        return;
    TTextImage image = Render(utf8, pixelSize, style);
    ForEachCovered(image, x, y, target.Width, target.Height, [&](int tx, int ty, uint8_t a) {
        uint16_t& p = target.Pixels[size_t(ty) * size_t(target.Width) + size_t(tx)];
        p = To565(Blend(From565(p), colour, a));
    });
    auto end = [](int from, int size) {
        return int(std::min<int64_t>(int64_t(from) + size, INT32_MAX));
    };
    target.Damage(x, y, end(x, image.Width), end(y, image.Height));
}

int PrefixWidth(const std::string& utf8, size_t bytes, int pixelSize, TFontStyle style) {
    if (bytes > utf8.size())
        bytes = utf8.size();
    // Never cut a character in two: step back to the start of the one at the cut.
    while (bytes > 0 && bytes < utf8.size() && (uint8_t(utf8[bytes]) & 0xC0) == 0x80)
        --bytes;
    return Measure(utf8.substr(0, bytes), pixelSize, style).Width;
}

} // namespace Text
