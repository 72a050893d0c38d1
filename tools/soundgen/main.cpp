// Makes the game's sounds and music. Run by hand; its output is committed, so builds never
// need it, espeak-ng or sox:
//     soundgen assets/resources
// or one sound alone (the others left as they are):
//     soundgen assets/resources logo_sting
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "Programs.h"
#include "platform/audio/WavFile.h"

namespace fs = std::filesystem;
using namespace crumple::soundgen;

namespace {

// Takes the channel count from the buffer itself, so the stereo logo sting and the mono effects go
// through the same path. The folder must already exist; main creates it first.
void Write(const fs::path& folder, const std::string& name, const Buffer& sound) {
    crumple::platform::WriteWav(folder / (name + ".wav"), SampleRate, sound.channels,
                                sound.ToPcm());
    std::printf("%-18s %5.2f s\n", name.c_str(), sound.Seconds());
}

// Each entry fills TrackStyle by position, so reordering that struct's fields would change the
// music. Every bar count is a multiple of the four-chord progression (36 bars are nine rounds), so
// a loop ends on a completed round.
std::vector<TrackStyle> Tracks() {
    return {
        {"music_scrapyard", 124, 32, 45, {0, 8, 3, 10}, {true, false, false, false}, 7, 0, true},
        {"music_demolition", 136, 36, 40, {0, 0, 5, 7}, {true, true, true, false}, 8, 0, true},
        {"music_junkyard_groove",
         100,
         28,
         43,
         {0, 3, 8, 7},
         {true, false, false, false},
         9,
         0.18,
         false},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER [logo_sting]\n");
        return 2;
    }
    fs::path out = argv[1];
    // Checked before any folder is created, so a mistyped name leaves the disk untouched.
    if (argc == 3 && std::string(argv[2]) != "logo_sting") {
        std::fprintf(stderr, "soundgen: no sound named %s\n", argv[2]);
        return 2;
    }
    try {
        fs::create_directories(out);
        // Comes first because both modes need it: the single-sound run returns right after, before
        // the scratch folder or any outside program is used.
        Write(out, "logo_sting", LogoSting());
        if (argc == 3)
            return 0;
        fs::path scratch = fs::temp_directory_path() / "crumple-soundgen";
        fs::create_directories(scratch);

        Write(out, "engine_loop", EngineLoop());
        Write(out, "engine_start", EngineStart());
        // Impact indexes three-element tables with the variant, so v must stay within 0 to 2. File
        // names count from 1: v = 0 writes impact_1.
        for (int v = 0; v < 3; ++v)
            Write(out, "impact_" + std::to_string(v + 1), Impact(v));
        Write(out, "glass_break", GlassBreak());
        Write(out, "mine_boom", MineBoom());
        Write(out, "beam_crackle", BeamCrackle());
        Write(out, "coin_bay", CoinChime());
        Write(out, "countdown_beep", CountdownBeep(false));
        Write(out, "countdown_go", CountdownBeep(true));
        Write(out, "button_press", ButtonPress());
        Write(out, "empty_click", EmptyClick());

        const std::pair<const char*, const char*> lines[] = {
            {"announcer_crash", "Crash!"},
            {"announcer_smash", "Smash!"},
            {"announcer_wreck", "Wreck!"},
            {"announcer_boom", "Boom!"},
        };
        // The speech goes straight to its WAV without passing through a Buffer, so there is no
        // length to print.
        for (auto [name, line] : lines) {
            SpeakAnnouncerLine(line, scratch, out / (std::string(name) + ".wav"));
            std::printf("%-18s spoken\n", name);
        }

        for (const TrackStyle& style : Tracks()) {
            Buffer track = RenderTrack(style);
            // The WAV is only the encoder's input and stays in scratch; the output folder receives
            // just the .ogg.
            fs::path wav = scratch / (style.name + ".wav");
            crumple::platform::WriteWav(wav, SampleRate, track.channels, track.ToPcm());
            EncodeVorbis(wav, out / (style.name + ".ogg"));
            std::printf("%-18s %5.2f s at %g bpm\n", style.name.c_str(), track.Seconds(),
                        style.bpm);
        }
        // Skipped when a step throws, so the intermediate files then remain; the next full run
        // accepts the existing folder.
        fs::remove_all(scratch);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
