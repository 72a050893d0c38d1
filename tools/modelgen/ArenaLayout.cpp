/*
 * Turns the scene's JSON into a flat list of boxes and looks boxes up in it by name. Read goes
 * from the Arena object through its children to their components, and stores one block per
 * BoxCollider with the child's pose and the collider's size. Find and Starting hand out references
 * and pointers into blocks, so these last only while that vector lives and is not changed.
 */
#include "ArenaLayout.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace crumple::modelgen {

namespace {

// A missing key gives the fallback, but a key that is present must hold exactly three numbers:
// null or a two-element array throws.
Vec3 Triple(const nlohmann::json& object, const char* key, Vec3 fallback) {
    if (!object.contains(key))
        return fallback;
    const nlohmann::json& v = object[key];
    if (!v.is_array() || v.size() != 3)
        throw std::runtime_error(std::string("'") + key + "' is not three numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

}  // namespace

const ArenaLayout::Block& ArenaLayout::Find(const std::string& name) const {
    for (const Block& b : blocks) {
        if (b.name == name)
            return b;
    }
    throw std::runtime_error("the arena has no collider named " + name);
}

std::vector<const ArenaLayout::Block*> ArenaLayout::Starting(const std::string& prefix) const {
    std::vector<const Block*> out;
    for (const Block& b : blocks) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; an empty prefix matches every block.
        if (b.name.rfind(prefix, 0) == 0)
            out.push_back(&b);
    }
    return out;
}

ArenaLayout ArenaLayout::Read(const std::filesystem::path& assetRoot) {
    std::filesystem::path file = assetRoot / "scenes" / "Arena.json";
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot open the file");
    ArenaLayout layout;
    try {
        nlohmann::json doc = nlohmann::json::parse(in);
        const nlohmann::json* arena = nullptr;
        for (const auto& object : doc.at("objects")) {
            // The loop does not stop at a match, so the last object named Arena wins.
            if (object.value("name", "") == "Arena")
                arena = &object;
        }
        if (!arena || !arena->contains("children"))
            throw std::runtime_error("no Arena object with children");
        for (const auto& child : (*arena)["children"]) {
            if (!child.contains("components"))
                continue;
            for (const auto& c : child["components"]) {
                if (c.value("type", "") != "BoxCollider")
                    continue;
                Block b;
                b.name = child.value("name", "");
                b.position = Triple(child, "position", Vec3::Zero());
                b.rotation = Quat::Euler(Triple(child, "rotation", Vec3::Zero()));
                b.size = Triple(c, "size", Vec3::One());
                layout.blocks.push_back(std::move(b));
            }
        }
    } catch (const std::exception& e) {
        // Puts the path in front of parse errors and the throws above alike; the empty-list check
        // stands outside the try and adds the path itself.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    if (layout.blocks.empty())
        throw std::runtime_error(file.string() + ": the Arena object has no box colliders");
    return layout;
}

}  // namespace crumple::modelgen
