#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crumple::platform {
class Log;
class PrefsStore;
}  // namespace crumple::platform

namespace crumple::garage {

/// The two stored forms of flags: a single flag is the int 1 (true) or 0; a flag array is the
/// Base64 text of the type code 2, the count as a little-endian 32-bit int, and the flags
/// packed eight to a byte, least significant bit first.
struct PrefsFlags {
    static constexpr std::uint8_t FlagArrayType = 2;
    /// More flags than any palette or car list will ever hold: a stored count beyond it is
    /// damage, and must not make the game allocate for it.
    static constexpr int MaxFlagCount = 4096;

    /// True only when the stored int is 1; the default when the key is absent.
    static bool GetFlag(const platform::PrefsStore& prefs, const std::string& key,
                        bool defaultValue);
    static void SetFlag(platform::PrefsStore& prefs, const std::string& key, bool value);

    static std::string EncodeFlagArray(const std::vector<bool>& flags);

    /// Stores the encoded flags; false when the store refused.
    static bool SetFlagArray(platform::PrefsStore& prefs, const std::string& key,
                             const std::vector<bool>& boolArray);
    /// `defaultSize` flags of `defaultValue` when the key is absent; otherwise the stored flags.
    /// A value that cannot be read (not Base64, shorter than its header, another type code, a
    /// negative or absurd count) logs an error naming the key and gives an empty array.
    static std::vector<bool> GetFlagArray(const platform::PrefsStore& prefs, platform::Log& log,
                                          const std::string& key, bool defaultValue,
                                          int defaultSize);
};

}  // namespace crumple::garage
