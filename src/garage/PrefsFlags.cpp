/*
 * Converts flags to and from their stored forms. Single flags go straight to an int, while an
 * array is packed into a five-byte header plus bits and written as text. GetFlagArray undoes
 * EncodeFlagArray step by step and checks the header before it trusts the count for an allocation,
 * so a change to the layout must be made in both.
 */
#include "garage/PrefsFlags.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/prefs/PrefsError.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::garage {

namespace {

constexpr std::size_t HeaderSize = 5;

std::string CorruptLine(const std::string& key) {
    return "Corrupt preference file for " + key;
}

}  // namespace

bool PrefsFlags::GetFlag(const platform::PrefsStore& prefs, const std::string& key,
                         bool defaultValue) {
    if (!prefs.HasKey(key))
        return defaultValue;
    return prefs.GetInt(key, 0) == 1;
}

void PrefsFlags::SetFlag(platform::PrefsStore& prefs, const std::string& key, bool value) {
    prefs.SetInt(key, value ? 1 : 0);
}

std::string PrefsFlags::EncodeFlagArray(const std::vector<bool>& flags) {
    auto count = static_cast<std::uint32_t>(flags.size());
    // Rounds up to whole bytes: 9 flags take (9 + 7) / 8 = 2 bytes, 7 with the header, and an
    // empty array is the header alone. The zero fill lets the loop below set just the true flags.
    std::vector<std::uint8_t> bytes(HeaderSize + (flags.size() + 7) / 8, 0);
    bytes[0] = FlagArrayType;
    for (int i = 0; i < 4; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>(count >> (8 * i));
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // Flag 10, for example, lands in byte 5 + 1 at bit 2.
        if (flags[i])
            bytes[HeaderSize + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    }
    return platform::Base64Encode(bytes);
}

bool PrefsFlags::SetFlagArray(platform::PrefsStore& prefs, const std::string& key,
                              const std::vector<bool>& boolArray) {
    // Only a PrefsError becomes false; other exceptions pass on to the caller.
    try {
        prefs.SetString(key, EncodeFlagArray(boolArray));
    } catch (const platform::PrefsError&) {
        return false;
    }
    return true;
}

std::vector<bool> PrefsFlags::GetFlagArray(const platform::PrefsStore& prefs, platform::Log& log,
                                           const std::string& key, bool defaultValue,
                                           int defaultSize) {
    // A negative size cast to size_t would become a huge length, hence the floor of 0.
    if (!prefs.HasKey(key))
        return std::vector<bool>(static_cast<std::size_t>(std::max(defaultSize, 0)), defaultValue);
    auto bytes = platform::Base64Decode(prefs.GetString(key));
    if (!bytes || bytes->size() < HeaderSize) {
        log.Error(CorruptLine(key));
        return {};
    }
    const std::vector<std::uint8_t>& b = *bytes;
    if (b[0] != FlagArrayType) {
        log.Error(key + " is not a boolean array");
        return {};
    }
    std::uint32_t raw = 0;
    // Widened before the shift, because a byte promoted to int could reach the sign bit when
    // shifted by 24.
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<std::uint32_t>(b[1 + i]) << (8 * i);
    auto count = static_cast<std::int32_t>(raw);
    if (count < 0 || count > MaxFlagCount) {
        log.Error(CorruptLine(key));
        return {};
    }
    std::vector<bool> flags(static_cast<std::size_t>(count), false);
    // The header may promise more flags than the bytes hold. A count of 20 with one data byte
    // reads 8 flags and leaves the other 12 false.
    std::size_t stored = (b.size() - HeaderSize) * 8;
    for (std::size_t i = 0; i < std::min(flags.size(), stored); ++i)
        flags[i] = (b[HeaderSize + i / 8] >> (i % 8)) & 1u;
    return flags;
}

}  // namespace crumple::garage
