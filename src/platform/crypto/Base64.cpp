#include "platform/crypto/Base64.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

#include "platform/crypto/Base64Blocks.h"

namespace crumple::platform {

namespace {

// The block coders take int lengths; these chunk sizes stay far below INT_MAX and keep whole
// groups (3 bytes in, 4 letters out) together, so the chunks join without seams.
constexpr std::size_t EncodeChunkBytes = std::size_t{3} << 20;
constexpr std::size_t DecodeChunkLetters = std::size_t{4} << 20;

constexpr std::uint8_t NotInAlphabet = 0xff;

constexpr std::array<std::uint8_t, 256> MakeLetterValues() {
    std::array<std::uint8_t, 256> values{};
    values.fill(NotInAlphabet);
    constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < Alphabet.size(); ++i) {
        values[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return values;
}

constexpr std::array<std::uint8_t, 256> LetterValues = MakeLetterValues();

std::uint8_t ValueOf(char letter) {
    return LetterValues[static_cast<unsigned char>(letter)];
}

// A block decoder may skip whitespace and ignore padding rules, so the text is checked here
// before it sees it. Returns the number of '=' at the end, or nullopt when not canonical.
std::optional<std::size_t> CanonicalPadding(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    const std::size_t letters = text.size() - padding;
    for (std::size_t i = 0; i < letters; ++i) {
        if (ValueOf(text[i]) == NotInAlphabet) {
            return std::nullopt;
        }
    }
    // One '=' leaves 2 unused bits in the letter before it, two leave 4; they must be zero,
    // or two different texts would decode to the same bytes.
    if (padding > 0) {
        const std::uint8_t unusedBits = padding == 1 ? 0x03 : 0x0f;
        if ((ValueOf(text[letters - 1]) & unusedBits) != 0) {
            return std::nullopt;
        }
    }
    return padding;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    std::size_t written = 0;
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t count = std::min(EncodeChunkBytes, bytes.size() - done);
        // Each call also writes a NUL after its letters: the next chunk overwrites it, and the
        // last one lands on the string's own terminator.
        const int length =
            EncodeBase64Block(reinterpret_cast<unsigned char*>(text.data() + written),
                              bytes.data() + done, static_cast<int>(count));
        if (length < 0) {
            throw std::runtime_error("Base64 encoding failed in the crypto library");
        }
        written += static_cast<std::size_t>(length);
        done += count;
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    const std::optional<std::size_t> padding = CanonicalPadding(text);
    if (!padding) {
        return std::nullopt;
    }
    // The block decoder counts padding as zero bytes; the true length drops one byte per '='.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t done = 0; done < text.size();) {
        const std::size_t count = std::min(DecodeChunkLetters, text.size() - done);
        const int length = DecodeBase64Block(
            bytes.data() + written, reinterpret_cast<const unsigned char*>(text.data() + done),
            static_cast<int>(count));
        if (length < 0 || static_cast<std::size_t>(length) != count / 4 * 3) {
            return std::nullopt;
        }
        written += static_cast<std::size_t>(length);
        done += count;
    }
    bytes.resize(bytes.size() - *padding);
    return bytes;
}

}  // namespace crumple::platform
