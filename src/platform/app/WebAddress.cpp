/*
 * Vets addresses before they go to a browser and escapes text for a query value. Both walk the
 * bytes as unsigned values, since the character class functions take no negative ones.
 */
#include "platform/app/WebAddress.h"

#include <cctype>

namespace crumple::platform {

namespace {

bool StartsWithScheme(std::string_view address, std::string_view scheme) {
    // Rejects an address that is the scheme alone, and keeps the index below in bounds.
    if (address.size() <= scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // Only the address is lowered, so the scheme must be passed in lower case.
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    if (!StartsWithScheme(address, "http://") && !StartsWithScheme(address, "https://"))
        return false;
    for (char c : address) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

std::string PercentEncoded(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            // High four bits first, then the low four: a space, 0x20, becomes %20.
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 15];
        }
    }
    return encoded;
}

}  // namespace crumple::platform
