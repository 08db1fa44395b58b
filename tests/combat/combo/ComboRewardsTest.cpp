// The rewards of a combo weapon: what each effect changes and when it ends, the triggers by count,
// the finisher's block and its end, the chains each controller hears, and what stops the effects.
#include "combat/BaseComboVFX.h"
#include "combat/CombosPlaceholder.h"
#include "combat/ComboManager.h"
#include "combat/DamageBurstCombo.h"
#include "combat/DefenceBurstCombo.h"
#include "combat/EnrageCombo.h"
#include "combat/EntityManager.h"
#include "combat/ExperienceBurstCombo.h"
#include "combat/HPRegenCombo.h"
#include "combat/ImuneToFallCombo.h"
#include "combat/SpecialWeaponComboController.h"
#include "combat/SpeedBurstCombo.h"
#include "combat/TrailedComboVFX.h"
#include "combat/MeleeWeapon.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/HitEntity.h"
#include "player/LevelManager.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"
#include "player/PlayerInfoManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::World;
using Game::Character::HitEntity;
using Game::Effects::BaseComboVFX;
using Game::Effects::TrailedComboVFX;
using W = Game::Shop::WeaponNameList;
using Effect = ComboManager::BaseComboEffect;
using Info = ComboManager::ComboInfo;

namespace {

// Counts its starts, so a trigger's firing shows even for a reward that changes nothing.
struct CountingEffect : Effect {
    int starts = 0;
    using Effect::StartEffect;
    void StartEffect(const Info& info) override {
        // Counted before the base class runs, so the count does not depend on what the base does
        // with the step.
        ++starts;
        Effect::StartEffect(info);
    }
};

// Sets up the whole reward chain in a small world: a die manager and a hero whose events stop
// effects, a ComboManager with its meter, and helpers for combo weapons and effects. A test
// creates its controllers and effects, fills the triggers, calls Start so that a frame passes over
// them, and only then kills. Weapon and inVehicle are read through callbacks, so changing them
// between kills takes effect at once.
class ComboRewardsTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        // The death event lives on this object and the vehicle event on the hero; both exist
        // before the combo manager is activated, so whatever it or a later controller looks up is
        // already there.
        deaths = GameObject::Create("Deaths")->AddComponent<Game::Character::PlayerDieManager>();
        hero = GameObject::Create("Hero")->AddComponent<Game::Character::Player>();
        auto* go = GameObject::Create("ComboManager");
        go->SetActive(false);
        manager = go->AddComponent<ComboManager>();
        manager->ComboPanel = GameObject::Create("Panel");
        manager->ComboMeterText = GameObject::Create("Text")->AddComponent<engine::Text>();
        manager->ComboMeterSlider = GameObject::Create("Bar")->AddComponent<engine::Slider>();
        manager->PlayerWeapon = [this] { return weapon; };
        manager->PlayerInVehicle = [this] { return inVehicle; };
        go->SetActive(true);
        // One frame passes before the test body, so the manager has started by the first kill.
        World::Get().Frame(0.02);
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }

    // A combo weapon holding the pistol; its triggers are filled by each test.
    SpecialWeaponComboController* ComboWeapon(bool weaponDependent = true, bool withWeapon = true) {
        GameObject* go = GameObject::Create("Pistol");
        // Inactive until the weapon and the WeaponDependent flag are in place, so the controller
        // does not become active half set up.
        go->SetActive(false);
        if (withWeapon) {
            auto* w = go->AddComponent<Game::Weapons::MeleeWeapon>();
            // The same value as the fixture's default weapon, so a plain Kill counts for this
            // weapon's chain. The Name below is what the meter shows for it.
            w->WeaponNameInList = W::Glock;
            w->Name = "Pocket pistol";
        }
        auto* c = go->AddComponent<SpecialWeaponComboController>();
        c->WeaponDependent = weaponDependent;
        go->SetActive(true);
        return c;
    }
    template <typename T>
    T* MakeEffect(float duration = 5.f) {
        auto* e = GameObject::Create("Effect")->AddComponent<T>();
        // Has to be set before the Start that follows in the test, because a look attached to the
        // effect takes its duration from here.
        e->EffectDuration = duration;
        return e;
    }
    void Start() { World::Get().Frame(0.02); }
    void RunFor(double seconds) {
        const double end = engine::Time::Now() + seconds;
        while (engine::Time::Now() < end - 1e-6) World::Get().Frame(0.02);
    }
    HitEntity* Kill(float experience = 100.f) {
        auto* victim = GameObject::Create("Victim")->AddComponent<HitEntity>();
        victim->ExperienceForAKill = experience;
        Game::Character::Extras::EntityManager::Instance()->PlayerKillEvent(victim);
        return victim;
    }
    // A hidden panel reads as an empty string, so an expected "" covers both a hidden meter and a
    // cleared text.
    std::string Meter() const { return manager->ComboPanel->ActiveSelf() ? manager->ComboMeterText->text : ""; }

    Game::Character::PlayerDieManager* deaths = nullptr;
    Game::Character::Player* hero = nullptr;
    ComboManager* manager = nullptr;
    W weapon = W::Glock;
    bool inVehicle = false;
};

