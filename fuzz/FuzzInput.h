// What the fuzz targets make of an input: the first byte picks which data file the rest stands
// for, and the input gets an assets folder of its own where that file is replaced.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace crumple::fuzz {

namespace fs = std::filesystem;

/// The templates an input may stand for, by the first byte's value modulo 4 (0 is a scene).
inline constexpr const char* Templates[] = {"templates/cars/Van", "templates/weapons/Mine",
                                            "templates/weapons/StunBeam"};
/// Where a scene input is written, and its name to load.
inline constexpr const char* FuzzScene = "Fuzz";

/// One input: modulo 4, a first byte of 0 makes the rest an arena scene, 1 to 3 one of the
/// Templates ('0' and '1' lead the scene and car seeds of the corpus).
struct FuzzInput {
    int kind = 0;
    std::string_view content;

    static std::optional<FuzzInput> From(const std::uint8_t* data, std::size_t size) {
        if (size == 0)
            return std::nullopt;
        return FuzzInput{data[0] % 4, {reinterpret_cast<const char*>(data) + 1, size - 1}};
    }
    bool IsScene() const { return kind == 0; }
    /// The asset name the content replaces ("scenes/Fuzz" or one of the Templates).
    std::string AssetName() const {
        return IsScene() ? std::string("scenes/") + FuzzScene : Templates[kind - 1];
    }
};

/// A folder of its own for one input, under a fresh name in the temporary folder: the game's
/// assets linked in, but for the one file the input replaces, which is written there. Only the
/// folders on the way to that file are made; everything else is a link, so making one costs
/// little and the input never touches the real assets. Removed with the object: nothing is
/// left between two inputs, so the fuzzer's own exits (time up, runs done, an interrupt between
/// inputs) leave nothing, and an end inside an input (a crash, a timeout) only its few links.
class InputAssets {
public:
    explicit InputAssets(const FuzzInput& input) {
        std::string pattern = (fs::temp_directory_path() / "crumple-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the input: " + pattern);
        root_ = pattern;
        fs::path replaced = input.AssetName() + ".json";
        LinkTree(fs::absolute(CRUMPLE_ASSET_DIR), root_, replaced);
        std::ofstream(root_ / replaced, std::ios::binary)
            .write(input.content.data(), static_cast<std::streamsize>(input.content.size()));
    }
    ~InputAssets() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);  // removes the links, never what they point to
    }
    InputAssets(const InputAssets&) = delete;
    InputAssets& operator=(const InputAssets&) = delete;

    const fs::path& Root() const { return root_; }

private:
    /// Links every entry of `from` into the existing folder `to`, except along `replaced` (a
    /// path relative to both, its folders present in `from`): those folders are made and
    /// descended into, and the file itself is left out.
    static void LinkTree(const fs::path& from, const fs::path& to, const fs::path& replaced) {
        auto first = replaced.begin();
        fs::path rest;
        for (auto part = std::next(first); part != replaced.end(); ++part)
            rest /= *part;
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            fs::path name = entry.path().filename();
            if (name != *first) {
                fs::create_symlink(entry.path(), to / name);
            } else if (!rest.empty()) {
                fs::create_directory(to / name);
                LinkTree(entry.path(), to / name, rest);
            }
        }
    }

    fs::path root_;
};

/// The fuzzers run many thousands of inputs: the game's log would drown their own output.
class DiscardLog : public platform::LogSink {
public:
    void Write(platform::LogLevel, std::string_view) override {}
};

}  // namespace crumple::fuzz
