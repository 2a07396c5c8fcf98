#include "visible_text.h"

#include <cstdint>
#include <cstdio>

namespace quorvel {

namespace {

// Length of the valid UTF-8 sequence starting at s[i] and its code point,
// or 0 when the bytes there are not valid UTF-8 (overlong forms, surrogates
// and values beyond U+10FFFF included).
std::size_t DecodeOne(std::string_view s, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(s[j]); };
    const unsigned char b0 = byte(i);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t j = 1; j < len; ++j) {
        if ((byte(i + j) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + j) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool HidesItself(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ||         // C0, DEL, C1
           cp == 0x061C || cp == 0x200E || cp == 0x200F ||    // bidi marks
           (cp >= 0x202A && cp <= 0x202E) ||                  // embeddings, overrides
           (cp >= 0x2066 && cp <= 0x2069) ||                  // isolates
           (cp >= 0x200B && cp <= 0x200D) || cp == 0xFEFF ||  // zero width
           cp == 0x2028 || cp == 0x2029;                      // line, paragraph separators
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char escape[16];
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeOne(utf8, i, cp);
        if (len == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(utf8[i]));
            out += escape;
            ++i;
            continue;
        }
        if (!HidesItself(cp)) {
            out.append(utf8.substr(i, len));
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
            out += escape;
        }
        i += len;
    }
    return out;
}

}  // namespace quorvel
