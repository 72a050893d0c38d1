#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

namespace crumple::platform {

class ComponentRegistry;
struct SceneData;

/// The game's data under the assets folder: scene and template files (checked when first loaded
/// and kept), settings files and named resources. Asset names are paths relative to the folder,
/// without the extension ("templates/cars/Hatchback").
class AssetLibrary {
public:
    AssetLibrary(std::filesystem::path root, const ComponentRegistry& registry);
    ~AssetLibrary();

    const std::filesystem::path& Root() const { return root_; }

    /// A scene file, checked: throws DataError naming the file, the JSON path and the reason.
    std::shared_ptr<const SceneData> LoadScene(std::string_view name);
    /// A template file: like a scene with exactly one root object.
    std::shared_ptr<const SceneData> LoadTemplate(std::string_view name);
    /// Whether scenes/<name>.json exists inside the assets folder, for data that names a scene to
    /// load later.
    bool HasScene(std::string_view name) const;
    /// A settings file under settings/, parsed; throws DataError when it is missing or broken.
    nlohmann::json LoadSettings(std::string_view name) const;
    /// The file resources/<name>.<ext> for the first extension that exists.
    std::optional<std::filesystem::path> FindResource(
        std::string_view name, std::initializer_list<std::string_view> extensions) const;

    /// A service kept with this library and built from it on first use, such as another
    /// module's cache of loaded files (models): T is constructed from the library.
    template <class T>
    T& Extension() {
        std::shared_ptr<void>& slot = extensions_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }

private:
    std::shared_ptr<const SceneData> Load(std::string_view name, bool singleRoot);
    std::filesystem::path FileOf(std::string_view folderName, std::string_view extension) const;

    std::filesystem::path root_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::shared_ptr<SceneData>, std::less<>> cache_;
    std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

/// How deep objects and arrays may nest in a data file; the game's own files use a dozen.
constexpr int MaxJsonNesting = 64;

/// Reads a JSON file; throws DataError for a missing or unreadable file, for bad JSON, for
/// numbers beyond a double and for nesting deeper than MaxJsonNesting.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

}  // namespace crumple::platform
