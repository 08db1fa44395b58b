#pragma once
// The walking mechs' looks and skeletons, built in code in the city's style (boxes painted in
// their vertices). Both face their negative forward axis (-Z). The big-foot stands on two legs
// (hip, knee, foot) under a cockpit with a laser pod on each side and a launcher on top; the
// spider carries a low body on four legs with a rotating gun top. The bones are named below, and
// their rest pose is standing.
#include "engine/math/Types.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
}

namespace content::vehicles {

// Big-foot bones and sizes.
inline constexpr const char* kBigfootPelvis = "MechPelvis";
inline constexpr const char* kBigfootHip[2] = {"MechHipL", "MechHipR"};
inline constexpr const char* kBigfootKnee[2] = {"MechKneeL", "MechKneeR"};
inline constexpr const char* kBigfootFoot[2] = {"MechFootL", "MechFootR"};
inline constexpr float kBigfootPelvisHeight = 3.f;   // standing
inline constexpr float kBigfootSitHeight = 1.7f;     // sitting on its folded legs
inline constexpr float kBigfootThigh = 1.4f, kBigfootShin = 1.25f;

// Spider bones: the body and four legs (front left, front right, back left, back right).
inline constexpr const char* kSpiderBody = "SpiderBody";
inline constexpr const char* kSpiderLeg[4] = {"SpiderLegFL", "SpiderLegFR", "SpiderLegBL", "SpiderLegBR"};
inline constexpr const char* kSpiderShin[4] = {"SpiderShinFL", "SpiderShinFR", "SpiderShinBL", "SpiderShinBR"};
inline constexpr float kSpiderBodyHeight = 1.8f;  // standing
inline constexpr float kSpiderSitHeight = 0.9f;

// The points a template wires to the mech.
struct MechRigPoints {
    engine::GameObject* laser1 = nullptr;
    engine::GameObject* laser2 = nullptr;
    engine::GameObject* launcher = nullptr;  // the muzzle; its parent carries the launcher
    engine::GameObject* rotatedPart = nullptr;
    engine::GameObject* driverSeat = nullptr;
    engine::GameObject* cameraPoint = nullptr;  // facing the model's front
};

MechRigPoints BuildBigfootRig(engine::GameObject& root);
MechRigPoints BuildSpiderRig(engine::GameObject& root);

}  // namespace content::vehicles
