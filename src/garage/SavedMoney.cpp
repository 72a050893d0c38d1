/*
 * Writes the coin count and the salted digest of its decimal text as a pair, with the tag key
 * hidden before either write is made.
 */
#include "garage/SavedMoney.h"

#include <string>

#include "garage/Utilities.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::garage {

void SavedMoney::Save(platform::PrefsStore& prefs, int money) {
    HideTagKey(prefs);
    platform::PrefsStore::Transaction transaction(prefs);
    prefs.SetInt(MoneyKey, money);
    prefs.SetString(Utilities::moneyVerifyField, Utilities::Md5Sum(std::to_string(money)));
    transaction.Commit();
}

void SavedMoney::HideTagKey(platform::PrefsStore& prefs) {
    prefs.HideKey(Utilities::moneyVerifyField);
}

}  // namespace crumple::garage
