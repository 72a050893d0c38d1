#include <emscripten.h>

#include "platform/app/ProcessLauncher.h"
#include "platform/app/WebAddress.h"

namespace crumple::platform {

// A page starts no programs. The one thing the game starts on the desktop is the browser for a
// web address, which here is a new tab; noopener keeps that page from reaching this one.
bool SpawnLauncher::Start(const std::vector<std::string>& arguments, std::string& error) {
    if (arguments.size() != 2 || arguments[0] != "xdg-open" || !IsWebAddress(arguments[1])) {
        error = "a page cannot start programs; only web addresses open, in a new tab";
        return false;
    }
    // With noopener the browser answers null whether or not the tab opened, so there is no
    // answer to check.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, arguments[1].c_str());
    return true;
}

}  // namespace crumple::platform
