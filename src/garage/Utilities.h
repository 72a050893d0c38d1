#pragma once

#include <string>
#include <string_view>

namespace crumple::garage {

/// The wallet's integrity tag: its key in the saved data, its salt and its digest.
struct Utilities {
    /// Saved-data key of the tag: 10 letters and digits, a setting of the build.
    static const char* const moneyVerifyField;
    /// Appended to the text before hashing: 10 letters and digits, a setting of the build.
    /// Never shown or logged.
    static const char* const randomString;

    /// Salted MD5 of the text (UTF-8), as 32 lowercase hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);
};

}  // namespace crumple::garage
