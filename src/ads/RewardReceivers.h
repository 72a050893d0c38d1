#pragma once

namespace crumple::ads {

/// The garage's side of the rewards: what a finished colour-unlock or free-coins video pays.
class GarageRewardReceiver {
public:
    virtual void OpenedRewardColor() = 0;
    virtual void FreeCoinsReward() = 0;

protected:
    ~GarageRewardReceiver() = default;
};

/// The match's side: a finished double-reward video pays the match reward once more.
class MatchRewardReceiver {
public:
    virtual void DoubleScore() = 0;

protected:
    ~MatchRewardReceiver() = default;
};

}  // namespace crumple::ads