TEST_F(ComboRewardsTest, OneTimeRewardsPayByTheCountUpToTheirCaps) {
    auto* info = GameObject::Create("Progress");
    info->AddComponent<Game::Character::PlayerInfoManager>();
    info->AddComponent<Game::Character::Stats::LevelManager>();
    auto* experience = MakeEffect<ExperienceBurstCombo>();
    auto* health = MakeEffect<HPRegenCombo>();
    Start();
    auto* progress = Game::Character::PlayerInfoManager::Instance();
    auto* victim = GameObject::Create("Victim")->AddComponent<HitEntity>();
    // At 200 for the victim, one step of 0.05 is worth 10 experience.
    victim->ExperienceForAKill = 200.f;

    struct Case {
        int count;
        int experience;   // 0.05 a step, at most 1 times the victim's 200
        float healthFrom, healthTo;  // 0.05 of the maximum a step, at most 0.5, never above the maximum
    };
    hero->Health.Max = 100.f;
    // Count 30 hits both caps: 30 x 0.05 = 1.5 is cut to 1, paying 200, and to 0.5 for health, so
    // 20 rises by 50 to 70. Count 8 gives 0.4 of the maximum, and 90 + 40 stops at 100.
    const Case cases[] = {{1, 10, 50.f, 55.f}, {3, 30, 50.f, 65.f}, {30, 200, 20.f, 70.f}, {8, 80, 90.f, 100.f}};
    for (const Case& c : cases) {
        // Experience adds up over the cases, so only the difference is compared; health is set
        // afresh instead.
        const int before = progress->GetInfoValue(Game::Character::PlayerInfoType::Experience);
        hero->Health.Current = c.healthFrom;
        const Info step{W::Glock, c.count, victim};
        experience->StartEffect(step);
        health->StartEffect(step);
        EXPECT_EQ(progress->GetInfoValue(Game::Character::PlayerInfoType::Experience) - before, c.experience)
            << "count " << c.count;
        EXPECT_FLOAT_EQ(hero->Health.Current, c.healthTo) << "count " << c.count;
        // Paid at once: no buff runs, and stopping takes nothing back.
        EXPECT_FALSE(experience->IsActive());
        EXPECT_FALSE(health->IsActive());
        health->StopEffect(step);
        EXPECT_FLOAT_EQ(hero->Health.Current, c.healthTo);
    }
    // A victim already gone pays nothing.
    const int before = progress->GetInfoValue(Game::Character::PlayerInfoType::Experience);
    // With the victim of the cases above, count 4 would have paid 40; the empty reference is what
    // makes it nothing.
    experience->StartEffect(Info{W::Glock, 4, {}});
    EXPECT_EQ(progress->GetInfoValue(Game::Character::PlayerInfoType::Experience), before);
}

