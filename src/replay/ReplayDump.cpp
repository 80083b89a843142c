// The state dump: one JSON line of fields, sprites, references, sounds, boxes and files.
#include "replay/Replay.h"

#include "engine/Errors.h"
#include "engine/Random.h"
#include "options/Options.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"
#include "sprites/Bomb.h"
#include "sprites/Bonus.h"
#include "sprites/Boss.h"
#include "sprites/Guns.h"
#include "sprites/Laser.h"
#include "sprites/Player.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

void AppendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

void AppendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// Overloads so the field table below can name each field once.
void AppendValue(std::string& out, bool value) {
    AppendBool(out, value);
}
void AppendValue(std::string& out, int16_t value) {
    AppendJsonInt(out, value);
}
void AppendValue(std::string& out, int32_t value) {
    AppendJsonInt(out, value);
}
void AppendValue(std::string& out, double value) {
    AppendJsonReal(out, value);
}
void AppendValue(std::string& out, long double value) {
    AppendJsonReal(out, double(value));
}
void AppendValue(std::string& out, const char* text) {
    AppendJsonString(out, text);
}

// Values one after another, a comma between each.
template <class... T> void AppendList(std::string& out, const T&... values) {
    bool first = true;
    ((out += first ? "" : ",", first = false, AppendValue(out, values)), ...);
}

// The game fields of the dump, in the dump's order.
struct TFieldEntry {
    const char* Name;
    void (*Append)(std::string& out, const TGameForm& game);
};

#define BOUNCERO_FIELD(name)                                                                       \
    TFieldEntry {                                                                                  \
#name, [](std::string & out, const TGameForm& game) { AppendValue(out, game.name); }       \
    }

const TFieldEntry GameFields[] = {
    BOUNCERO_FIELD(BallInPlay),
    BOUNCERO_FIELD(PlayerReady),
    BOUNCERO_FIELD(BossAlive),
    BOUNCERO_FIELD(SoundOn),
    BOUNCERO_FIELD(Playing),
    BOUNCERO_FIELD(GameOverShown),
    BOUNCERO_FIELD(LogoLeaving),
    BOUNCERO_FIELD(HelpShown),
    BOUNCERO_FIELD(SlowSpeed),
    BOUNCERO_FIELD(FastSpeed),
    BOUNCERO_FIELD(MaxResult),
    BOUNCERO_FIELD(Score),
    BOUNCERO_FIELD(DropKind),
    BOUNCERO_FIELD(BrokenCount),
    BOUNCERO_FIELD(BlockCount),
    BOUNCERO_FIELD(GameSpeed),
    BOUNCERO_FIELD(PaddleMode),
    BOUNCERO_FIELD(GunEnergy),
    BOUNCERO_FIELD(LifeEnergy),
    BOUNCERO_FIELD(Lives),
    BOUNCERO_FIELD(GunType),
    BOUNCERO_FIELD(ServeY),
    BOUNCERO_FIELD(BallMode),
    BOUNCERO_FIELD(BallCount),
    BOUNCERO_FIELD(BombX),
    BOUNCERO_FIELD(BombY),
    BOUNCERO_FIELD(DropX),
    BOUNCERO_FIELD(DropY),
    BOUNCERO_FIELD(Level),
    BOUNCERO_FIELD(StartLevel),
    BOUNCERO_FIELD(EndLevel),
    {"TimerEnabled",
     [](std::string& out, const TGameForm& game) { AppendBool(out, game.DXTimer.Enabled()); }},
    {"Random", [](std::string& out, const TGameForm&) { AppendJsonInt(out, RandSeed); }},
};

#undef BOUNCERO_FIELD

// The fields of a sprite class of its own, written as the sprite's "extra" object.
struct TExtraEntry {
    const char* ClassName;
    void (*Append)(std::string& out, const TSprite& sprite);
};

template <class T> const T& As(const TSprite& sprite) {
    return static_cast<const T&>(sprite);
}

#define BOUNCERO_EXTRA(name) "\"" #name "\":"

