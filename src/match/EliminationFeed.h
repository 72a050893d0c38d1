#pragma once

#include <deque>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class Text;
}

namespace crumple::match {

/// A short list of the latest eliminations on screen ("Red Pickup is out"), newest last; each
/// line leaves after a few seconds.
class EliminationFeed : public platform::Component {
public:
    platform::Ref<platform::Text> lines;
    float showSeconds = 4;  ///< how long a line stays (s of game time)
    int maxLines = 3;       ///< older lines give way to new ones beyond this

    /// Adds a line now.
    void Report(std::string line);
    /// The lines shown, oldest first.
    std::string Shown() const;

    void OnFrame() override;

    static void DescribeFields(platform::FieldList<EliminationFeed>& fields);

private:
    struct Line {
        std::string text;
        double until = 0;
    };
    void Refresh();

    std::deque<Line> shown_;
};

}  // namespace crumple::match
