// Mesa's software rasteriser and LLVM keep a few allocations until the process ends (the
// driver's screen, shader caches). Two things let LeakSanitizer tell them from ours:
// - the suppressions below name only those libraries, so our own leaks still fail the run;
// - the driver libraries are pinned in memory once loaded, because a library unloaded before the
//   leak check leaves stacks that name no library at all and so match no suppression.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <link.h>

#include <array>
#include <string>
#include <vector>

#include "platform/render/RenderError.h"
#include "platform/render/offscreen/OffscreenRenderer.h"

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:_dri.so\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n"
           "leak:libdrm\n";
}

namespace {

constexpr std::array<const char*, 6> DriverLibraries = {
    "libgallium", "libLLVM", "_dri.so", "libEGL_mesa", "libglapi", "libdrm"};

int CollectDriverLibrary(dl_phdr_info* info, size_t, void* out) {
    std::string name = info->dlpi_name ? info->dlpi_name : "";
    for (const char* part : DriverLibraries) {
        if (name.find(part) != std::string::npos)
            static_cast<std::vector<std::string>*>(out)->push_back(name);
    }
    return 0;
}

/// Loads Mesa once through a throwaway offscreen context and keeps its libraries loaded.
class PinMesa : public ::testing::Environment {
public:
    void SetUp() override {
        try {
            crumple::platform::OffscreenRenderer probe(8, 8);
            std::vector<std::string> names;
            dl_iterate_phdr(CollectDriverLibrary, &names);
            for (const auto& name : names)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        } catch (const crumple::platform::RenderError&) {
            // No EGL: the tests that need it say so and skip.
        }
    }
};

[[maybe_unused]] auto* const pinMesa = ::testing::AddGlobalTestEnvironment(new PinMesa);

}  // namespace