TEST_F(ComboRewardsTest, TimedRewardsRunWithTheirLookAndEndAfterTheirDuration) {
    struct Case {
        const char* name;
        std::function<Effect*()> make;
    };
    // The effects differ in type and share only the base class, so a case carries a function that
    // builds its own effect when its turn comes.
    const Case cases[] = {
        {"speed", [this] { return MakeEffect<SpeedBurstCombo>(4.f); }},
        {"damage", [this] { return MakeEffect<DamageBurstCombo>(4.f); }},
        {"defence", [this] { return MakeEffect<DefenceBurstCombo>(4.f); }},
        {"no fall", [this] { return MakeEffect<ImuneToFallCombo>(4.f); }},
        {"rage", [this] { return MakeEffect<EnrageCombo>(4.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Effect* effect = c.make();
        effect->MaxStacks = 5;
        effect->MultAsStackCount = true;
        GameObject* look = GameObject::Create("Look");
        auto* vfx = look->AddComponent<BaseComboVFX>();
        auto* glow = GameObject::Create("Glow", &look->transform())->AddComponent<engine::ParticleSystem>();
        // Stopped first, so that finding it playing later shows that the look started it.
        glow->Stop(true);
        vfx->ParticleEffects = {glow};
        effect->VFX = vfx;
        // The look gets its duration during this frame, so VFX and EffectDuration must both be set
        // before it.
        Start();
        EXPECT_FLOAT_EQ(vfx->EffectDuration, 4.f);  // the look takes the reward's duration

        // The chain's count as stacks, plus the step's own one, never beyond the most it holds.
        effect->StartEffect(Info{W::Glock, 2, {}});
        EXPECT_EQ(effect->currStacks, 3);
        // A start while the effect already runs replaces the stacks instead of adding to them: 9 +
        // 1 = 10 is cut to the MaxStacks of 5.
        effect->StartEffect(Info{W::Glock, 9, {}});
        EXPECT_EQ(effect->currStacks, 5);
        EXPECT_TRUE(effect->IsActive());
        EXPECT_TRUE(vfx->IsActive());
        EXPECT_TRUE(glow->isPlaying());

        // 3.9 seconds is just short of the duration of 4, and the next 0.2 brings it to 4.1. Both
        // starts happened at the same clock time, so either one would give this end.
        RunFor(3.9);
        EXPECT_TRUE(effect->IsActive());
        RunFor(0.2);
        EXPECT_FALSE(effect->IsActive());
        EXPECT_EQ(effect->currStacks, 0);
        EXPECT_FALSE(vfx->IsActive());
        EXPECT_FALSE(glow->isPlaying());
    }
}

TEST_F(ComboRewardsTest, TriggersFireFromTheirCountOnEveryLaterStepOfTheWeaponsChain) {
    SpecialWeaponComboController* combos = ComboWeapon();
    auto* atTwo = MakeEffect<CountingEffect>();
    auto* atThree = MakeEffect<CountingEffect>();
    // The higher count is listed first on purpose of the check: firing goes by the count of the
    // chain, not by the place in the list.
    combos->comboEffectTriggers = {{3, {atThree}}, {2, {atTwo}}};
    Start();

    struct Step {
        W weapon;
        int atTwo, atThree;
        const char* meter;
    };
    // The two numbers are running totals, not starts per step. The trigger at 2 fires on counts 2,
    // 3 and 4, which makes 3, and the one at 3 fires on counts 3 and 4, which makes 2. The last
    // row shows that a chain broken by another weapon begins again at 1 and is not resumed.
    const Step steps[] = {
        {W::Glock, 0, 0, "X1 COMBO with Pocket pistol"},
        {W::Glock, 1, 0, "X2 COMBO with Pocket pistol"},
        {W::Glock, 2, 1, "X3 COMBO with Pocket pistol"},
        {W::Glock, 3, 2, "X4 COMBO with Pocket pistol"},
        // Another weapon's kill starts its own chain: nothing fires, the meter goes.
        {W::Bat, 3, 2, ""},
        {W::Glock, 3, 2, "X1 COMBO with Pocket pistol"},
    };
    for (const Step& s : steps) {
        weapon = s.weapon;
        // One second between kills stays well inside the window, so only the change of weapon can
        // break the chain.
        RunFor(1);
        Kill();
        EXPECT_EQ(atTwo->starts, s.atTwo) << s.meter;
        EXPECT_EQ(atThree->starts, s.atThree) << s.meter;
        EXPECT_EQ(Meter(), s.meter);
    }
}

TEST_F(ComboRewardsTest, AControllerOfAllKillsFollowsTheOverallChainUnderTheKillersName) {
    // Neither tied to a weapon nor holding one, so the meter has to take its name from the weapon
    // that killed.
    SpecialWeaponComboController* combos = ComboWeapon(false, false);
    auto* atTwo = MakeEffect<CountingEffect>();
    combos->comboEffectTriggers = {{2, {atTwo}}};
    Start();
    Kill();
    weapon = W::Bat;
    RunFor(1);
    Kill();
    // The first kill was with the pistol and the second with the bat, so a count of 2 exists only
    // in the overall chain; the bat's own chain stands at 1.
    EXPECT_EQ(atTwo->starts, 1);
    EXPECT_EQ(Meter(), "X2 COMBO with Bat");
    // From a vehicle only the overall chain moves on, and this controller still hears it.
    inVehicle = true;
    RunFor(1);
    Kill();
    EXPECT_EQ(atTwo->starts, 2);
}

TEST_F(ComboRewardsTest, AFinisherClearsTheOthersAndRestsTheWeaponUntilItEnds) {
    SpecialWeaponComboController* combos = ComboWeapon();
    // Lasts 30 seconds, longer than the whole test, so when it is found stopped the finisher did
    // it and not its own duration.
    auto* buff = MakeEffect<SpeedBurstCombo>(30.f);
    auto* rage = MakeEffect<EnrageCombo>(6.f);
    rage->IsFinisher = true;
    auto* after = MakeEffect<CountingEffect>();
    combos->comboEffectTriggers = {{1, {buff}}, {3, {rage, after}}};
    Start();
    Kill();
    RunFor(1);
    Kill();
    EXPECT_TRUE(buff->IsActive());
    RunFor(1);
    Kill();  // the third: the finisher stops the buff started before it, then starts with the rest
    EXPECT_TRUE(rage->IsActive());
    EXPECT_EQ(after->starts, 1);
    EXPECT_FALSE(buff->IsActive());
    EXPECT_FALSE(combos->comboAllowed);
    // The block lasts as long as the finisher's own duration of 6. No frame passes between the
    // kill and this line, so the clock still shows the time of the kill.
    EXPECT_DOUBLE_EQ(combos->stopCDTime, engine::Time::Now() + 6.0);

    RunFor(1);
    Kill();  // blocked: nothing fires and the meter goes
    EXPECT_FALSE(buff->IsActive());
    EXPECT_EQ(after->starts, 1);
    EXPECT_EQ(Meter(), "");

    // With the second before it this makes 6.1 seconds since the finisher, just past its 6.
    RunFor(5.1);  // the block is over: the weapon's chain starts again
    EXPECT_TRUE(combos->comboAllowed);
    EXPECT_EQ(combos->stopCDTime, 0);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    // Four kills, the blocked one included: the end of the block clears the weapon's chain but
    // leaves the overall chain alone.
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 4);
    RunFor(0.1);
    Kill();
    EXPECT_EQ(Meter(), "X1 COMBO with Pocket pistol");
    // The new chain stands at 1, which is enough for the buff's trigger, so the weapon rewards
    // again from its first kill.
    EXPECT_TRUE(buff->IsActive());
}

TEST_F(ComboRewardsTest, DisallowRestsForItsCooldownAndAWeaponlessControllerStaysBlocked) {
    SpecialWeaponComboController* combos = ComboWeapon();
    // Asks for a weapon's chain but has no weapon on its object, so it is already blocked after
    // its first frame.
    SpecialWeaponComboController* weaponless = ComboWeapon(true, false);
    auto* effect = MakeEffect<CountingEffect>();
    combos->comboEffectTriggers = {{1, {effect}}};
    weaponless->comboEffectTriggers = {{1, {effect}}};
    Start();
    EXPECT_FALSE(weaponless->comboAllowed);

    // The kill right after this falls inside the block. The two runs then stop at 1.9 and 2.1
    // seconds, on either side of the cooldown of 2.
    combos->DisallowCombo(2.f);
    Kill();
    EXPECT_EQ(effect->starts, 0);
    RunFor(1.9);
    EXPECT_FALSE(combos->comboAllowed);
    RunFor(0.2);
    EXPECT_TRUE(combos->comboAllowed);
    Kill();
    // Both controllers share this effect, so a second start would show here if the weaponless one
    // fired too.
    EXPECT_EQ(effect->starts, 1);  // only the armed one
    // Ten seconds without a change: this block has no cooldown that could run out.
    RunFor(10);
    EXPECT_FALSE(weaponless->comboAllowed);
}

TEST_F(ComboRewardsTest, DeathStopsTheEffectsAndTheChainsATripInOrOutStopsOnlyTheEffects) {
    SpecialWeaponComboController* combos = ComboWeapon();
    // Outlasts the test, so the stops below can come only from the vehicle and death events.
    auto* buff = MakeEffect<DamageBurstCombo>(30.f);
    combos->comboEffectTriggers = {{1, {buff}}};
    Start();
    Kill();
    RunFor(1);
    Kill();
    ASSERT_TRUE(buff->IsActive());

    // Raised on the hero as the game's own event, without a vehicle; inVehicle stays false, so the
    // next kill still counts for the weapon.
    hero->PlayerGetInOutVehicleEvent(true);
    EXPECT_FALSE(buff->IsActive());
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 2);
    // The chain was kept at 2, so this kill makes it 3 and starts the buff again, which gives the
    // death below something to stop.
    Kill();
    ASSERT_TRUE(buff->IsActive());

    // Unlike the vehicle trip, a death clears both chains as well as the effects, and the meter
    // goes with them.
    deaths->PlayerDiedEvent(static_cast<float>(engine::Time::Now()));
    EXPECT_FALSE(buff->IsActive());
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(Meter(), "");
}

TEST_F(ComboRewardsTest, LooksPlayFlashAndTrailWhileTheyRun) {
    GameObject* go = GameObject::Create("Look");
    auto* look = go->AddComponent<TrailedComboVFX>();
    auto* glow = GameObject::Create("Glow", &go->transform())->AddComponent<engine::ParticleSystem>();
    auto* flash = GameObject::Create("Flash", &go->transform())->AddComponent<engine::ParticleSystem>();
    glow->Stop(true);
    flash->Stop(true);
    // Without steady emission, the single particle counted below must come from the one-shot start
    // of the look.
    flash->emissionRate = 0.f;
    GameObject* trail = GameObject::Create("Trail", &go->transform());
    trail->SetActive(false);
    look->ParticleEffects = {glow};
    look->OneshotParticles = {flash};
    look->Trails = {trail};
    look->EffectDuration = 2.f;
    Start();

    look->StartEffect();
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_EQ(flash->particleCount(), 1);
    // A one-shot particle system emits but is not set playing, while the glow keeps playing until
    // the look ends.
    EXPECT_FALSE(flash->isPlaying());
    EXPECT_TRUE(trail->ActiveSelf());
    // 2.1 seconds passes the look's duration of 2; the look ends by itself, with no call to stop
    // it.
    RunFor(2.1);
    EXPECT_FALSE(look->IsActive());
    EXPECT_FALSE(glow->isPlaying());
    EXPECT_FALSE(trail->ActiveSelf());

    // A holder of rewards goes under the combo manager.
    GameObject* holder = GameObject::Create("Combos", &go->transform());
    holder->AddComponent<CombosPlaceholder>();
    Start();
    // It was created under the look's object, so finding the manager as its parent shows that it
    // moved itself during the frame.
    EXPECT_EQ(holder->transform().Parent(), &manager->transform());
}

TEST_F(ComboRewardsTest, AKillPastTheWindowBeforeTheFrameCheckStartsANewChain) {
    Kill();
    RunFor(1);
    Kill();
    ASSERT_EQ(manager->OverallComboInfo().ComboMultiplier, 2);
    // The frame check does not run; the next kill comes long after the window.
    manager->SetEnabled(false);
    // With the manager disabled, its frame check cannot clear the chain during these seconds, so
    // the old count of 2 is still there when the next kill arrives.
    RunFor(manager->MaxTime() + 2);
    Kill();
    // The kill itself compares the gap with the window and starts over at 1; without that, the
    // count would go on to 3.
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 1);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 1);
    RunFor(1);
    Kill();
    // The manager is still disabled, yet it hears kills, and one second after the last the new
    // chain grows as usual.
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 2);
}

}  // namespace
