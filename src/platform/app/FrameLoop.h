#pragma once

#include <memory>

namespace crumple::platform {

/// A program that runs frame by frame: a window's game, a script playing in one.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    /// Runs one frame; false once the program is done (nothing more is drawn).
    virtual bool Frame() = 0;
    /// Ends the program after its last frame and gives its exit status.
    virtual int Finish() = 0;
};

/// Plays `source` until it is done. On the desktop this is a loop that returns the exit status.
/// In the browser each animation frame runs one Frame, the call never returns, and the program
/// ends with the status when the source is done (the page's Module.onExit sees it); an
/// exception out of a frame ends it with status 1 after printing what it says.
int RunFrames(std::unique_ptr<FrameSource> source);

/// The program's exit with `status` after main's work: returns it on the desktop; in the browser
/// ends the page's program, so that Module.onExit sees it too.
int EndProgram(int status);

}  // namespace crumple::platform
