#include "platform/app/replay/AssetsFingerprint.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/crypto/Md5.h"

namespace crumple::platform {

std::string AssetsFingerprint(const std::filesystem::path& assetRoot) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetRoot)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(assetRoot));
    }
    std::sort(files.begin(), files.end());
    // The digest of each file's name and digest: one file's bytes are never held with another's.
    std::string digests;
    for (const auto& file : files) {
        std::ifstream in(assetRoot / file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        digests += file.generic_string() + '\0' + ToLowerHex(Md5Digest(bytes.str())) + '\n';
    }
    return ToLowerHex(Md5Digest(digests));
}

}  // namespace crumple::platform
