/*
 * Turns a JSON document into a tree of ObjectData and checks it in three passes that must run in
 * order. Structure builds the whole tree and looks up each component's type, Fields checks the
 * components' JSON against those types, and SceneRules runs the checks that compare parts of the
 * file. The passes share the SceneData being filled, which the checks receive through a
 * CheckContext. A failure found here throws a DataError with the file and the JSON path of the
 * fault, and leaves the output partly filled.
 */
#include "platform/scene/SceneDataReader.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataError.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/JsonNumber.h"
#include "platform/scene/SceneData.h"

namespace crumple::platform {

namespace {

using nlohmann::json;

// Holds references only, so the output, registry and asset library must outlive it.
class Reader {
public:
    Reader(SceneData& out, const ComponentRegistry& registry, AssetLibrary& assets)
        : out_(out), registry_(registry), assets_(assets) {}

    // Appends to the output's roots without clearing them, so the caller passes a SceneData that
    // has none yet.
    void Structure(const json& document, bool singleRoot) {
        if (!document.is_object())
            Fail("", "expected an object with \"objects\"");
        // Unknown keys are looked for before the missing one, so a misspelt {"object": []} is
        // reported at "/object" as unknown rather than at "/objects" as missing.
        for (const auto& [key, value] : document.items()) {
            if (key != "objects")
                Fail("/" + key, "unknown key");
        }
        if (!document.contains("objects") || !document["objects"].is_array()) {
            Fail("/objects", "expected an array of objects");
        }
        const json& objects = document["objects"];
        if (singleRoot && objects.size() != 1) {
            Fail("/objects", "a template holds exactly one root object");
        }
        // The index becomes part of the path that messages show: the first component of the second
        // child of the first root is "/objects/0/children/1/components/0".
        for (std::size_t i = 0; i < objects.size(); ++i) {
            out_.roots.push_back(ReadObject(objects[i], "/objects/" + std::to_string(i)));
        }
    }

    // Checks the object's components, then recurses into its children. It relies on Structure
    // having set every component's type.
    void Fields(const ObjectData& object) {
        for (const auto& component : object.components) {
            for (const auto& [key, value] : component.fields.items()) {
                // The stored JSON is the component's whole object, so these two keys are still in
                // it; ReadComponent has already checked them, and they are not looked up among the
                // type's fields.
                if (key == "type" || key == "enabled")
                    continue;
                const FieldInfo* field = component.type->Field(key);
                if (!field) {
                    Fail(component.jsonPath + "/" + key,
                         "unknown field of " + component.type->name);
                }
                field->CheckValue(
                    value, CheckContext(out_, registry_, assets_, component.jsonPath + "/" + key));
            }
            // The loop above sees only the keys that are present, so a required field that was
            // left out shows up only by walking the type's own list.
            for (const auto& field : component.type->fields) {
                if (field->limits.required && !component.fields.contains(field->name)) {
                    Fail(component.jsonPath + "/" + field->name,
                         "must be set: " + component.type->name + " cannot work without it");
                }
            }
            // Runs after the component's single fields have passed, so this check can compare them
            // with each other. Components later in the tree are still unchecked at this point,
            // which is why rules that read them belong in checkScene.
            if (component.type->checkData) {
                component.type->checkData(
                    component.fields, CheckContext(out_, registry_, assets_, component.jsonPath));
            }
        }
        for (const auto& child : object.children)
            Fields(child);
    }

    void SceneRules(const ObjectData& object) {
        for (const auto& component : object.components) {
            if (component.type->checkScene) {
                component.type->checkScene(
                    component.fields, CheckContext(out_, registry_, assets_, component.jsonPath));
            }
        }
        for (const auto& child : object.children)
            SceneRules(child);
    }

private:
    // Being noreturn, it lets the callers go on after a failed test as if the value were good,
    // with no else branch.
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw DataError(out_.file, path, reason);
    }

