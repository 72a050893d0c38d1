#pragma once

#include <nlohmann/json_fwd.hpp>

namespace crumple::platform {

class AssetLibrary;
class ComponentRegistry;
struct SceneData;

/// Reads a scene or template document into `out` (whose `file` names it) and checks every
/// component field, reference and template name. Throws DataError.
///
/// A document is {"objects": [object, ...]}; an object is
/// {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}
/// with only "name" required; a component is {"type": name, "enabled": bool, field: value, ...}.
void ReadSceneData(const nlohmann::json& document, SceneData& out,
                   const ComponentRegistry& registry, AssetLibrary& assets, bool singleRoot);

}  // namespace crumple::platform
