// Mesa's software rasteriser and LLVM keep a few allocations until the process ends (shader
// caches, the driver's screen). LeakSanitizer reads these suppressions when the program starts;
// they name only those libraries, so our own leaks still fail the run.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:swrast_dri\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n"
           "leak:libdrm\n";
}