    // A key that is absent keeps the default from ObjectData, but one that is present must have
    // the right form: "tag": null is an error, not an empty tag.
    ObjectData ReadObject(const json& v, const std::string& path) {
        static const std::set<std::string> Keys = {"name",   "tag",        "layer",
                                                   "active", "position",   "rotation",
                                                   "scale",  "components", "children"};
        if (!v.is_object())
            Fail(path, "expected an object");
        for (const auto& [key, value] : v.items()) {
            if (!Keys.contains(key))
                Fail(path + "/" + key, "unknown key of an object");
        }
        ObjectData o;
        o.jsonPath = path;
        // The order of the tests matters: indexing a const json object by a missing key is
        // undefined, and get<std::string> throws the library's own exception on a value that is
        // not a string.
        if (!v.contains("name") || !v["name"].is_string() || v["name"].get<std::string>().empty())
            Fail(path + "/name", "every object needs a name");
        o.name = v["name"].get<std::string>();
        // SceneData::Resolve splits paths at '/', so an object named "A/B" would be sought as a
        // child B of A and never found by its own name.
        if (o.name.find('/') != std::string::npos)
            Fail(path + "/name", "a name may not hold '/'");
        if (v.contains("tag"))
            o.tag = Text(v["tag"], path + "/tag");
        if (v.contains("layer")) {
            std::optional<long long> layer = WholeNumber(v["layer"]);
            // 0 and 31 pass, -1 and 32 fail. The range is tested on the long long, before the cast
            // to int could cut a huge number down to one that fits.
            if (!layer || *layer < 0 || *layer > 31)
                Fail(path + "/layer", "a layer is a whole number from 0 to 31");
            o.layer = static_cast<int>(*layer);
        }
        if (v.contains("active"))
            o.active = Flag(v["active"], path + "/active");
        if (v.contains("position"))
            o.position = Triple(v["position"], path + "/position");
        // The file gives three Euler angles, which are stored as a quaternion.
        if (v.contains("rotation"))
            o.rotation = Quat::Euler(Triple(v["rotation"], path + "/rotation"));
        if (v.contains("scale"))
            o.scale = Triple(v["scale"], path + "/scale");
        if (v.contains("components")) {
            const json& list = v["components"];
            if (!list.is_array())
                Fail(path + "/components", "expected an array");
            for (std::size_t i = 0; i < list.size(); ++i) {
                o.components.push_back(
                    ReadComponent(list[i], path + "/components/" + std::to_string(i)));
            }
        }
        if (v.contains("children")) {
            const json& list = v["children"];
            if (!list.is_array())
                Fail(path + "/children", "expected an array");
            for (std::size_t i = 0; i < list.size(); ++i) {
                o.children.push_back(ReadObject(list[i], path + "/children/" + std::to_string(i)));
            }
        }
        return o;
    }

    ComponentData ReadComponent(const json& v, const std::string& path) {
        if (!v.is_object())
            Fail(path, "expected an object");
        if (!v.contains("type") || !v["type"].is_string())
            Fail(path + "/type", "a component needs a type");
        ComponentData c;
        c.jsonPath = path;
        // A component whose type is unknown never enters the tree, so the later passes and
        // SceneData::FindComponent follow the type pointer without testing it.
        c.type = registry_.Find(v["type"].get<std::string>());
        if (!c.type)
            Fail(path + "/type", "unknown component '" + v["type"].get<std::string>() + "'");
        if (v.contains("enabled"))
            c.enabled = Flag(v["enabled"], path + "/enabled");
        // A copy, so the tree does not depend on the document staying alive.
        c.fields = v;
        return c;
    }

    std::string Text(const json& v, const std::string& path) const {
        if (!v.is_string())
            Fail(path, "expected a text");
        return v.get<std::string>();
    }
    bool Flag(const json& v, const std::string& path) const {
        if (!v.is_boolean())
            Fail(path, "expected true or false");
        return v.get<bool>();
    }
    Vec3 Triple(const json& v, const std::string& path) const {
        // The check comes before the read, and its context carries the path of this one value for
        // messages.
        CheckTriple(v, CheckContext(out_, registry_, assets_, path));
        return ReadTriple(v);
    }

    SceneData& out_;
    const ComponentRegistry& registry_;
    AssetLibrary& assets_;
};

}  // namespace

// With singleRoot a document must hold exactly one object; without it, an empty "objects" array is
// accepted and gives no roots.
void ReadSceneData(const json& document, SceneData& out, const ComponentRegistry& registry,
                   AssetLibrary& assets, bool singleRoot) {
    Reader reader(out, registry, assets);
    reader.Structure(document, singleRoot);
    // Fields are checked once the whole tree is known, so that references may point forward.
    for (const auto& root : out.roots)
        reader.Fields(root);
    // Rules over the whole file read values of other components, which are valid by now.
    for (const auto& root : out.roots)
        reader.SceneRules(root);
}

}  // namespace crumple::platform
