#pragma once
// Stored records and enumerations shaped like the game's, described to the serializer.
#include "core/Codec.h"
#include "missions/Achievement.h"
#include "missions/Loadout.h"

#include <memory>
#include <string>
#include <vector>

namespace core::test {

enum class DethType { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };

// The game's own stored records.
using SaveLoadAchievmentStruct = ::Achievement::SaveLoadAchievmentStruct;

using Loadout = Game::Shop::Loadout;

// Tasks are held by pointer to their base, as quest lists hold them.
struct TaskBase {
    virtual ~TaskBase() = default;
    std::string Name;
    int32_t Reward = 0;
};

struct KillTask : TaskBase {
    int32_t Count = 0;
    std::shared_ptr<TaskBase> Next;  // a follow-up task
};

struct Quest {
    std::string Title;
    std::vector<std::shared_ptr<TaskBase>> Tasks;
};

inline std::shared_ptr<KillTask> MakeKill(std::string name, int32_t reward, int32_t count) {
    auto t = std::make_shared<KillTask>();
    t->Name = std::move(name);
    t->Reward = reward;
    t->Count = count;
    return t;
}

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
        d.Tag("Test.KillTask").Field("Count", &T::Count).Field("Next", &T::Next).Base<core::test::TaskBase>();
    }
};

template <>
struct core::Serial<core::test::Quest> {
    using T = core::test::Quest;
    static void Describe(RecordDescription<T>& d) {
        d.Tag("Test.Quest").Field("Title", &T::Title).Field("Tasks", &T::Tasks);
    }
};

namespace core::test {

// Texts can name only described types; the game describes its own at start-up.
inline void RegisterTestTypes() {
    TypeOf<DethType>();
    TypeOf<SaveLoadAchievmentStruct>();
    TypeOf<Loadout>();
    TypeOf<KillTask>();
    TypeOf<Quest>();
    TypeOf<OrderedMap<std::string, bool>>();
    TypeOf<OrderedMap<int32_t, int32_t>>();
}

}  // namespace core::test
