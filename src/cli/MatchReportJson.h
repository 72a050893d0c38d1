#pragma once

#include "match/MatchRunner.h"
#include "platform/scene/JsonFwd.h"

namespace crumple::cli {

/// One match as the sim report writes it.
nlohmann::json ToJson(const match::MatchReport& report);
/// The match back from what ToJson wrote; throws nlohmann's errors on anything else.
match::MatchReport MatchReportFromJson(const nlohmann::json& json);

}  // namespace crumple::cli
