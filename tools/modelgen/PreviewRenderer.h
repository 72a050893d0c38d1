#pragma once

#include <filesystem>

#include "platform/render/model/ModelAsset.h"

namespace crumple::modelgen {

/// Draws a loaded model from the side, the front and the top (orthographic, lit from above the
/// front left, over a grid of 1 m squares) into one PNG, so a modder can check shapes and
/// proportions without the game. See-through materials are blended at their alpha.
void WritePreview(const platform::ModelAsset& model, const std::filesystem::path& png,
                  int viewSize = 320);

}  // namespace crumple::modelgen
