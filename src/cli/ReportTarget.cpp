#include "cli/ReportTarget.h"

#include <stdexcept>
#include <vector>

#include "platform/core/ReplaceFile.h"

namespace crumple::cli {

namespace {

namespace fs = std::filesystem;

/// The names `file` goes by: its folder's real path with its own name (what a rename into place
/// replaces, whether or not the file is there yet) and, when it is a link, where the link leads.
std::vector<fs::path> RealNames(const fs::path& file) {
    std::error_code error;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::vector<fs::path> names;
    fs::path real = fs::weakly_canonical(folder, error);
    names.push_back((error ? folder : real) / file.filename());
    real = fs::weakly_canonical(file, error);
    if (!error)
        names.push_back(real);
    return names;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;  // hard links and bind mounts too
    for (const fs::path& nameA : RealNames(a)) {
        for (const fs::path& nameB : RealNames(b)) {
            if (nameA == nameB)
                return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> ReportTargetProblem(const fs::path& report, const fs::path& storeFile) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path storePart = storeFile.string() + suffix;
        if (SameFile(report, storePart)) {
            return "--report " + report.string() + " is the saved data (" + storePart.string() +
                   "): the report would replace it; choose another file";
        }
    }
    std::error_code error;
    if (fs::is_directory(report, error))
        return "--report " + report.string() + " is a folder; name a file in it";
    try {
        platform::CheckReplaceable(report);
    } catch (const std::runtime_error& e) {
        return std::string("cannot write the report to ") + e.what();
    }
    return std::nullopt;
}

}  // namespace crumple::cli
