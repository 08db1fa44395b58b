#pragma once
// The scene's pickup service: drops of money, ammunition, energy and health packs from dying
// characters (at most 20 lying at a time), and the set of pickups taken or removed, which spawn
// points read to know that their pickup was taken.
#include "combat/AmmoTypes.h"
#include "core/SingletonCreated.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace Game::PickUps {

class PickUp;

class PickUpManager : public CreatedSingleton<PickUpManager> {
public:
    static constexpr const char* kObjectName = "PickUpManager";
    static constexpr int MaxPlacedPickups = 20;
    static constexpr int MinMoney = 80;
    static constexpr int MaxMoney = 120;

    enum class HealthPackType { Random = -1, Small = 0, Medium = 1, Large = 2 };

    // Pickup templates, sorted into their kinds when the manager is created.
    std::vector<engine::Weak<engine::GameObject>> Pickups;
    // Played where a pickup of the kind is taken; the other kinds play nothing here.
    std::shared_ptr<engine::AudioClip> MoneyPickupSound;
    std::shared_ptr<engine::AudioClip> BulletsPickupSound;
    std::shared_ptr<engine::AudioClip> HealthPackPickupSound;

    void Awake() override;

    // Each throws "Pickup ... not assigned!" when the scene has no template of that kind.
    PickUp* GenerateMoneyOnPoint(const engine::Vec3& position);
    PickUp* GenerateBulletsOnPoint(const engine::Vec3& position, Game::Weapons::AmmoTypes bulletsType);
    PickUp* GenerateEnergyOnPoint(const engine::Vec3& position);
    // Random becomes a uniform choice of the three sizes.
    PickUp* GenerateHealthPackOnPoint(const engine::Vec3& position, HealthPackType healthPackType);

    // A pooled copy at the position, registered as lying in the world.
    PickUp* PlacePickupPrefab(engine::GameObject* prefab, const engine::Vec3& position);
    // The oldest of MaxPlacedPickups lying pickups leaves the world first.
    void RegisterPickup(PickUp* pickUp);
    // The kind's sound at the pickup, and the pickup is booked as taken.
    void OnTakedPickup(PickUp* pickUp);
    bool PickupWasTaked(const PickUp* pickUp) const;
    // A pickup object taken from the pool again is no longer taken.
    void OnPickupReused(const PickUp* pickUp);

    int DropedCount() const { return static_cast<int>(dropedPickup_.size()); }

    static std::string_view HealthPackTypeName(HealthPackType type);

private:
    using Template = engine::Weak<engine::GameObject>;

    void SortPickups();

    std::vector<Template> moneyPickupPrefabs_;
    std::vector<std::pair<Game::Weapons::AmmoTypes, Template>> bulletsPickupPrefabs_;
    std::vector<std::pair<HealthPackType, Template>> healthPackPrefabs_;
    std::vector<Template> energyPackPrefabs_;
    std::vector<Template> weaponPackPrefabs_;
    std::vector<Template> CollectionPackPrefabs_;
    std::vector<engine::Weak<PickUp>> dropedPickup_;
    std::vector<const PickUp*> takedPickup_;
};

}  // namespace Game::PickUps
