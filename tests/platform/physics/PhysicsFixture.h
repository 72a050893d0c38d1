/*
 * Gives the physics tests a running app with a scene, short builders for boxes, spheres and a
 * floor, and a component that records what the physics reports. A test builds its objects,
 * attaches recorders with Record, advances time with Steps and then reads the recorders' lists.
 * The scene owns the objects and components, so the references handed out here last only as long
 * as those objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/PlatformComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// Keeps every contact and trigger report its object gets.
class ContactRecorder : public platform::Component {
public:
    struct Report {
        bool begin;
        // The recorder's own step count when the report came, so that gaps between reports can be
        // found.
        int step;
        // Held by value, but it contains pointers to objects and colliders, which must not be
        // followed once those are destroyed.
        platform::Collision collision;
    };
    std::vector<Report> reports;
    // Trigger entries in order of arrival, kept apart from solid contacts so that a test can show
    // that one kind came without the other.
    std::vector<platform::Collider*> entered;
    // Counts from when this recorder was added, so compare steps within one recorder rather than
    // between two.
    int step = 0;

    void OnFixedStep() override { ++step; }
    bool ListensForContacts() const override { return true; }
    void OnCollisionBegin(const platform::Collision& c) override {
        reports.push_back({true, step, c});
    }
    void OnCollisionStay(const platform::Collision& c) override {
        reports.push_back({false, step, c});
    }
    void OnTriggerEnter(platform::Collider& other) override { entered.push_back(&other); }

    int Begins() const { return Count(true); }
    int Stays() const { return Count(false); }

private:
    // Adds 1 for each report whose flag equals the argument, since a bool counts as 0 or 1; no
    // reports give 0.
    int Count(bool begin) const {
        int n = 0;
        for (const auto& r : reports)
            n += r.begin == begin;
        return n;
    }
};

/// An empty scene with the engine's systems (the physics world first) and the repository's
/// physics settings, stepped one physics step per frame.
class PhysicsFixture : public ::testing::Test {
protected:
    // These numbers must agree with the layers named in the repository's settings, which
    // SettingsTest checks as 8 to 11.
    static constexpr int CarLayer = 8;
    static constexpr int ArenaLayer = 9;
    static constexpr int PickupLayer = 10;
    static constexpr int DetectorLayer = 11;
    // At 0.02 seconds per step, Steps(50) is one second of simulated time.
    static constexpr float Step = 0.02f;

    // The scene is loaded in the constructor so that derived fixtures can already use World() and
    // the builders in theirs.
    PhysicsFixture() {
        app.app.LoadEmptyScene("PhysicsTest");
    }

    platform::Scene& Scene() { return app.Scene(); }
    // Looked up on each call, so a test that loads another scene gets the new scene's world.
    platform::PhysicsWorld& World() { return *platform::PhysicsWorld::Of(Scene()); }
    void Steps(int count) { app.Frames(count, Step); }

    /// A box; with `mass` > 0 it is a body, else static geometry.
    platform::SceneObject& Box(const std::string& name, platform::Vec3 position,
                               platform::Vec3 size, float mass = 0, int layer = 0) {
        auto& object = Scene().CreateObject(name);
        object.SetLayer(layer);
        // The object has no parent, so its local position is also its world position.
        object.GetTransform().localPosition = position;
        object.AddComponent<platform::BoxCollider>().size = size;
        if (mass > 0) {
            auto& body = object.AddComponent<platform::Rigidbody>();
            body.mass = mass;
        }
        return object;
    }

    platform::SceneObject& Sphere(const std::string& name, platform::Vec3 position, float radius,
                                  bool trigger, int layer = 0) {
        auto& object = Scene().CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().localPosition = position;
        auto& sphere = object.AddComponent<platform::SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        return object;
    }

    /// A static floor whose top is at y = 0.
    platform::SceneObject& Floor(int layer = 0) {
        // A height of 2 centred at y = -1 puts the top at 0; the floor reaches 50 units each way
        // in x and z.
        return Box("Floor", {0, -1, 0}, {100, 2, 100}, 0, layer);
    }

    // Call it before the steps to be observed. A second call on the same object adds a second
    // recorder.
    static ContactRecorder& Record(platform::SceneObject& object) {
        return object.AddComponent<ContactRecorder>();
    }

    TestApp app;
};

}  // namespace crumple::testing
