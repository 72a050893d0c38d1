/*
 * Gives render tests objects that are ready to draw, without a scene file. Each helper creates an
 * object in the borrowed scene, sets its transform, adds the component and returns it by
 * reference, so the scene must outlive both the fixture and those references.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// Builds small scenes in code: a main camera, a sun and coloured boxes.
struct RenderFixture {
    platform::Scene& scene;

    platform::Camera& AddCamera(platform::Vec3 position, platform::Vec3 target,
                                const std::string& tag = "MainCamera") {
        auto& object = scene.CreateObject(tag);
        // The tag is also the object's name, so a test can fetch a second camera with
        // scene.Find("Untagged").
        object.tag = tag;
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(target);
        return object.AddComponent<platform::Camera>();
    }

    platform::Light& AddSun(platform::Vec3 direction = {0.3f, -1, 0.4f}) {
        auto& object = scene.CreateObject("Sun");
        // Turns the object's forward axis along the direction, which by default points mostly
        // downwards.
        object.GetTransform().SetRotation(platform::Quat::LookRotation(direction));
        return object.AddComponent<platform::Light>();
    }

    platform::MeshRenderer& AddBox(
        const std::string& name, platform::Vec3 position, platform::Vec3 size,
        platform::Color color, platform::Material::Blend blend = platform::Material::Blend::Opaque,
        platform::Transform* parent = nullptr) {
        auto& object = scene.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<platform::MeshFilter>().sharedMesh = platform::MakeBox(size);
        auto& renderer = object.AddComponent<platform::MeshRenderer>();
        // Each box gets a material of its own, so recolouring one box through it cannot change
        // another.
        auto material = std::make_shared<platform::Material>();
        material->name = name;
        material->SetColor(color);
        material->blend = blend;
        renderer.sharedMaterials.push_back(material);
        return renderer;
    }
};

}  // namespace crumple::testing
