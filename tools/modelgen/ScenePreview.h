#pragma once

#include <filesystem>
#include <vector>

#include "Draft.h"
#include "platform/render/model/ModelAsset.h"

namespace crumple::modelgen {

/// Where a preview looks from: a perspective camera, or a straight-down orthographic one
/// covering `span` metres when `span` is above 0.
struct PreviewCamera {
    Vec3 eye;
    Vec3 target;
    float fovDegrees = 60;
    float span = 0;
};

/// Draws a loaded model as the player would meet it (textures sampled per pixel, a sky
/// gradient behind, the sun from high up, glowing materials lit by themselves) from each
/// camera, side by side in one PNG. Back faces are culled, so a face wound the wrong way shows
/// as a hole.
void WriteScenePreview(const platform::ModelAsset& model, const std::vector<PreviewCamera>& cameras,
                       const std::filesystem::path& png, int width = 480, int height = 360);

}  // namespace crumple::modelgen
