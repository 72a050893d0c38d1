// One dent on car hulls of 2,000, 5,000 and 20,000 vertices, found through the vertex grid and
// by the full loop over every vertex, side by side; and what frames without dents upload.
// Read the ratio of "indexed" to "full loop" at the same size, not the microseconds.
#include <benchmark/benchmark.h>

#include <vector>

#include "combat/DeformableMesh.h"
#include "match/MatchComponents.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "support/BoxHull.h"
#include "support/TestApp.h"

namespace {

using namespace crumple;
using platform::Vec3;

/// A hull part on a headless scene and a round of hits spread over its sides.
struct DentRig {
    explicit DentRig(int vertices, bool indexed) {
        match::RegisterGameComponents(app.app.Registry());
        auto& object = app.Scene().CreateObject("Hull");
        object.SetActive(false);
        object.AddComponent<platform::MeshFilter>().sharedMesh = testing::BoxHull(vertices);
        part = &object.AddComponent<combat::DeformableMesh>();
        part->spatialIndex = indexed;
        part->RandomFactorDeformation = 0.3f;
        part->MaxVertexMov = 0.25f;
        part->ColorDeformationDistance = 0.1f;
        object.SetActive(true);
        platform::Random random(5);
        // Points on the two long sides and the front, pushed inward by 0.3 (a 15 m/s hit).
        for (int i = 0; i < 64; ++i) {
            float y = random.Range(0.4f, 1.5f), z = random.Range(-2.1f, 2.1f);
            switch (i % 3) {
                case 0:
                    hits.push_back({{0.9f, y, z}, {-0.3f, 0, 0}});
                    break;
                case 1:
                    hits.push_back({{-0.9f, y, z}, {0.3f, 0, 0}});
                    break;
                default:
                    hits.push_back({{random.Range(-0.8f, 0.8f), y, 2.15f}, {0, 0, -0.3f}});
            }
        }
    }

    struct Hit {
        Vec3 point, force;
    };
    testing::TestApp app;
    combat::DeformableMesh* part = nullptr;
    std::vector<Hit> hits;
};

void Dent(benchmark::State& state, bool indexed) {
    DentRig rig(static_cast<int>(state.range(0)), indexed);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& hit = rig.hits[next++ % rig.hits.size()];
        rig.part->Deform(hit.point, hit.force);
        benchmark::DoNotOptimize(rig.part->deformedVertices.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["vertices"] = static_cast<double>(rig.part->deformedVertices.size());
}

void BM_DentIndexed(benchmark::State& state) {
    Dent(state, true);
}
void BM_DentFullLoop(benchmark::State& state) {
    Dent(state, false);
}
BENCHMARK(BM_DentIndexed)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DentFullLoop)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

/// Frames after a dented frame: a backend uploads a mesh when its version moved, so the bytes
/// it would send are those of the meshes whose version changed during the frame.
void BM_FramesWithoutDents(benchmark::State& state) {
    DentRig rig(20000, true);
    rig.part->Deform(rig.hits[0].point, rig.hits[0].force);
    rig.app.Frames(1);  // the dented frame applies the change
    const platform::Mesh& mesh = *rig.part->deformedMesh;
    double uploaded = 0;
    for (auto _ : state) {
        std::uint64_t before = mesh.Version();
        rig.app.Frames(1);
        if (mesh.Version() != before)
            uploaded += static_cast<double>(mesh.UploadBytes());
    }
    state.counters["bytes_uploaded/frame"] =
        benchmark::Counter(uploaded / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FramesWithoutDents)->Unit(benchmark::kMicrosecond);

}  // namespace
