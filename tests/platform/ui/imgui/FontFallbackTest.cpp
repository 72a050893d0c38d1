/*
 * Damages the font files in a test's own asset folder, draws one frame without a graphics context,
 * and checks that both labels still appear and that the log names each bad file. Every case gets a
 * new fixture, renderer and painter, so no loaded font or log line carries over. The files are
 * changed before the painter is made, so it meets them only in their damaged state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "platform/render/null/NullRenderBackend.h"
#include "platform/ui/imgui/HeadlessUiPainter.h"

namespace crumple::testing {
namespace {

// Reads the whole file before returning, so a caller may write the result back to the same path.
// Asking for more bytes than there are gives the whole file.
std::string Prefix(const std::filesystem::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string all(std::istreambuf_iterator<char>(in), {});
    return all.substr(0, bytes);
}

// Both strings must stand in the same warning line; a file named in one line and a reason given in
// another count as nothing.
int WarningsNaming(const platform::MemoryLogSink& log, const std::string& file,
                   const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines) {
        n += line.level == platform::LogLevel::Warning &&
             line.text.find(file) != std::string::npos && line.text.find(text) != std::string::npos;
    }
    return n;
}

TEST(FontFallbackTest, ADamagedFaceIsNamedAndItsTextStillDraws) {
    const std::string regular = "fonts/DejaVuSans.ttf", bold = "fonts/DejaVuSans-Bold.ttf";
    struct Damage {
        std::string regular, bold;  ///< what replaces each file; "keep" leaves the shipped face
    };
    // These words, like "truncate", share a field with real file contents, so none of them can be
    // used as the contents of a damaged file.
    const std::string keep = "keep", remove = "remove";
    struct Case {
        const char* what;
        Damage damage;
        std::vector<std::pair<std::string, std::string>> warnings;  ///< file, text
    } cases[] = {
        {"both faces good", {keep, keep}, {}},
        {"regular empty",
         {"", keep},
         {{regular, "the file is empty; its text is drawn in the other"}}},
        {"bold cut short", {keep, "truncate"}, {{bold, "runs past the end of the file"}}},
        {"regular missing", {remove, keep}, {{regular, "the file is missing"}}},
        {"both garbage",
         {"not a font at all, only words", "\x7f\x45\x4c\x46 neither is this one"},
         {{regular, "ImGui's built-in font"}, {bold, "ImGui's built-in font"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        ui.CopyShippedFonts();
        for (auto [file, content] :
             {std::pair{regular, c.damage.regular}, std::pair{bold, c.damage.bold}}) {
            std::filesystem::path path = ui.assets.Path() / file;
            if (content == "truncate")
                ui.assets.Write(file, Prefix(path, std::filesystem::file_size(path) / 3));
            else if (content == remove)
                std::filesystem::remove(path);
            else if (content != keep)
                ui.assets.Write(file, content);
        }
        platform::NullRenderBackend backend(320, 180);
        auto painter = std::make_unique<platform::HeadlessUiPainter>(ui.assets.Path());
        // Taken before the move below: the backend then owns the painter, and this reference is
        // the way left to read its counts.
        const platform::HeadlessUiPainter& drawn = *painter;
        backend.SetOverlay(std::move(painter));
        ui.app.app.SetRenderBackend(&backend);
        ui.Load(R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "Plain", "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "ab", "fontSize": 40}]},
            {"name": "Heavy", "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "cd", "font": "DejaVu Sans Bold", "fontSize": 40}]}]})");
        ui.app.Frames(1);
        // Two labels of two letters make four glyphs of four corners, 16 vertices. The number
        // holds for every case, whichever face stands in.
        EXPECT_EQ(drawn.LastFrame().vertices, 4 * 4) << "every glyph of both labels is drawn";
        int warnings = 0;
        for (const auto& line : ui.app.log->lines)
            warnings += line.level == platform::LogLevel::Warning;
        // The total is compared as well, so an extra or repeated warning fails even when the
        // expected ones are there.
        EXPECT_EQ(warnings, static_cast<int>(c.warnings.size()));
        for (const auto& [file, text] : c.warnings)
            EXPECT_EQ(WarningsNaming(*ui.app.log, file, text), 1) << file << ": " << text;
        // The backend is declared after the fixture and destroyed first, so the app must let go of
        // its pointer here.
        ui.app.app.SetRenderBackend(nullptr);
    }
}

}  // namespace
}  // namespace crumple::testing
