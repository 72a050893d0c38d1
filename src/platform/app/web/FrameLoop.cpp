#include "platform/app/FrameLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <iostream>

namespace crumple::platform {

namespace {

void EndWith(FrameSource* source, int status) {
    emscripten_cancel_main_loop();
    delete source;
    EndProgram(status);
}

void RunOneFrame(void* argument) {
    auto* source = static_cast<FrameSource*>(argument);
    try {
        if (source->Frame()) {
            // Counted for the page, its tests and the benchmark: frames the game has run.
            EM_ASM({ Module.crumpleFrames = (Module.crumpleFrames || 0) + 1; });
            return;
        }
        EndWith(source, source->Finish());
    } catch (const std::exception& e) {
        std::cerr << "crumple: " << e.what() << '\n';
        EndWith(source, 1);
    }
}

// A hidden tab gets no animation frames, so the game stands still; its sound is stopped here,
// since WebAudio would go on playing what OpenAL last queued.
EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    const int hidden = event->hidden ? 1 : 0;
    // clang-format off
    EM_ASM({
        if (typeof AL === 'undefined' || !AL.contexts)
            return;
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx)
                $0 ? context.audioCtx.suspend() : context.audioCtx.resume();
        }
    }, hidden);
    // clang-format on
    return EM_FALSE;
}

}  // namespace

int RunFrames(std::unique_ptr<FrameSource> source) {
    // The browser calls back once per animation frame. The source lives on the heap, since the
    // stack under this call is given up when the browser takes over.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    emscripten_set_main_loop_arg(RunOneFrame, source.release(), 0, 1);
    return 0;  // not reached: the call above hands the page to the browser
}

int EndProgram(int status) {
    std::cout.flush();
    std::cerr.flush();
    emscripten_force_exit(status);
    return status;
}

}  // namespace crumple::platform
