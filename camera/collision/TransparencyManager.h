#pragma once
// Fades see-through objects that the camera's collision tests pass: a faded object is taken to
// TransparencyMax while the tests keep hitting it and eases back once they stop for 0.1 s.
// Each faded renderer draws with its own copy of its materials, so objects that share a material
// never change with it; when the object is back at its alpha the renderer gets its very own
// materials back.
#include "engine/render/Material.h"
#include "core/SingletonRegistered.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace Game::Character {

class TransparencyManager : public RegisteredSingleton<TransparencyManager> {
public:
    static constexpr const char* kNotInitializedMessage = "TransparencyManager is not initialized";
    struct TransObject {
        engine::Weak<engine::GameObject> object;
        float originalAlpha = 1;
        bool fadeIn = true;
        float fadeoutTimer = 0;
        float fadeVelocity = 0;  // each object smooths on its own
        std::vector<std::shared_ptr<engine::Material>> originalMaterials;
        bool wasFadable = false;
    };

    float TransparencyMax = 0.5f;
    float TransparencyFadeOut = 0.2f;
    float TransparencyFadeIn = 0.1f;
    static constexpr float fadeoutTimerMax = 0.1f;

    // The registered instance; else one made under the camera root.
    static TransparencyManager* Instance();

    // Fades the object, or holds it faded.
    void UpdateObject(engine::GameObject* object);
    // The alpha of the object's renderer material (1 without renderer); setting it gives the
    // renderer its own material copy first.
    static float GetAlpha(const engine::GameObject* object);
    static void SetAlpha(engine::GameObject* object, float alpha);
    bool IsTracked(const engine::GameObject* object) const;
    size_t TrackedCount() const { return objects.size(); }
    // Every tracked object back to its own materials at once.
    void RestoreAll();

    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void Restore(TransObject& entry);

    std::vector<TransObject> objects;
};

}  // namespace Game::Character
