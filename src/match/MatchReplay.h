#pragma once

namespace crumple::platform {
class PrefsStore;
class Scene;
struct ReplayHeader;
struct RecorderHooks;
}  // namespace crumple::platform

namespace crumple::match {

/// Whether a scene holds a match: the scenes a replay is kept of.
bool IsMatchScene(platform::Scene& scene);
/// Notes in `header` what of the saved data the match reads: the chosen car, the cars' paint and
/// the coins.
void DescribeMatch(platform::Scene& scene, platform::ReplayHeader& header);
/// Puts those saved values into `prefs`, the coins with their tag, as the match found them.
void RestoreMatchSaves(platform::PrefsStore& prefs, const platform::ReplayHeader& header);

}  // namespace crumple::match
