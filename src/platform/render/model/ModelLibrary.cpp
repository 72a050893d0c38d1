/*
 * Loads models on first request and answers later ones from a map keyed by the path text.
 */
#include "platform/render/model/ModelLibrary.h"

#include "platform/render/model/ModelLoader.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"

namespace crumple::platform {

namespace {

/// Model paths come from data files; they must stay inside the assets folder.
bool IsInsideFolder(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Parts are compared whole: "models/../x.gltf" is refused, while "models/a..b.gltf" passes.
    for (const auto& part : std::filesystem::path(std::string(path))) {
        if (part == ".." || part == ".")
            return false;
    }
    return true;
}

}  // namespace

ModelLibrary& ModelLibrary::Of(AssetLibrary& assets) {
    return assets.Extension<ModelLibrary>();
}

ModelPtr ModelLibrary::Load(std::string_view path) {
    if (auto it = models_.find(path); it != models_.end())
        return it->second;
    if (!IsInsideFolder(path))
        throw DataError(std::string(path), "", "not a model path inside the assets folder");
    // A failed load throws before the map is touched, so the next request tries again. The pixel
    // setting counts only here; models already in the map keep theirs.
    ModelPtr model = LoadModelFile(assets_.Root() / std::string(path), pixels_);
    models_.emplace(std::string(path), model);
    return model;
}

}  // namespace crumple::platform
