/*
 * Binds component classes to the names under which scene and template data refer to them, writing
 * every entry into the one registry the caller passes in. The garage, pickup, ad and weapon
 * modules fill in their own entries through a helper each, while the match, combat and shell
 * classes are listed here directly. No state is kept here between calls, so the registry holds the
 * whole result.
 */
#include "match/MatchComponents.h"

#include "ads/AdsComponents.h"
#include "combat/CameraFacingBillboard.h"
#include "combat/Car1.h"
#include "combat/CarDamage.h"
#include "combat/CarGlass.h"
#include "combat/CarHealth.h"
#include "combat/DeformableMesh.h"
#include "combat/FxParticles.h"
#include "combat/HealthGui.h"
#include "garage/GarageComponents.h"
#include "match/AICarController.h"
#include "match/Anouncer.h"
#include "match/EliminationFeed.h"
#include "match/GameController.h"
#include "match/Reward.h"
#include "match/SpawnPoints.h"
#include "match/StartCountdown.h"
#include "match/WaypointsContainer.h"
#include "pickups/PickupComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "shell/KeyBindingRow.h"
#include "shell/MusicPlayer.h"
#include "shell/OptionRow.h"
#include "shell/OptionsMenu.h"
#include "shell/PauseMenu.h"
#include "shell/ScreenFader.h"
#include "shell/Utils.h"
#include "weapons/WeaponComponents.h"

namespace crumple::match {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    // A new component of one of these modules belongs in that module's helper, which receives this
    // same registry.
    garage::RegisterGarageComponents(registry);
    pickups::RegisterPickupComponents(registry);
    ads::RegisterAdsComponents(registry);
    // The string is written separately from the class name, so renaming a class leaves existing
    // data readable as long as its string stays the same.
    registry.Register<GameController>("GameController");
    registry.Register<SpawnPoints>("SpawnPoints");
    registry.Register<AICarController>("AICarController");
    registry.Register<WaypointsContainer>("WaypointsContainer");
    registry.Register<Reward>("Reward");
    registry.Register<Anouncer>("Anouncer");
    registry.Register<StartCountdown>("StartCountdown");
    registry.Register<EliminationFeed>("EliminationFeed");
    // Names carry no namespace: combat::CarHealth is plain "CarHealth", sharing one flat set of
    // names with the match and shell classes.
    registry.Register<combat::CarHealth>("CarHealth");
    registry.Register<combat::CarDamage>("CarDamage");
    registry.Register<combat::HealthGui>("HealthGui");
    registry.Register<combat::CameraFacingBillboard>("CameraFacingBillboard");
    registry.Register<combat::DeformableMesh>("DeformableMesh");
    registry.Register<combat::CarGlass>("CarGlass");
    registry.Register<combat::Car1>("Car1");
    registry.Register<combat::FxParticles>("FxParticles");
    registry.Register<shell::Utils>("Utils");
    registry.Register<shell::ScreenFader>("ScreenFader");
    registry.Register<shell::MusicPlayer>("MusicPlayer");
    registry.Register<shell::View>("View");
    registry.Register<shell::PauseMenu>("PauseMenu");
    registry.Register<shell::OptionsMenu>("OptionsMenu");
    registry.Register<shell::OptionRow>("OptionRow");
    registry.Register<shell::KeyBindingRow>("KeyBindingRow");
    weapons::RegisterWeaponComponents(registry);
}

}  // namespace crumple::match
