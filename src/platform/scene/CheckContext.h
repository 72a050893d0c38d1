#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/DataError.h"

namespace crumple::platform {

class AssetLibrary;
class ComponentRegistry;
struct ObjectData;
struct SceneData;

/// Where a field value is being checked: the file, its JSON path and the whole tree, so that
/// references can be resolved before anything is built.
class CheckContext {
public:
    CheckContext(const SceneData& data, const ComponentRegistry& registry, AssetLibrary& assets,
                 std::string jsonPath)
        : data_(data), registry_(registry), assets_(assets), path_(std::move(jsonPath)) {}

    [[noreturn]] void Fail(const std::string& reason) const;
    const std::string& Path() const { return path_; }
    const SceneData& Data() const { return data_; }
    const ComponentRegistry& Registry() const { return registry_; }
    AssetLibrary& Assets() const { return assets_; }
    /// A context for a value nested below this one ("/0", "/field").
    CheckContext At(std::string_view key) const;

private:
    const SceneData& data_;
    const ComponentRegistry& registry_;
    AssetLibrary& assets_;
    std::string path_;
};

class SceneObject;

/// Where a checked value is being written into built objects.
class ApplyContext {
public:
    ApplyContext(const std::vector<SceneObject*>& roots, AssetLibrary& assets)
        : roots_(roots), assets_(assets) {}
    /// The built object a '/' path names; the path was checked when the file was loaded.
    SceneObject* Resolve(std::string_view path) const;
    AssetLibrary& Assets() const { return assets_; }

private:
    const std::vector<SceneObject*>& roots_;
    AssetLibrary& assets_;
};

}  // namespace crumple::platform
