/*
 * Turns the argument list into a request for one command and runs it. The options are bound to
 * request objects local to RunCommands, so parsing fills those in directly; afterwards the log
 * level, data folder and asset folder are settled and the command that was named gets its request.
 * Usage errors return 2 and runtime errors caught here return 1, while otherwise the command's own
 * result is passed on. Error output goes through an escaping stream set up before anything is
 * parsed.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

#include "cli/AdsOption.h"
#include "cli/AssetFolder.h"
#include "cli/EscapedLines.h"
#include "cli/PlayCommand.h"
#include "cli/PrefsCommand.h"
#include "cli/ReplayCommand.h"
#include "cli/SeedNumber.h"
#include "cli/ShotCamera.h"
#include "cli/ShotCommand.h"
#include "cli/SimCommand.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsError.h"

namespace crumple::cli {

namespace {

// Outside the browser build this throws MissingAssetsError when no folder is found, so it has to
// be called where runtime errors are caught.
std::filesystem::path DefaultAssetFolder() {
#ifdef __EMSCRIPTEN__
    // The page preloads the game's data into its own file system, always at the same place.
    return CRUMPLE_ASSET_DIR;
#else
    return FindAssetFolder({RunningExecutable(), CRUMPLE_BUILD_TREE, CRUMPLE_ASSET_DIR});
#endif
}

// CLI11 reads an empty string from a validator as acceptance and any other text as the error to
// show. The sim, play and shot commands share this check so that they accept the same seeds.
CLI::Validator SeedCheck() {
    return {SeedNumberProblem, "SEED"};
}

int RunCommands(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const Environment& environment) {
    CLI::App app{"Crumple: arena car combat. Ram the other cars; the last car running wins.",
                 "crumple"};
    app.set_version_flag("--version", std::string("crumple ") + CRUMPLE_VERSION);
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder of the saved data (default $XDG_DATA_HOME/crumple)");
    // Stays empty unless the option is given, which is the sign further down to search for the
    // folder. The directory check runs only on a value the user typed.
    std::string assetDir;
    app.add_option("--assets", assetDir,
                   "Folder of the game's data files (default: share/crumple beside bin/)")
        ->check(CLI::ExistingDirectory);
    std::string logLevelName;
    // The lookup after parsing dereferences its result without a test, so a name added to this
    // list must also be one that LogLevelNamed knows.
    app.add_option("--log-level", logLevelName,
                   "The least level of log line shown: debug, info, warning (default) or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    bool verbose = false;
    app.add_flag("-v", verbose, "Show the info lines too: short for --log-level info");

    // CLI11 keeps references to the fields of this and the other request objects and writes to
    // them during the parse, so they must live at least until it ends. An option that is not given
    // leaves its field at the value the request type starts with.
    SimRequest sim;
    auto* simCommand =
        app.add_subcommand("sim", "Play headless matches with your car on autopilot");
    simCommand->add_option("--matches", sim.matches, "Number of matches")
        ->check(CLI::Range(1, 1000000));
    simCommand
        ->add_option("--seed", sim.seed,
                     "Seed of the first match; a seed always plays the same matches")
        ->check(SeedCheck());
    simCommand
        ->add_option("--cars", sim.cars,
                     "Cars in each match, yours included; at most what the arena holds")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The whole text has to be a number: "4x" stops before the end and is refused, "0"
                // is read but is too small, and a value too large for an int comes back as a
                // failure.
                int count = 0;
                auto [end, failure] =
                    std::from_chars(text.data(), text.data() + text.size(), count);
                if (failure == std::errc() && end == text.data() + text.size() && count >= 1)
                    return {};
                return "a match needs a whole number of cars, 1 or more, not " + text;
            },
            "1 OR MORE"));
    simCommand
        ->add_option("--car", sim.carIndex,
                     "Your car by its place in the garage; saved as your choice")
        ->check(CLI::NonNegativeNumber);
    simCommand->add_flag("--any-car", sim.anyCar, "Let --car name a car you have not bought");
    // An empty name is turned down while parsing, so the user hears of it before any match is
    // played.
    simCommand->add_option("--report", sim.reportFile, "Write a JSON report to this file")
        ->check(CLI::Validator(
            [](std::string& text) {
                return text.empty() ? std::string("the report needs a file name") : std::string();
            },
            "FILE"));
    // Zero is refused as well as negative values.
    simCommand
        ->add_option("--time-limit", sim.timeLimit,
                     "Simulated seconds before a match counts as unfinished")
        ->check(CLI::PositiveNumber);
    simCommand
        ->add_option("--jobs", sim.jobs,
                     "Matches played at once on their own processes; the report is the same")
        ->check(CLI::Range(1, 256));
    AddAdsOption(*simCommand, sim.ads,
                 "; with it, the double-reward video is watched after each match, and the "
                 "matches are played one after another");

    PlayRequest play;
    auto* playCommand = app.add_subcommand(
        "play", "Play in a window from the logo: garage, then arena (arrows or WASD, space, Esc)");
    // capture_default_str copies the field's present value into the help text, so the default is
    // written only in the request type and the help follows it.
    playCommand->add_option("--scene", play.scene, "Scene to play")->capture_default_str();
    playCommand->add_option("--size", play.size,
                            "Window size, WIDTHxHEIGHT (default: the settings file's)");
    playCommand->add_flag("--fullscreen", play.fullscreen, "Fill the screen");
    // The leading exclamation mark makes CLI11 store false when the flag is given, so --no-vsync
    // turns play.vsync off.
    playCommand->add_flag("!--no-vsync", play.vsync, "Draw as fast as possible");
    // The function form reads a plain number and hands it to the lambda, which runs only when the
    // option is given; otherwise play.seed keeps its initial value. The seed check sees the text
    // before it is converted.
    playCommand
        ->add_option_function<std::uint64_t>(
            "--seed", [&play](std::uint64_t seed) { play.seed = seed; },
            "Seed of every draw (default: the clock's, logged at the start; a script's is fixed)")
        ->check(SeedCheck());
    playCommand->add_flag("--touch-controls", play.touchControls,
                          "Show the on-screen touch controls (a touch screen shows them anyway)");
    playCommand->add_flag("--colliders", play.colliders,
                          "Draw every collider and wheel as a flat box, models or not");
    playCommand->add_option("--audio-out", play.audioOut,
                            "Record the sound to this WAV file instead of playing it");
    playCommand
        ->add_option("--script", play.script,
                     "Play this script of steps in fixed frames as fast as possible")
        ->check(CLI::ExistingFile);
    playCommand->add_flag("--offscreen", play.offscreen,
                          "Draw the script's frames offscreen (needed for its screenshots)");
    AddAdsOption(*playCommand, play.ads, "");
    playCommand->add_option("--record", play.record,
                            "Also write the replay of each match to this file (the last one wins)");
    // The range spans 1000 down to 10 drawn frames per second of game time; 0.05, for example,
    // makes 20 frames of each second.
    playCommand
        ->add_option_function<float>(
            "--frame-time", [&play](float seconds) { play.frameTime = seconds; },
            "Seconds of game time each drawn frame advances, whatever the clock says "
            "(for tests on a busy machine; default: the clock's)")
        ->check(CLI::Range(0.001, 0.1));

    ReplayRequest replay;
    auto* replayCommand = app.add_subcommand(
        "replay", "Watch a recorded match again, in a window or drawn into pictures or a video");
    replayCommand->add_option("FILE", replay.file, "A replay (the data folder keeps the last 20)")
        ->required();
    replayCommand->add_flag("--offscreen", replay.offscreen,
                            "Draw without a window, into --out or --video");
    replayCommand->add_option("--out", replay.out, "Folder to write one PNG per video frame into");
    replayCommand->add_option("--video", replay.video, "MP4 file to encode with ffmpeg");
    replayCommand->add_option("--size", replay.size, "Picture or window size, WIDTHxHEIGHT")
        ->capture_default_str();
    // The view is checked while parsing, so a malformed one is a usage error reported before the
    // replay is opened. The shot command uses the same check, which keeps the two spellings alike.
    replayCommand
        ->add_option("--camera", replay.camera, "follow, overview, or closeup[:damaged|:N]")
        ->check(CLI::Validator([](std::string& text) { return CameraChoiceProblem(text); }, "VIEW"))
        ->capture_default_str();
    replayCommand->add_option("--from", replay.from, "Match seconds where the pictures start")
        ->check(CLI::NonNegativeNumber);
    replayCommand->add_option("--to", replay.to, "Match seconds where the pictures end")
        ->check(CLI::NonNegativeNumber);
    replayCommand->add_option("--fps", replay.framesPerSecond, "Pictures per second of match")
        ->check(CLI::Range(1, 120))
        ->capture_default_str();

    ShotRequest shot;
    auto* shotCommand =
        app.add_subcommand("shot", "Render a picture of a scene offscreen and save it as PNG");
    shotCommand->add_option("--scene", shot.scene, "Scene to show")->capture_default_str();
    // Zero is allowed, and the upper bound is one hour of simulated time.
    shotCommand->add_option("--time", shot.time, "Simulated seconds first, matches on autopilot")
        ->check(CLI::Range(0.0, 3600.0))
        ->capture_default_str();
    shotCommand->add_option("--size", shot.size, "Picture size, WIDTHxHEIGHT")
        ->capture_default_str();
    shotCommand->add_option("--seed", shot.seed, "Seed of the match shown")->check(SeedCheck());
    shotCommand->add_option("--car", shot.car, "Your car by its place in the garage")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    shotCommand
        ->add_option("--camera", shot.camera,
                     "follow (behind your car), overview, or closeup[:CAR]: a few metres from "
                     "the dents of your car, of the most damaged (closeup:damaged) or of the "
                     "Nth car of a sim report (closeup:N)")
        ->check(CLI::Validator([](std::string& text) { return CameraChoiceProblem(text); }, "VIEW"))
        ->capture_default_str();
    shotCommand->add_option("--out", shot.out, "PNG file to write")->capture_default_str();
    shotCommand->add_flag("--colliders", shot.colliders,
                          "Draw every collider and wheel as a flat box, models or not");
    shotCommand->add_option("--audio-out", shot.audioOut,
                            "Record the sound of the simulated time to this WAV file");

    // All the prefs subcommands fill this one request: each one's callback sets the action during
    // the parse, and RunPrefsCommand reads it afterwards.
    PrefsRequest prefs;
    auto* prefsCommand = app.add_subcommand("prefs", "Look into or change the saved data");
    // Exactly one subcommand must follow, so a bare "prefs" is a usage error. It also means that
    // get and set can share the key field, as they never both run.
    prefsCommand->require_subcommand(1);
    prefsCommand->add_subcommand("list", "Every saved key and value")->callback([&] {
        prefs.action = PrefsRequest::Action::List;
    });
    auto* get = prefsCommand->add_subcommand("get", "The value saved under KEY");
    get->add_option("KEY", prefs.key, "Saved-data key")->required();
    get->callback([&] { prefs.action = PrefsRequest::Action::Get; });
    auto* set = prefsCommand->add_subcommand(
        "set",
        "Save VALUE under KEY (a whole number is saved as one; money is saved with its tag)");
    // Positional arguments are filled in the order they are added, so in "prefs set name 5" the
    // key is name and the value 5. Swapping these two lines would swap their meaning.
    set->add_option("KEY", prefs.key, "Saved-data key")->required();
    set->add_option("VALUE", prefs.value, "The value")->required();
    set->add_flag("--text", prefs.valueIsText, "Save VALUE as text even when it is a number");
    set->callback([&] { prefs.action = PrefsRequest::Action::Set; });
    prefsCommand->add_subcommand("path", "Where the saved data is")->callback([&] {
        prefs.action = PrefsRequest::Action::Path;
    });

    // CLI11's vector overload takes arguments from the back, so they are handed over reversed: sim
    // --cars 4 goes in as 4, --cars, sim. It expects no program name, so args must not contain
    // one.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here too, with a zero exit code; usage errors exit 2.
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }

    // A named level wins over the short flag: "-v --log-level error" shows only errors, and with
    // neither of them the level is warning.
    platform::LogLevel logLevel = verbose ? platform::LogLevel::Info : platform::LogLevel::Warning;
    if (!logLevelName.empty())
        logLevel = *platform::LogLevelNamed(logLevelName);
    // The level is copied into every request that has one because it is not known yet which
    // command will run, and the bare command may use either the play or the sim request.
    sim.logLevel = play.logLevel = shot.logLevel = replay.logLevel = logLevel;

    try {
        // With --data-dir the environment is not consulted at all. The folder goes to prefs, play
        // and sim only; shot and replay are not given it.
        std::filesystem::path dataFolder =
            dataDir.empty() ? platform::DefaultDataFolder(environment.getenv("XDG_DATA_HOME"),
                                                          environment.getenv("HOME"))
                            : std::filesystem::path(dataDir);
        // Handled before the asset search, so the saved data can be listed or changed even where
        // no game data is found.
        if (prefsCommand->parsed())
            return RunPrefsCommand(prefs, dataFolder, out, err);
        // A folder given with --assets is used as it is; the search, which may throw, runs only
        // without one.
        if (assetDir.empty())
            assetDir = DefaultAssetFolder().string();
        if (shotCommand->parsed())
            return RunShotCommand(shot, assetDir, out, err);
        if (replayCommand->parsed())
            return RunReplayCommand(replay, assetDir, environment, out, err);
        if (playCommand->parsed())
            return RunPlayCommand(play, dataFolder, assetDir, environment, out, err);
        // The bare command opens the window where there is a display, else plays headless.
        if (!simCommand->parsed() && HasDisplay(environment))
            return RunPlayCommand(play, dataFolder, assetDir, environment, out, err);
        // Reached by the sim command and by the bare command without a display. In the second case
        // the request holds its initial values apart from the log level.
        return RunSimCommand(sim, dataFolder, assetDir, out, err);
    } catch (const platform::PrefsError& e) {
        err << "crumple: " << platform::Printable(e.what()) << '\n';
        return 1;
    } catch (const std::runtime_error& e) {
        // A failed asset search ends here too, and its message lists the places tried and names
        // the --assets option.
        err << "crumple: " << platform::Printable(e.what()) << '\n';
        return 1;
    }
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Environment& environment) {
    // Errors quote options, scripts, asset files and the saved data, and CLI11 writes its own:
    // every line is escaped on its way. What goes to `out` is escaped where it is written, as
    // the progress bar moves with a carriage return.
    EscapedLines escapedErr(err);
    return RunCommands(args, out, escapedErr, environment);
}

}  // namespace crumple::cli
