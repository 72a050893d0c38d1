#include "platform/core/Printable.h"

#include <cstdint>

namespace crumple::platform {

namespace {

// Code points that print nothing yet change how the text around them reads: zero-width
// characters, direction marks and overrides, line and paragraph separators, the byte-order mark.
bool Hides(std::uint32_t codePoint) {
    return (codePoint >= 0x80 && codePoint <= 0x9f) ||
           (codePoint >= 0x200b && codePoint <= 0x200f) ||
           (codePoint >= 0x2028 && codePoint <= 0x202e) ||
           (codePoint >= 0x2060 && codePoint <= 0x2069) || codePoint == 0xfeff;
}

// The length of the well-formed UTF-8 sequence of two or more bytes at the start of `text`
// and its code point, or 0 when there is none.
std::size_t DecodeSequence(std::string_view text, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t smallest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        smallest = 0x80;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        smallest = 0x800;
        codePoint = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        smallest = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3fu);
    }
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    if (codePoint < smallest || codePoint > 0x10ffff || surrogate) {
        return 0;
    }
    return length;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        out += "\\x";
        out += Digits[value >> 4];
        out += Digits[value & 0x0f];
    }
}

}  // namespace

std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        std::size_t length = 1;
        bool keep = lead >= 0x20 && lead < 0x7f;
        if (lead >= 0x80) {
            std::uint32_t codePoint = 0;
            const std::size_t decoded = DecodeSequence(bytes, codePoint);
            if (decoded != 0) {
                length = decoded;
                keep = !Hides(codePoint);
            }
        }
        if (keep) {
            out.append(bytes.substr(0, length));
        } else {
            AppendEscaped(out, bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return out;
}

}  // namespace crumple::platform
