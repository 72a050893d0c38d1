#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace crumple::cli {

/// Why `report` cannot take the report of `crumple sim`, or nothing: it is the saved data
/// `storeFile` or one of its `-wal` and `-shm` files (by any name: links and `..` are followed),
/// a folder, or in a folder where the report cannot be written. Asked before any match is
/// played, so that a batch is never played for a report that cannot be kept, and never replaces
/// the saved data with a report.
std::optional<std::string> ReportTargetProblem(const std::filesystem::path& report,
                                               const std::filesystem::path& storeFile);

}  // namespace crumple::cli
