/*
 * Keeps the coin count in `money` and mirrors it to the prefs and the on-screen text. OnStart
 * prepares the optional sound, then Load checks the stored count against its tag; AddMoney changes
 * the count, then saves and shows it.
 */
#include "garage/PlayerMoney.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "garage/SavedMoney.h"
#include "garage/Utilities.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace crumple::garage {

void PlayerMoney::OnStart() {
    if (withSound) {
        auto& source = Object().AddComponent<platform::AudioSource>();
        source.playOnAwake = false;
        source.clip = platform::LoadAudioClip(GetScene().GetEngine().Assets(), clickSound);
        audioSource_ = source;
    }
    Load();
}

void PlayerMoney::Load() {
    platform::PrefsStore& prefs = GetScene().GetEngine().Prefs();
    // Comes before the first access to the tag key, so that a message from the reads below cannot
    // name it.
    SavedMoney::HideTagKey(prefs);
    // Stays empty when no count is stored, so a new player skips the check and keeps the default
    // of `money`.
    std::optional<std::string> expected;
    if (prefs.HasKey(SavedMoney::MoneyKey)) {
        money = prefs.GetInt(SavedMoney::MoneyKey, money);
        expected = Utilities::Md5Sum(std::to_string(money));
    }
    std::optional<std::string> stored;
    if (prefs.HasKey(Utilities::moneyVerifyField)) {
        stored = prefs.GetString(Utilities::moneyVerifyField);
    }
    // A missing tag also differs from an expected one, so a count stored without its tag is reset
    // too. Saving the 0 gives it a matching tag for the next load.
    if (expected && expected != stored) {
        money = 0;
        Save();
    }
    ShowMoney();
}

void PlayerMoney::Save() {
    SavedMoney::Save(GetScene().GetEngine().Prefs(), money);
}

void PlayerMoney::ShowMoney() {
    if (moneyTxt)
        moneyTxt->text = std::to_string(money);
}

void PlayerMoney::AddMoney(int _money, bool sound) {
    // A count that would pass the int range stays at its end rather than wrapping to the
    // other sign.
    long long sum = static_cast<long long>(money) + _money;
    money = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    Save();
    ShowMoney();
    if (withSound && sound && audioSource_)
        audioSource_->Play();
}

void PlayerMoney::DescribeFields(platform::FieldList<PlayerMoney>& fields) {
    fields.Field("withSound", &PlayerMoney::withSound)
        .Field("moneyTxt", &PlayerMoney::moneyTxt)
        .Field("money", &PlayerMoney::money)
        .Field("clickSound", &PlayerMoney::clickSound);
}

}  // namespace crumple::garage