const TExtraEntry SpriteExtras[] = {
    {"TBall",
     [](std::string& out, const TSprite& s) {
         const TBall& ball = As<TBall>(s);
         out += BOUNCERO_EXTRA(DX);
         AppendValue(out, ball.DX);
         out += "," BOUNCERO_EXTRA(DY);
         AppendValue(out, ball.DY);
         out += "," BOUNCERO_EXTRA(HoldOffset);
         AppendValue(out, ball.HoldOffset);
     }},
    {"TBlock",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TBlock>(s).Kind);
         out += "," BOUNCERO_EXTRA(Hits);
         AppendValue(out, As<TBlock>(s).Hits);
     }},
    {"TPlayer",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(FireClock);
         AppendValue(out, As<TPlayer>(s).FireClock);
         out += "," BOUNCERO_EXTRA(LastShot);
         AppendValue(out, As<TPlayer>(s).LastShot);
     }},
    {"TLaser",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(DY);
         AppendValue(out, As<TLaser>(s).DY);
     }},
    {"TGuns",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TGuns>(s).Kind);
     }},
    {"TBomb",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TBomb>(s).Kind);
     }},
    {"TBonus",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TBonus>(s).Kind);
     }},
    {"TBoss",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Hits);
         AppendValue(out, As<TBoss>(s).Hits);
     }},
};

#undef BOUNCERO_EXTRA

// The settings and record files the dump watches, relative to the game's folder.
const char* const WatchedFiles[] = {"System/BallSpeed/Speed.txt", "System/Levels/Levels.txt",
                                    "System/Result/MaxResult.txt"};

// The picture and animation of a sprite that shows one, nulls for another.
void AppendImage(std::string& out, const TImageSprite* image) {
    if (image && image->Image)
        AppendJsonString(out, image->Image->Name);
    else
        out += "null";
    out += ',';
    if (image)
        AppendList(out, double(image->FramePos), image->FrameCount, image->FrameSpeed,
                   image->FrameLooped, image->PixelTest);
    else
        out += "null,null,null,null,null";
}

void AppendExtra(std::string& out, const TSprite& s) {
    out += '{';
    for (const TExtraEntry& extra : SpriteExtras)
        if (std::strcmp(extra.ClassName, s.ClassName()) == 0) {
            extra.Append(out, s);
            break;
        }
    out += '}';
}

// One sprite's entry in "s", drawn its place in the draw list (-1 for none).
void AppendSprite(std::string& out, const TSprite& s, int drawn) {
    out += '[';
    AppendList(out, s.ClassName(), s.X, s.Y, s.Z(), s.Width, s.Height);
    out += ',';
    AppendImage(out, dynamic_cast<const TImageSprite*>(&s));
    out += ',';
    AppendList(out, s.Collidable, s.Dead());
    out += ',';
    AppendExtra(out, s);
    out += ',';
    AppendJsonInt(out, drawn);
    out += ']';
}

void AppendStrings(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            out += ',';
        AppendJsonString(out, texts[i]);
    }
    out += ']';
}

} // namespace

// The dump

TReplayDump::TReplayDump(TDumpSource& source) : FSource(source) {
    Restamp();
}

void TReplayDump::Restamp() {
    FStamps.clear();
    for (size_t i = 0; i < std::size(WatchedFiles); ++i)
        FStamps.push_back(Stamp(i));
}

TReplayDump::TFileStamp TReplayDump::Stamp(size_t file) {
    TFileStamp stamp;
    // Only a file counts: a folder or a pipe in its place holds nothing the game wrote.
    const TFileSystem::TFileInfo info = FFiles.Look(FSource.RealPath(WatchedFiles[file]));
    if (info.File) {
        stamp.Exists = true;
        stamp.Inode = info.Inode;
        stamp.Modified = info.Modified;
        stamp.Changed = info.Changed;
        stamp.Size = info.Size;
    }
    return stamp;
}

std::string TReplayDump::WrittenText(size_t file) {
    try {
        const std::vector<uint8_t> bytes = FFiles.ReadFile(FSource.RealPath(WatchedFiles[file]));
        return std::string(bytes.begin(), bytes.end());
    } catch (const ERuntimeError&) {
        return std::string();
    }
}

void TReplayDump::AppendFields(std::string& out) {
    const TGameForm& game = FSource.Game();
    out += '{';
    bool first = true;
    for (const TFieldEntry& field : GameFields) {
        if (!first)
            out += ',';
        first = false;
        AppendKey(out, field.Name);
        field.Append(out, game);
    }
    out += '}';
}

int TReplayDump::ListSprites() {
    const TSpriteEngine& engine = FSource.Game().DXSpriteEngine;
    FListed.clear();
    int borders = 0;
    for (int i = 0; i < engine.Count(); ++i) {
        const TSprite* sprite = engine.Items(i);
        if (std::strcmp(sprite->ClassName(), "TBorder") == 0)
            ++borders;
        else
            FListed.push_back(sprite);
    }
    return borders;
}

