#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class AudioSource;
class Text;
}  // namespace crumple::platform

namespace crumple::garage {

/// The player's coin wallet. The count lives in the saved data under "money" with an integrity
/// tag; a count whose tag does not match is taken as tampered with and reset to 0. Every change
/// is saved before AddMoney returns.
class PlayerMoney : public platform::Component {
public:
    static constexpr int StartingMoney = 5000;

    bool withSound = false;
    platform::Ref<platform::Text> moneyTxt;
    int money = StartingMoney;  ///< also the count of a new player, until the first change
    std::string clickSound = "coin_bay";  ///< resource name of the coin sound

    int GetMoney() const { return money; }
    /// Adds a signed amount (no bounds), saves it with its tag, refreshes the text, and plays
    /// the coin sound when `sound` is true and the wallet has one.
    void AddMoney(int _money, bool sound);

    void OnStart() override;

    static void DescribeFields(platform::FieldList<PlayerMoney>& fields);

private:
    void Load();
    void Save();
    void ShowMoney();

    platform::Ref<platform::AudioSource> audioSource_;
};

}  // namespace crumple::garage
