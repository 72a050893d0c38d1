#include "garage/Utilities.h"

#include "platform/crypto/Md5.h"

namespace crumple::garage {

std::string Utilities::Md5Sum(std::string_view strToEncrypt) {
    std::string salted(strToEncrypt);
    salted += randomString;
    // A 16-byte digest is always 32 hex digits; the left padding to 32 never adds anything.
    return platform::ToLowerHex(platform::Md5Digest(salted));
}

}  // namespace crumple::garage
