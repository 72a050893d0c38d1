#pragma once

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::testing {

/// Writes "label:Hook" to the scene's log for every hook it receives.
class Recorder : public platform::Component {
public:
    std::string label = "?";
    platform::Ref<Recorder> partner;  ///< another recorder of the same file, for reference tests
    platform::Ref<platform::SceneObject> target;

    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnFixedStep() override { Note("FixedStep"); }
    void OnFrame() override { Note("Frame"); }
    void OnLateFrame() override { Note("LateFrame"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

    static void DescribeFields(platform::FieldList<Recorder>& fields) {
        fields.Field("label", &Recorder::label)
            .Field("partner", &Recorder::partner)
            .Field("target", &Recorder::target);
    }

private:
    void Note(const char* hook) { GetScene().GetLog().Info(label + ":" + hook); }
};

/// The recorded lines, in order, optionally only those of one hook. Other parts of the engine
/// log at other levels; the recorder writes information lines only.
inline std::vector<std::string> Lines(const platform::MemoryLogSink& sink,
                                      const std::string& onlyHook = "") {
    std::vector<std::string> out;
    for (const auto& line : sink.lines) {
        if (line.level != platform::LogLevel::Info)
            continue;
        if (onlyHook.empty() || line.text.ends_with(":" + onlyHook))
            out.push_back(line.text);
    }
    return out;
}

}  // namespace crumple::testing
