/*
 * Calls Frame until it returns false, then returns Finish's value; statuses pass unchanged.
 */
#include "platform/app/FrameLoop.h"

namespace crumple::platform {

int RunFrames(std::unique_ptr<FrameSource> source) {
    while (source->Frame()) {
    }
    return source->Finish();
}

int EndProgram(int status) {
    return status;
}

}  // namespace crumple::platform
