/*
 * Hands speech and audio encoding to command-line programs. Both helpers build an argument list
 * and go through RunProgram, which blocks until the child has ended, so a later step can read the
 * file an earlier one wrote. A failure leaves as an exception and skips the steps after it.
 */
#include "Programs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

extern char** environ;

namespace crumple::soundgen {

void RunProgram(const std::vector<std::string>& argv) {
    // These pointers borrow the strings in argv, which outlives the call. The list must end in a
    // null pointer, and argv must hold at least the program's name.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        throw std::runtime_error("cannot run " + argv[0] + " (is it installed?)");
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed on " + argv.back());
}

// sox applies the effects in the order given. Its silence effect trims only the start here, so the
// sound is reversed, trimmed again and reversed back to clear the end too.
void SpeakAnnouncerLine(const std::string& line, const std::filesystem::path& scratch,
                        const std::filesystem::path& out) {
    auto raw = scratch / "voice.wav";
    // A deep, fast, excited male voice.
    RunProgram({"espeak-ng", "-v", "en-us+m3", "-s", "150", "-p", "30", "-a", "200", "-w",
                raw.string(), line});
    // Rounder and louder: trim the silence, lower the voice a little, drive it into a stadium.
    RunProgram({"sox",
                "-R",
                raw.string(),
                "-r",
                "44100",
                "-c",
                "1",
                "-b",
                "16",
                out.string(),
                "silence",
                "1",
                "0.01",
                "1%",
                "reverse",
                "silence",
                "1",
                "0.01",
                "1%",
                "reverse",
                "gain",
                "-8",
                "pitch",
                "-250",
                "highpass",
                "90",
                "overdrive",
                "8",
                "compand",
                "0.01,0.15",
                "-60,-60,-30,-10,0,-4",
                "-3",
                "pad",
                "0.02",
                "0.35",
                "reverb",
                "30",
                "50",
                "60",
                "norm",
                "-1"});
}

// sox picks the format from the file extension, and -R seeds its random numbers the same way each
// run.
void EncodeVorbis(const std::filesystem::path& wav, const std::filesystem::path& ogg) {
    RunProgram({"sox", "-R", wav.string(), "-C", "3", ogg.string()});
}

}  // namespace crumple::soundgen
