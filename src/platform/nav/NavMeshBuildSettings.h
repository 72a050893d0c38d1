#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/physics/LayerMask.h"

namespace crumple::platform {

class AssetLibrary;

/// How the navigation mesh is built, from settings/navigation.json. Every length is in metres,
/// every area in square metres, the slope in degrees. The agent values describe the vehicle the
/// mesh is carved for (the mesh keeps `agentRadius` away from walls), not each NavMeshAgent:
/// {"cellSize": 0.4, "cellHeight": 0.2, "agentRadius": 1, "agentHeight": 1,
///  "agentMaxClimb": 0.5, "agentMaxSlope": 40, "minRegionArea": 8, "mergeRegionArea": 20,
///  "edgeMaxLength": 12, "edgeMaxError": 0.5, "detailSampleDistance": 2,
///  "detailSampleMaxError": 0.2, "walkableLayers": [0, 1]}
/// Every key is optional; "walkableLayers" (layer numbers) defaults to every layer.
struct NavMeshBuildSettings {
    float cellSize = 0.4f;              ///< horizontal voxel size (m)
    float cellHeight = 0.2f;            ///< vertical voxel size (m)
    float agentRadius = 1.0f;           ///< clearance kept from walls and ledges (m)
    float agentHeight = 1.0f;           ///< free space needed above the floor (m)
    float agentMaxClimb = 0.5f;         ///< highest step still driven over (m)
    float agentMaxSlope = 40.0f;        ///< steepest drivable slope (degrees, below 90)
    float minRegionArea = 8.0f;         ///< islands smaller than this are dropped (m²)
    float mergeRegionArea = 20.0f;      ///< regions smaller than this merge into neighbours (m²)
    float edgeMaxLength = 12.0f;        ///< longest border edge, 0 for no limit (m)
    float edgeMaxError = 0.5f;          ///< how far simplified borders may stray (m)
    float detailSampleDistance = 2.0f;  ///< height sampling spacing, at least 0.9 cells (m)
    float detailSampleMaxError = 0.2f;  ///< how far the detail surface may stray (m)
    LayerMask walkableLayers;           ///< layers whose static colliders are driven on

    /// Reads settings/navigation.json of the assets; the defaults when the file does not exist.
    /// Throws DataError naming the file and the JSON path for bad content.
    static NavMeshBuildSettings Load(const AssetLibrary& assets);
    /// Reads parsed settings; `file` names them in errors.
    static NavMeshBuildSettings FromJson(const nlohmann::json& json, const std::string& file);
};

}  // namespace crumple::platform
