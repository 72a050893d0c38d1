#pragma once

#include <string>

namespace crumple::cli {

/// What is wrong with `text` as the value of a --seed: empty for a whole number from 0 to the
/// largest 64-bit one. A minus sign is refused rather than wrapped round to a huge seed.
std::string SeedNumberProblem(const std::string& text);

}  // namespace crumple::cli
