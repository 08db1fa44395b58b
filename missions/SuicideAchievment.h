#pragma once
// The achievement for dying of every listed cause; its death kinds are what the death sequence
// reports to the mission hub.
#include "missions/Achievement.h"
#include "missions/SuicideAchievmentDethType.h"

class SuicideAchievment : public Achievement {
public:
    using DethType = SuicideAchievmentDethType;
};
