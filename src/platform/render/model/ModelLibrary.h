#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/render/model/ModelAsset.h"
#include "platform/render/model/ModelLoader.h"

namespace crumple::platform {

class AssetLibrary;

/// The models of one asset library, each loaded once and shared by every object built from it.
class ModelLibrary {
public:
    explicit ModelLibrary(AssetLibrary& assets) : assets_(assets) {}

    /// The library kept with `assets`.
    static ModelLibrary& Of(AssetLibrary& assets);

    /// A model by its path under the assets folder ("models/cars/Sedan.gltf"). Throws DataError
    /// for a name outside the folder and for a model that cannot be loaded.
    ModelPtr Load(std::string_view path);
    /// Whether the models loaded from now on have their textures decoded.
    void SetTexturePixels(TexturePixels pixels) { pixels_ = pixels; }

private:
    AssetLibrary& assets_;
    TexturePixels pixels_ = TexturePixels::Decoded;
    std::map<std::string, ModelPtr, std::less<>> models_;
};

}  // namespace crumple::platform
