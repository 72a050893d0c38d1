#include "garage/PaintStream.h"

#include "platform/scene/Scene.h"

namespace crumple::garage {

namespace {
// Any fixed odd constant keeps this stream apart from the scene's own for the same seed.
constexpr std::uint64_t StreamSalt = 0x9E3779B97F4A7C15ull;
}  // namespace

PaintStream::PaintStream(std::uint64_t sceneSeed) : random_(sceneSeed ^ StreamSalt) {}

platform::Random& PaintStream::Of(platform::Scene& scene) {
    auto* stream = scene.GetSystem<PaintStream>();
    if (!stream)
        stream = &scene.AddSystem<PaintStream>(scene.Seed());
    return stream->random_;
}

}  // namespace crumple::garage
