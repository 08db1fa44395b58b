#pragma once
// Stored records and enumerations shaped like the game's, described to the serializer.
#include "core/Codec.h"

#include <string>
#include <vector>

namespace core::test {

enum class DethType { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };

struct SaveLoadAchievmentStruct {
    bool isDone = false;
    int32_t achiveCounter = 0;
    int32_t achiveTarget = 0;
};

struct Loadout {
    OrderedMap<std::string, int32_t> Weapons;
    OrderedMap<std::string, int32_t> Skin;
    std::vector<int32_t> ActiveSuperpowers;
    std::vector<int32_t> PasiveSuperpowers;
};

struct TaskBase {
    std::string Name;
    int32_t Reward = 0;
};

struct KillTask : TaskBase {
    int32_t Count = 0;
};

}  // namespace core::test

template <>
struct core::Serial<core::test::DethType> {
    static void Describe(EnumDescription<core::test::DethType>& d) {
        using E = core::test::DethType;
        d.Tag("SuicideAchievment+DethType")
            .Value("None", E::None)
            .Value("Drowing", E::Drowing)
            .Value("Falling", E::Falling)
            .Value("Explosion", E::Explosion)
            .Value("CarAccident", E::CarAccident)
            .Value("Shooting", E::Shooting);
    }
};

template <>
struct core::Serial<core::test::SaveLoadAchievmentStruct> {
    using T = core::test::SaveLoadAchievmentStruct;
    static void Describe(RecordDescription<T>& d) {
        d.Tag("Achievement+SaveLoadAchievmentStruct")
            .Field("isDone", &T::isDone)
            .Field("achiveCounter", &T::achiveCounter)
            .Field("achiveTarget", &T::achiveTarget);
    }
};

template <>
struct core::Serial<core::test::Loadout> {
    using T = core::test::Loadout;
    static void Describe(RecordDescription<T>& d) {
        d.Tag("Game.Shop.Loadout")
            .Field("Weapons", &T::Weapons)
            .Field("Skin", &T::Skin)
            .Field("ActiveSuperpowers", &T::ActiveSuperpowers)
            .Field("PasiveSuperpowers", &T::PasiveSuperpowers);
    }
};

template <>
struct core::Serial<core::test::TaskBase> {
    using T = core::test::TaskBase;
    static void Describe(RecordDescription<T>& d) {
        d.Tag("Test.TaskBase").Field("Name", &T::Name).Field("Reward", &T::Reward);
    }
};

template <>
struct core::Serial<core::test::KillTask> {
    using T = core::test::KillTask;
    static void Describe(RecordDescription<T>& d) {
        d.Tag("Test.KillTask").Field("Count", &T::Count).Base<core::test::TaskBase>();
    }
};

namespace core::test {

// Texts can name only described types; the game describes its own at start-up.
inline void RegisterTestTypes() {
    TypeOf<DethType>();
    TypeOf<SaveLoadAchievmentStruct>();
    TypeOf<Loadout>();
    TypeOf<KillTask>();
    TypeOf<OrderedMap<std::string, bool>>();
    TypeOf<OrderedMap<int32_t, int32_t>>();
}

}  // namespace core::test
