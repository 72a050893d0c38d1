// Bakes a scene's navigation mesh into scenes/<scene>.navmesh of the assets, as the build does
// for the arena: a fresh game process then loads the mesh instead of running Recast.
//   crumple-navbake ASSETS SCENE
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Scene.h"

using namespace crumple;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: crumple-navbake ASSETS SCENE\n";
        return 2;
    }
    const std::string assets = argv[1];
    const std::string sceneName = argv[2];
    try {
        platform::Log log(std::make_shared<platform::StderrLogSink>(), platform::LogLevel::Warning);
        platform::App app({assets, 1}, platform::PrefsStore::InMemory(), log);
        match::RegisterGameComponents(app.Registry());
        platform::Scene& scene = app.LoadSceneNow(sceneName);
        auto* system = platform::NavMeshSystem::Of(scene);
        if (!system) {
            std::cerr << "crumple-navbake: scene '" << sceneName << "' has no navigation\n";
            return 1;
        }
        auto file = platform::BakedNavMeshFile(assets, sceneName);
        std::string error;
        if (!platform::BakeNavMesh(system->GatherWalkableTriangles(), system->Settings(), file,
                                   error)) {
            std::cerr << "crumple-navbake: scene '" << sceneName << "': " << error << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "crumple-navbake: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
