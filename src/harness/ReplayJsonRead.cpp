// Reading JSON back, and finding the first field where two dump lines differ.
#include "harness/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

TJsonValue::TJsonValue() = default;
TJsonValue::TJsonValue(const TJsonValue&) = default;
TJsonValue::TJsonValue(TJsonValue&&) noexcept = default;
TJsonValue& TJsonValue::operator=(const TJsonValue&) = default;
TJsonValue& TJsonValue::operator=(TJsonValue&&) noexcept = default;
TJsonValue::~TJsonValue() = default;

const TJsonValue* TJsonValue::Member(const std::string& key) const {
    for (const auto& member : Members)
        if (member.first == key)
            return &member.second;
    return nullptr;
}

namespace {

class TJsonReader {
public:
    explicit TJsonReader(const std::string& text) : FText(text) {}

    TJsonValue Document() {
        TJsonValue value = Value();
        Blanks();
        if (FPos != FText.size())
            Fail("text after the value");
        return value;
    }

private:
    const std::string& FText;
    size_t FPos = 0;

    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("bad JSON at character " + std::to_string(FPos + 1) + ": " + what);
    }
    void Blanks() {
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' ||
                                       FText[FPos] == '\n' || FText[FPos] == '\r'))
            ++FPos;
    }
    bool Take(char c) {
        Blanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c))
            Fail(std::string("expected '") + c + "'");
    }
    bool Word(const char* word) {
        size_t n = std::strlen(word);
        if (FText.compare(FPos, n, word) == 0) {
            FPos += n;
            return true;
        }
        return false;
    }
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x100) { // our own dumps: single bytes
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xc0 | (code >> 6));
            out += char(0x80 | (code & 0x3f));
        } else {
            out += char(0xe0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        }
    }
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (FPos >= FText.size())
                Fail("unterminated string");
            char c = FText[FPos++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (FPos >= FText.size())
                Fail("unterminated string");
            char e = FText[FPos++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (FPos + 4 > FText.size())
                    Fail("short \\u escape");
                unsigned code = 0;
                auto [end, ec] =
                    std::from_chars(FText.data() + FPos, FText.data() + FPos + 4, code, 16);
                if (ec != std::errc() || end != FText.data() + FPos + 4)
                    Fail("bad \\u escape");
                FPos += 4;
                AppendUtf8(out, code);
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }
    TJsonValue Value() {
        Blanks();
        TJsonValue value;
        if (FPos >= FText.size())
            Fail("missing value");
        char c = FText[FPos];
        if (c == '{') {
            ++FPos;
            value.Kind = TJsonValue::Object;
            if (Take('}'))
                return value;
            do {
                Blanks();
                std::string key = String();
                Expect(':');
                value.Members.emplace_back(std::move(key), Value());
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++FPos;
            value.Kind = TJsonValue::Array;
            if (Take(']'))
                return value;
            do
                value.Items.push_back(Value());
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.Kind = TJsonValue::String;
            value.Text = String();
        } else if (Word("true")) {
            value.Kind = TJsonValue::Bool;
            value.Flag = true;
        } else if (Word("false")) {
            value.Kind = TJsonValue::Bool;
        } else if (Word("null")) {
            value.Kind = TJsonValue::Null;
        } else {
            size_t start = FPos;
            while (FPos < FText.size() && (std::strchr("+-.eE", FText[FPos]) ||
                                           (FText[FPos] >= '0' && FText[FPos] <= '9')))
                ++FPos;
            value.Kind = TJsonValue::Number;
            value.Text = FText.substr(start, FPos - start);
            auto [end, ec] = std::from_chars(FText.data() + start, FText.data() + FPos, value.Real);
            if (value.Text.empty() || ec != std::errc() || end != FText.data() + FPos)
                Fail("bad number");
        }
        return value;
    }
};

std::string Show(const TJsonValue& value) {
    switch (value.Kind) {
    case TJsonValue::Null:
        return "null";
    case TJsonValue::Bool:
        return value.Flag ? "true" : "false";
    case TJsonValue::Number:
        return value.Text;
    case TJsonValue::String: {
        std::string out;
        AppendJsonString(out, value.Text);
        return out.size() > 200 ? out.substr(0, 200) + "..." : out;
    }
    case TJsonValue::Array:
        return "an array of " + std::to_string(value.Items.size());
    case TJsonValue::Object:
        return "an object of " + std::to_string(value.Members.size());
    }
    return "";
}

// The names of the places in a sprite's array.
const char* const SpriteColumns[] = {"class",      "X",          "Y",           "Z",
                                     "Width",      "Height",     "image",       "FramePos",
                                     "FrameCount", "FrameSpeed", "FrameLooped", "PixelTest",
                                     "Collidable", "Dead",       "extra",       "draw"};

// The first difference below a value, with the path that leads to it.
bool Differ(const TJsonValue& a, const TJsonValue& b, const std::string& path, std::string& out) {
    if (a.Kind != b.Kind) {
        out = path + ": expected " + Show(a) + ", got " + Show(b);
        return true;
    }
    switch (a.Kind) {
    case TJsonValue::Null:
        return false;
    case TJsonValue::Bool:
    case TJsonValue::String:
        if (a.Flag != b.Flag || a.Text != b.Text) {
            out = path + ": expected " + Show(a) + ", got " + Show(b);
            return true;
        }
        return false;
    case TJsonValue::Number:
        if (std::fabs(a.Real - b.Real) > 1e-6) {
            out = path + ": expected " + Show(a) + ", got " + Show(b);
            return true;
        }
        return false;
    case TJsonValue::Array: {
        bool sprites = path == "s";
        size_t n = std::min(a.Items.size(), b.Items.size());
        for (size_t i = 0; i < n; ++i) {
            std::string item = path + "[" + std::to_string(i) + "]";
            const TJsonValue& x = a.Items[i];
            if (sprites) {
                // A sprite: name its class and the property.
                if (!x.Items.empty() && x.Items[0].Kind == TJsonValue::String)
                    item += " (" + x.Items[0].Text + ")";
                const TJsonValue& y = b.Items[i];
                if (x.Kind == TJsonValue::Array && y.Kind == TJsonValue::Array &&
                    x.Items.size() == y.Items.size()) {
                    for (size_t k = 0; k < x.Items.size(); ++k) {
                        std::string column = k < std::size(SpriteColumns)
                                                 ? SpriteColumns[k]
                                                 : "[" + std::to_string(k) + "]";
                        if (Differ(x.Items[k], y.Items[k], item + " " + column, out))
                            return true;
                    }
                    continue;
                }
            }
            if (Differ(x, b.Items[i], item, out))
                return true;
        }
        if (a.Items.size() != b.Items.size()) {
            out = path + ": expected " + std::to_string(a.Items.size()) + " items, got " +
                  std::to_string(b.Items.size());
            if (sprites && a.Items.size() > n && !a.Items[n].Items.empty())
                out += " (the first one missing is a " + Show(a.Items[n].Items[0]) + ")";
            if (sprites && b.Items.size() > n && !b.Items[n].Items.empty())
                out += " (the first one more is a " + Show(b.Items[n].Items[0]) + ")";
            return true;
        }
        return false;
    }
    case TJsonValue::Object: {
        size_t n = std::min(a.Members.size(), b.Members.size());
        for (size_t i = 0; i < n; ++i) {
            const std::string& key = a.Members[i].first;
            std::string member = path.empty() ? key : path + "." + key;
            if (key != b.Members[i].first) {
                out = (path.empty() ? std::string("the line") : path) + ": expected key \"" + key +
                      "\", got \"" + b.Members[i].first + "\"";
                return true;
            }
            if (Differ(a.Members[i].second, b.Members[i].second, member, out))
                return true;
        }
        if (a.Members.size() != b.Members.size()) {
            out = (path.empty() ? std::string("the line") : path) + ": expected " +
                  std::to_string(a.Members.size()) + " keys, got " +
                  std::to_string(b.Members.size());
            return true;
        }
        return false;
    }
    }
    return false;
}

} // namespace

TJsonValue ParseJson(const std::string& text) {
    return TJsonReader(text).Document();
}

std::string DumpLineDifference(const std::string& expected, const std::string& actual) {
    TJsonValue a, b;
    try {
        a = ParseJson(expected);
    } catch (const std::exception& e) {
        return std::string("the expected line is no JSON (") + e.what() + ")";
    }
    try {
        b = ParseJson(actual);
    } catch (const std::exception& e) {
        return std::string("the line is no JSON (") + e.what() + ")";
    }
    std::string out;
    Differ(a, b, "", out);
    return out;
}
