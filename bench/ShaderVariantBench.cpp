// What one more compiled shader variant costs on this GL. A software GL (llvmpipe) compiles a
// fragment shader again for every state it is drawn with that its key holds (blending, depth
// writes, each sampler's wrap and filters, each texture's format and whether its sides are powers
// of two), so a program drawn in N such states is N compilations. This draws one textured quad in
// a new sampler state each time, on the offscreen renderer's context, and reads per variant:
// "ms" the first draw in that state (the compilation), "cached_ms" a draw in a state already
// compiled, "rss_KB" and "heap_KB" what the process grew by. Run it as the game runs
// (`LP_NUM_THREADS=0 taskset -c 0`) and twice: the first run fills Mesa's on-disk shader cache and
// reads what a first start costs (as does `MESA_SHADER_CACHE_DISABLE=true`), the second what every
// later start does.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/render/gl/GlShaders.h"
#include "platform/render/offscreen/OffscreenRenderer.h"

namespace {

using namespace crumple;
using Clock = std::chrono::steady_clock;

const char* const QuadVertex = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition * 2.0;
    gl_Position = vec4(aPosition, 0.5, 1.0);
}
)";

const char* const QuadFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv);
    fragColor = vec4(c.rgb * max(dot(normalize(vec3(vUv, 1.0)), vec3(0.0, 0.0, 1.0)), 0.2), c.a);
}
)";

double ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4.0;
}

double HeapKilobytes() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Every combination of wrap modes and minifying filters: each is a fragment variant of its own.
std::vector<GLuint> DistinctSamplers() {
    const GLint wraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
    const GLint filters[] = {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR,
                             GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST};
    std::vector<GLuint> samplers;
    for (GLint filter : filters) {
        for (GLint s : wraps) {
            for (GLint t : wraps) {
                GLuint sampler = 0;
                glGenSamplers(1, &sampler);
                glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, s);
                glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, t);
                glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
                glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                samplers.push_back(sampler);
            }
        }
    }
    return samplers;
}

void BM_OneMoreFragmentVariant(benchmark::State& state) {
    std::unique_ptr<platform::OffscreenRenderer> renderer;
    try {
        renderer = std::make_unique<platform::OffscreenRenderer>(256, 256);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    GLuint program = platform::gl::LinkProgram(platform::gl::GlslDialect::Core330, QuadVertex,
                                               QuadFragment, "variant probe");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vao = 0, buffer = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    for (int level = 0, side = 64; side >= 1; ++level, side /= 2)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    std::vector<GLuint> samplers = DistinctSamplers();
    auto draw = [&](GLuint sampler) {
        glBindSampler(0, sampler);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glFinish();
    };
    // The first draw also starts the compiler itself: not a variant's own cost.
    Clock::time_point start = Clock::now();
    draw(samplers[0]);
    state.counters["first_draw_ms"] = MillisecondsSince(start);

    double rss = ResidentKilobytes(), heap = HeapKilobytes(), compiling = 0;
    std::size_t next = 1;
    for (auto _ : state) {
        start = Clock::now();
        draw(samplers[next]);
        compiling += MillisecondsSince(start);
        next = next + 1 < samplers.size() ? next + 1 : 1;
    }
    auto variants =
        static_cast<double>(std::min<std::size_t>(state.iterations(), samplers.size() - 1));
    state.counters["ms"] = compiling / static_cast<double>(state.iterations());
    state.counters["rss_KB"] = (ResidentKilobytes() - rss) / variants;
    state.counters["heap_KB"] = (HeapKilobytes() - heap) / variants;
    start = Clock::now();
    draw(samplers[0]);
    state.counters["cached_ms"] = MillisecondsSince(start);

    glBindSampler(0, 0);
    glDeleteSamplers(static_cast<GLsizei>(samplers.size()), samplers.data());
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

// Fewer draws than there are states, so that every timed draw compiles.
BENCHMARK(BM_OneMoreFragmentVariant)->Iterations(32)->Unit(benchmark::kMillisecond);

}  // namespace
