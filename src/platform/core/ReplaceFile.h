#pragma once

#include <filesystem>
#include <string_view>

namespace crumple::platform {

/// Writes `content` to a new file beside `file`, makes it durable and renames it over `file`, so
/// that a crash or a full disk leaves the old file or the whole new one, never a part. Throws
/// std::runtime_error naming the file and the cause; the new file is removed then.
void ReplaceFile(const std::filesystem::path& file, std::string_view content);

/// Makes and removes the new file ReplaceFile would make beside `file`, so that a folder that
/// cannot take it is found before the work that makes its content. Throws as ReplaceFile does.
void CheckReplaceable(const std::filesystem::path& file);

}  // namespace crumple::platform
