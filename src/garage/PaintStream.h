#pragma once

#include "platform/core/Random.h"
#include "platform/scene/SceneSystem.h"

namespace crumple::platform {
class Scene;
}

namespace crumple::garage {

/// The draws of the opponents' paint: a stream of its own, seeded from the scene's seed, so
/// that painting cars leaves every other draw of a seeded match where it was.
class PaintStream : public platform::SceneSystem {
public:
    explicit PaintStream(std::uint64_t sceneSeed);

    /// The scene's stream, made on first use.
    static platform::Random& Of(platform::Scene& scene);

private:
    platform::Random random_;
};

}  // namespace crumple::garage
