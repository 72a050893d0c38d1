/*
 * Turns asset names into files under the root folder and reads them as JSON. A name is checked
 * before a path is built from it. Scenes and templates share one cache keyed by name, while
 * settings are read afresh on each call. Bad names, unopened files and broken JSON reach the
 * loading callers as DataError; the two lookups answer false or nothing for a bad name.
 */
#include "platform/scene/AssetLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/scene/DataError.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneDataReader.h"

namespace crumple::platform {

namespace {

/// Asset names come from data files; they must stay inside the assets folder.
bool IsSafeAssetName(std::string_view name) {
    // Joining an absolute path to the root would discard the root, a backslash separates folders
    // on Windows, and an embedded NUL would cut the name short in the system call.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::filesystem::path p{std::string(name)};
    for (const auto& part : p) {
        // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
        if (part == ".." || part == ".")
            return false;
    }
    return true;
}

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataError(file.string(), "", "cannot open the file");
    std::stringstream text;
    // An empty file leaves the text empty, which the parser then rejects as invalid JSON.
    text << in.rdbuf();
    // The parser itself does not recurse, but everything that walks the tree later does
    // (copies, the scene reader, building objects): deep nesting would overflow the stack.
    auto limitNesting = [&file](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        bool opens = event == nlohmann::json::parse_event_t::object_start ||
                     event == nlohmann::json::parse_event_t::array_start;
        // The depth counts the enclosing containers, 0 for the outermost, so 64 levels pass and
        // the 65th throws. DataError is not a JSON exception, so the catch below lets it through
        // unchanged.
        if (opens && depth >= MaxJsonNesting) {
            throw DataError(file.string(), "",
                            "nested deeper than " + std::to_string(MaxJsonNesting) + " levels");
        }
        // Returning false would silently drop the value from the parsed tree.
        return true;
    };
    try {
        return nlohmann::json::parse(text.str(), limitNesting);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers beyond a double (1e400) that nlohmann reports apart.
        throw DataError(file.string(), "", std::string("not valid JSON: ") + e.what());
    }
}

AssetLibrary::AssetLibrary(std::filesystem::path root, const ComponentRegistry& registry)
    : root_(std::move(root)), registry_(registry) {}

AssetLibrary::~AssetLibrary() = default;

std::shared_ptr<const SceneData> AssetLibrary::LoadScene(std::string_view name) {
    return Load(name, false);
}

std::shared_ptr<const SceneData> AssetLibrary::LoadTemplate(std::string_view name) {
    return Load(name, true);
}

std::shared_ptr<const SceneData> AssetLibrary::Load(std::string_view name, bool singleRoot) {
    // A hit may be an entry whose fields are still being read, when the request comes from within
    // its own ReadSceneData call.
    if (auto it = cache_.find(name); it != cache_.end())
        return it->second;
    if (!IsSafeAssetName(name)) {
        throw DataError(std::string(name), "", "not an asset name inside the assets folder");
    }
    std::filesystem::path file = FileOf(name, ".json");
    nlohmann::json document = ReadJsonFile(file);
    // Cached before its fields are checked, so that a template may refer to itself.
    auto data = std::make_shared<SceneData>();
    data->file = file.string();
    // Loads nested in the reading may add entries, but map insertion leaves this iterator valid
    // for the erase below.
    auto [slot, inserted] = cache_.emplace(std::string(name), data);
    try {
        ReadSceneData(document, *data, registry_, *this, singleRoot);
    } catch (...) {
        // Without this, a later request would get the half-read data as if it had passed; now it
        // reads the file again and fails with the reason.
        cache_.erase(slot);
        throw;
    }
    return data;
}

bool AssetLibrary::HasScene(std::string_view name) const {
    std::string asset = "scenes/" + std::string(name);
    // Unlike LoadScene, this takes a bare name without folders, since it adds "scenes/" itself.
    return name.find('/') == std::string_view::npos && IsSafeAssetName(asset) &&
           std::filesystem::is_regular_file(FileOf(asset, ".json"));
}

nlohmann::json AssetLibrary::LoadSettings(std::string_view name) const {
    if (!IsSafeAssetName(name)) {
        throw DataError(std::string(name), "", "not a settings name inside the assets folder");
    }
    return ReadJsonFile(root_ / "settings" / (std::string(name) + ".json"));
}

std::optional<std::filesystem::path> AssetLibrary::FindResource(
    std::string_view name, std::initializer_list<std::string_view> extensions) const {
    if (!IsSafeAssetName(name))
        return std::nullopt;
    // The order of the extensions decides which file wins when several exist. Each must bring its
    // own dot, as it is appended as it stands.
    for (auto extension : extensions) {
        auto file = root_ / "resources" / (std::string(name) + std::string(extension));
        if (std::filesystem::is_regular_file(file))
            return file;
    }
    return std::nullopt;
}

std::filesystem::path AssetLibrary::FileOf(std::string_view folderName,
                                           std::string_view extension) const {
    // Appending text, rather than replacing an extension, keeps dots in names: "v1.2" becomes
    // "v1.2.json".
    return root_ / (std::string(folderName) + std::string(extension));
}

}  // namespace crumple::platform
