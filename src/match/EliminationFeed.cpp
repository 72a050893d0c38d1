/*
 * Keeps a queue of timed lines, oldest in front, and rewrites the text when it changes. Report
 * adds and trims; OnFrame drops what has expired.
 */
#include "match/EliminationFeed.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace crumple::match {

void EliminationFeed::Report(std::string line) {
    shown_.push_back({std::move(line), GetScene().Time().Time() + showSeconds});
    // At least one line is kept even if `maxLines` is set below 1, so the line just added
    // survives.
    while (static_cast<int>(shown_.size()) > std::max(maxLines, 1))
        shown_.pop_front();
    Refresh();
}

void EliminationFeed::OnFrame() {
    double now = GetScene().Time().Time();
    bool expired = false;
    // Looking at the front is enough while `showSeconds` stays the same, since older lines then
    // expire first. With 4 s, a line reported at 10 leaves in the first frame at 14 or later.
    while (!shown_.empty() && shown_.front().until <= now) {
        shown_.pop_front();
        expired = true;
    }
    if (expired)
        Refresh();
}

std::string EliminationFeed::Shown() const {
    std::string text;
    for (const Line& line : shown_) {
        if (!text.empty())
            text += '\n';
        text += line.text;
    }
    return text;
}

void EliminationFeed::Refresh() {
    if (lines)
        lines->text = Shown();
}

void EliminationFeed::DescribeFields(platform::FieldList<EliminationFeed>& fields) {
    fields.Field("lines", &EliminationFeed::lines)
        .Field("showSeconds", &EliminationFeed::showSeconds)
        .Min(0)
        .Field("maxLines", &EliminationFeed::maxLines)
        .Min(1);
}

}  // namespace crumple::match
