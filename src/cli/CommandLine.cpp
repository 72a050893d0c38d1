#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/PrefsCommand.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsError.h"

#ifndef CRUMPLE_VERSION
#define CRUMPLE_VERSION "0.0.0"
#endif

namespace crumple::cli {

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Environment& environment) {
    CLI::App app{"Crumple: arena car combat. Ram the other cars; the last car running wins.",
                 "crumple"};
    app.set_version_flag("--version", std::string("crumple ") + CRUMPLE_VERSION);
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder of the saved data (default $XDG_DATA_HOME/crumple)");

    PrefsRequest prefs;
    auto* prefsCommand = app.add_subcommand("prefs", "Look into or change the saved data");
    prefsCommand->require_subcommand(1);
    prefsCommand->add_subcommand("list", "Every saved key and value")->callback([&] {
        prefs.action = PrefsRequest::Action::List;
    });
    auto* get = prefsCommand->add_subcommand("get", "The value saved under KEY");
    get->add_option("KEY", prefs.key, "Saved-data key")->required();
    get->callback([&] { prefs.action = PrefsRequest::Action::Get; });
    auto* set = prefsCommand->add_subcommand(
        "set", "Save VALUE under KEY (a whole number is saved as one)");
    set->add_option("KEY", prefs.key, "Saved-data key")->required();
    set->add_option("VALUE", prefs.value, "The value")->required();
    set->add_flag("--text", prefs.valueIsText, "Save VALUE as text even when it is a number");
    set->callback([&] { prefs.action = PrefsRequest::Action::Set; });
    prefsCommand->add_subcommand("path", "Where the saved data is")->callback([&] {
        prefs.action = PrefsRequest::Action::Path;
    });

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here too, with a zero exit code; usage errors exit 2.
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }

    try {
        std::filesystem::path dataFolder =
            dataDir.empty() ? platform::DefaultDataFolder(environment.getenv("XDG_DATA_HOME"),
                                                          environment.getenv("HOME"))
                            : std::filesystem::path(dataDir);
        if (prefsCommand->parsed())
            return RunPrefsCommand(prefs, dataFolder, out, err);
    } catch (const platform::PrefsError& e) {
        err << "crumple: " << e.what() << '\n';
        return 1;
    } catch (const std::runtime_error& e) {
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    // Until there is an arena to drive in, the bare command explains itself.
    out << app.help();
    return 0;
}

}  // namespace crumple::cli
