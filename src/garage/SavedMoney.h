#pragma once

namespace crumple::platform {
class PrefsStore;
}

namespace crumple::garage {

/// The coin count and its integrity tag as the saved data keeps them, for the wallet and for
/// tools that set the coins.
struct SavedMoney {
    static constexpr const char* MoneyKey = "money";

    /// Stores the count under "money" and the tag of its decimal text under the tag key, in one
    /// transaction: a crash keeps both or neither, never a count with another count's tag.
    static void Save(platform::PrefsStore& prefs, int money);

    /// Keeps the tag key out of every message and error of `prefs`.
    static void HideTagKey(platform::PrefsStore& prefs);
};

}  // namespace crumple::garage
