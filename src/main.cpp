/*
 * Hands the arguments after the program name to RunCommandLine and its result to EndProgram.
 */
#include <cstdlib>
#include <iostream>

#include "cli/CommandLine.h"
#include "platform/app/FrameLoop.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return crumple::platform::EndProgram(
        crumple::cli::RunCommandLine(args, std::cout, std::cerr, {&std::getenv}));
}
