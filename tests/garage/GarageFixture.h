/*
 * Builds a working garage scene without asset files and offers helpers that read what a player
 * would see. Build creates the controller and wallet, connects the interface to them, adds the
 * cars in order and runs one frame. Preferences and coins therefore have to be stored before it.
 * The helpers go through the controller, which is null until Build has run, so they can be called
 * only afterwards.
 */
#pragma once

#include <string>
#include <vector>

#include "garage/CarLocked.h"
#include "garage/CarSettingsLevel.h"
#include "garage/GarageController.h"
#include "garage/PlayerMoney.h"
#include "garage/SavedMoney.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// A garage built in code: the controller with its wallet, buttons, price, shop and colour
/// panel, and cars that are a lock record and (when paintable) a painted body part.
class GarageFixture {
public:
    // Sets both the number of lock overlays and the number of colours of each paintable car, which
    // have to match; valid colours are 0 to 5.
    static constexpr int Palette = 6;

    /// One car of the garage's list: whether it is for sale, its price, and its paint.
    struct CarEntry {
        // Tests fill the fields by position, as in {true, 12000, false}, so changing their order
        // would change the meaning of those lists.
        bool locked = true;
        int price = 0;
        bool paintable = true;
        int defaultColor = 0;
    };

    // Gives each place in the palette its own colour, so comparing colours tells which one is
    // shown. Colour 2 is (0.2, 0.5, 0.8) and colour 3 is (0.3, 0.5, 0.7).
    static platform::Color ColorOf(int i) {
        return {0.1f * static_cast<float>(i), 0.5f, 1.0f - 0.1f * static_cast<float>(i), 1};
    }

    /// Stores the coin count with its tag, as a wallet would have saved it.
    void StoreCoins(int coins) { garage::SavedMoney::Save(app.Prefs(), coins); }

    /// Builds the scene and runs its first frame, after which the first car is shown.
    void Build(const std::vector<CarEntry>& cars) {
        platform::Scene& scene = app.Scene();
        auto& canvas = scene.CreateObject("Canvas");
        auto* ui = &canvas.GetTransform();
        auto& controllerObject = scene.CreateObject("GarageController");
        controller = &controllerObject.AddComponent<garage::GarageController>();
        wallet = &controllerObject.AddComponent<garage::PlayerMoney>();
        wallet->moneyTxt = scene.CreateObject("Coins", ui).AddComponent<platform::Text>();
        controller->price = scene.CreateObject("Price", ui).AddComponent<platform::Text>();
        controller->btnBuy = scene.CreateObject("Buy", ui).AddComponent<platform::Button>();
        controller->btnSelect = scene.CreateObject("Select", ui).AddComponent<platform::Button>();
        auto& shop = scene.CreateObject("Shop", ui);
        // Starts hidden, so a shop that is shown later was opened by the controller.
        shop.SetActive(false);
        controller->shop = shop;
        auto& panel = scene.CreateObject("Colors", ui);
        controller->colorsPanel = panel;
        // Overlay i belongs to colour i; LockShown depends on this order.
        for (int i = 0; i < Palette; ++i)
            controller->colorLocker.emplace_back(
                &scene.CreateObject("Lock" + std::to_string(i), &panel.GetTransform()));
        for (std::size_t i = 0; i < cars.size(); ++i)
            AddCar(static_cast<int>(i), cars[i]);
        app.Frames(1);
    }

    platform::SceneObject& Car(int i) { return *controller->cars.at(static_cast<std::size_t>(i)); }
    garage::CarLocked& Lock(int i) { return *Car(i).GetComponent<garage::CarLocked>(); }
    // Works only for a paintable car, as others have no such component and the pointer would be
    // null. Lock has no such limit.
    garage::CarSettingsLevel& Paint(int i) {
        return *Car(i).GetComponent<garage::CarSettingsLevel>();
    }
    /// The colour the car's body shows.
    platform::Color BodyColor(int i) {
        // The body is the first child because AddCar creates it first; a child added ahead of it
        // would break this lookup.
        auto* body =
            Car(i).GetTransform().Children().at(0)->Object().GetComponent<platform::MeshRenderer>();
        return body->GetMaterial().GetColor("_Color");
    }
    bool Shown(const platform::Ref<platform::Button>& button) {
        return button->Object().ActiveSelf();
    }
    bool Shown(const platform::Ref<platform::SceneObject>& object) { return object->ActiveSelf(); }
    bool LockShown(int colour) {
        return controller->colorLocker.at(static_cast<std::size_t>(colour))->ActiveSelf();
    }
    // Returns the place of the single active car, -1 when none is active and -2 when several are.
    // With cars 0 and 2 active, shown goes from -1 to 0 and then to -2, where it stays, so a
    // garage that leaves two cars visible fails a comparison with either of them.
    int DisplayedCar() {
        int shown = -1;
        for (int i = 0; i < static_cast<int>(controller->cars.size()); ++i) {
            if (Car(i).ActiveSelf())
                shown = shown == -1 ? i : -2;
        }
        return shown;
    }

    TestApp app;
    // Both pointers are borrowed from the scene, which owns the components.
    garage::GarageController* controller = nullptr;
    garage::PlayerMoney* wallet = nullptr;

private:
    void AddCar(int position, const CarEntry& entry) {
        platform::Scene& scene = app.Scene();
        auto& car = scene.CreateObject("Car" + std::to_string(position));
        auto& lock = car.AddComponent<garage::CarLocked>();
        // Ids start at 10 so that they differ from places in the list. Car 1 has id 11, and a key
        // such as ColorSet11 cannot be mistaken for one made from the place, such as Car1Open.
        lock.carId = 10 + position;
        lock.carLocked = entry.locked;
        lock.carPrice = entry.price;
        auto& body = scene.CreateObject("Body", &car.GetTransform());
        // Each car gets a material of its own, so painting one does not recolour the others.
        body.AddComponent<platform::MeshRenderer>().sharedMaterials = {
            std::make_shared<platform::Material>()};
        if (entry.paintable) {
            auto& paint = car.AddComponent<garage::CarSettingsLevel>();
            // The same id as in the lock record; the keys of the stored colours end in it.
            paint.carId = 10 + position;
            paint.colorableParts = {platform::ModelNodeRef(&body, "")};
            for (int c = 0; c < Palette; ++c)
                paint.colors.push_back(ColorOf(c));
            // Starts with nothing locked, so the locks seen on a first visit are set by the
            // component and not by this setup.
            paint.locked.assign(Palette, false);
            paint.colorName = "_Color";
            paint.defaultColor = entry.defaultColor;
        }
        // Build adds the cars in order, so the place in this list equals position.
        controller->cars.emplace_back(&car);
    }
};

}  // namespace crumple::testing