void TReplayDump::PlaceListed() {
    FByAddress.clear();
    for (size_t i = 0; i < FListed.size(); ++i)
        FByAddress.emplace_back(FListed[i], int(i));
    std::sort(FByAddress.begin(), FByAddress.end());
    const TSpriteEngine& engine = FSource.Game().DXSpriteEngine;
    FDrawn.assign(FListed.size(), -1);
    for (int i = 0; i < engine.DrawCount(); ++i) {
        int place = PlaceOf(engine.DrawItems(i));
        if (place >= 0)
            FDrawn[size_t(place)] = i;
    }
}

int TReplayDump::PlaceOf(const TSprite* sprite) const {
    auto found = std::lower_bound(FByAddress.begin(), FByAddress.end(), std::make_pair(sprite, -1));
    return found != FByAddress.end() && found->first == sprite ? found->second : -1;
}

void TReplayDump::AppendSprites(std::string& out) {
    const int borders = ListSprites();
    PlaceListed();
    out += '[';
    for (size_t i = 0; i < FListed.size(); ++i) {
        if (i)
            out += ',';
        AppendSprite(out, *FListed[i], FDrawn[i]);
    }
    out += "],\"nborder\":";
    AppendJsonInt(out, borders);
    AppendRefs(out);
}

void TReplayDump::AppendRef(std::string& out, const TSprite* sprite) const {
    int place = sprite ? PlaceOf(sprite) : -1;
    if (place < 0)
        out += "null";
    else
        AppendJsonInt(out, place);
}

void TReplayDump::AppendRefs(std::string& out) {
    const TGameForm& game = FSource.Game();
    out += ",\"refs\":{\"Player\":";
    AppendRef(out, game.Player.Get());
    out += ",\"Ball1\":";
    AppendRef(out, game.Balls[1].Get());
    out += ",\"Blocks\":[";
    for (int slot = 1; slot <= game.BlockCount && slot <= 100; ++slot) {
        if (slot > 1)
            out += ',';
        AppendRef(out, game.Blocks[size_t(slot)].Get());
    }
    out += "]}";
}

void TReplayDump::AppendDialog(std::string& out) {
    TControlForm* dialog = FSource.Dialog();
    if (!dialog || !dialog->IsOpen()) {
        out += "null";
        return;
    }
    out += '{';
    bool first = true;
    for (const std::string& edit : DialogEditNames()) {
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, edit);
        out += ':';
        AppendJsonString(out, dialog->EditText(edit));
    }
    out += '}';
}

void TReplayDump::AppendFiles(std::string& out) {
    out += '{';
    bool first = true;
    for (size_t i = 0; i < FStamps.size(); ++i) {
        TFileStamp now = Stamp(i);
        const TFileStamp& before = FStamps[i];
        bool written = now.Exists && (!before.Exists || now.Inode != before.Inode ||
                                      now.Modified != before.Modified ||
                                      now.Changed != before.Changed || now.Size != before.Size);
        FStamps[i] = now;
        if (!written)
            continue;
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, WatchedFiles[i]);
        out += ':';
        AppendJsonString(out, WrittenText(i));
    }
    out += '}';
}

std::string TReplayDump::State() {
    std::string out = "{\"f\":";
    AppendFields(out);
    out += ",\"s\":";
    AppendSprites(out);
    out += ",\"dialog\":";
    AppendDialog(out);
    out += '}';
    return out;
}

std::string TReplayDump::Line(int n, const std::string& cmd, int ran) {
    std::string out;
    out.reserve(16384);
    out += "{\"n\":";
    AppendJsonInt(out, n);
    out += ",\"cmd\":";
    AppendJsonString(out, cmd);
    if (ran >= 0) {
        out += ",\"ran\":";
        AppendBool(out, ran != 0);
    }
    out += ",\"f\":";
    AppendFields(out);
    out += ",\"s\":";
    AppendSprites(out);
    out += ",\"snd\":";
    AppendStrings(out, FSource.TakeSounds());
    out += ",\"err\":";
    AppendStrings(out, FSource.TakeBoxes());
    out += ",\"dialog\":";
    AppendDialog(out);
    out += ",\"files\":";
    AppendFiles(out);
    out += '}';
    return out;
}
