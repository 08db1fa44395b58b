// The code defaults of the thirteen tables: config modes and keys in table order, with kinds.
#include "ConfigFixture.h"

#include "camera/configs/CarConfig.h"
#include "camera/configs/CollisionConfig.h"
#include "camera/configs/ConfigCatalog.h"
#include "camera/configs/ThirdPersonConfig.h"

#include <vector>

namespace camera_test {
namespace {

using namespace Game::Character::Configs;

// Pins the defaults that the config tables build in code, so that a renamed, reordered, retyped or
// dropped entry fails a test. The first test walks the class catalog beside a hand-written list,
// creates each table, loads its code defaults and flattens every mode's parameters into one string
// to compare. The other two read single values and bounds, mode by mode for the player camera and
// then for the car and collision tables. Each test calls LoadCodeDefaults itself before reading,
// since the data path is not replaced here.
struct Expected {
    const char* cls;
    std::vector<std::string> modes;
    // One string serves all modes of the table, so every mode must hold the same keys in the same
    // order.
    std::string keys;  // "Key:Kind" in table order, kinds by their first letter pair
};

// Shared by the two third-person tables, which must agree in modes as well as keys.
const std::vector<std::string> kPlayerModes = {
    "Default",   "Crouch",  "Aim",        "Sprint",   "Ragdoll",        "MeleeAim",
    "WallClimb", "BigFoot", "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"};
const char* kPlayerKeys =
    "FOV:R Distance:R RotationSpeedX:R RotationSpeedY:R RotationYMax:R RotationYMin:R TargetOffset:V3 "
    "FollowCoef:R "
    "Spring:R DefaultYRotation:R AutoYRotation:R DeadZone:V2 Orthographic:B";
// Ends with a space because the car and fly lists append further keys to it. A missing or doubled
// space would break the exact string comparison.
const char* kFollowKeys =
    "FOV:R Distance:R RotationSpeedX:R RotationSpeedY:R RotationYMax:R RotationYMin:R TargetOffset:V3 "
    "FollowCoef:R "
    "Spring:R ";
// Closes the car and fly lists, so it has no trailing space. The keys placed before it differ: the
// car table has DefaultYRotation and the fly table does not.
const char* kVehicleKeys =
    "WhenRotateSpeed:R SpeedRollback:R AutoResetTimeout:R AutoTurnMinSpeed:R AutoTurnMaxSpeed:R "
    "AutoTurnAcceleration:R AutoReset:B Orthographic:B";

// Gives the codes used in the expected strings, for example "FOV:R" for a range or
// "CollisionAlgorithm:Sel" for a selection.
std::string KindCode(ConfigValue k) {
    switch (k) {
        case ConfigValue::Bool:
            return "B";
        case ConfigValue::Range:
            return "R";
        case ConfigValue::Vector3:
            return "V3";
        case ConfigValue::Vector2:
            return "V2";
        case ConfigValue::String:
            return "S";
        case ConfigValue::Selection:
            return "Sel";
    }
    // Reached for a value outside the listed kinds. No expected string contains "?", so such a
    // parameter shows up as a failed comparison.
    return "?";
}

TEST_F(ConfigFixture, EveryTableHasItsModesAndKeysInTableOrder) {
    // The order of rows is part of the check, because row i is compared with catalog entry i. A
    // new table needs its row at the same position as in the catalog.
    const std::vector<Expected> expected = {
        {"ThirdPersonConfig", kPlayerModes, kPlayerKeys},
        {"ThirdPersonConfigBIG", kPlayerModes, kPlayerKeys},
        {"CarConfig",
         {"Default", "Bike", "Tank", "Helicopter"},
         std::string(kFollowKeys) + "DefaultYRotation:R AutoYRotation:R DeadZone:V2 " + kVehicleKeys},
        {"FlyConfig",
         {"Default", "Glide"},
         std::string(kFollowKeys) + "AutoYRotation:R DeadZone:V2 " + kVehicleKeys},
        {"DeadConfig",
         {"Default"},
         "FOV:R Distance:R RotationSpeed:R Angle:R TargetOffset:V3 Collision:B Orthographic:B"},
        {"CollisionConfig",
         {"Default", "Transformer"},
         "MinDistance:R ReturnSpeed:R ClipSpeed:R IgnoreCollisionTag:S TransparentCollisionTag:S "
         "TargetSphereRadius:R "
         "RaycastTolerance:R TargetClipSpeed:R ReturnTargetSpeed:R SphereCastRadius:R SphereCastTolerance:R "
         "CollisionAlgorithm:Sel ConeRadius:V2 ConeSegments:R HeadOffset:R NearClipPlane:R"},
        {"RPGConfig",
         {"Default", "Interior"},
         "FOV:R Distance:R DistanceMin:R DistanceMax:R ZoomSpeed:R EnableZoom:B DefaultAngleX:R "
         "EnableRotation:B "
         "RotationSpeed:R AngleY:R AngleZoomMin:R TargetOffset:V3 Spring:R DeadZone:V2 Orthographic:B "
         "OrthoMin:R "
         "OrthoMax:R"},
        {"RTSConfig",
         {"Default"},
         "FOV:R Distance:R DistanceMin:R DistanceMax:R ZoomSpeed:R EnableZoom:B EnableRotation:B "
         "DefaultAngleX:R "
         "RotationSpeed:R GroundOffset:R AngleY:R AngleZoomMin:R FollowTargetY:B DraggingMove:B "
         "ScreenBorderMove:B "
         "ScreenBorderOffset:R ScreenBorderSpeed:R KeyMove:B MoveSpeed:R MapCenter:V2 MapSize:V2 "
         "SoftBorder:R "
         "DisableHorizontal:B DisableVertical:B DragMomentum:R Orthographic:B OrthoMin:R OrthoMax:R"},
        {"OrbitConfig",
         {"Default"},
         "FOV:R ZoomSpeed:R RotationSpeedX:R RotationSpeedY:R PanSpeed:R RotationYMax:R RotationYMin:R "
         "DragLimits:B "
         "DragLimitX:V2 DragLimitY:V2 DragLimitZ:V2 DisablePan:B DisableZoom:B DisableRotation:B "
         "TargetInterpolation:R Orthographic:B"},
        {"LookAtConfig", {"Default"}, "FOV:R InterpolateTarget:B Orthographic:B"},
        {"FPSConfig",
         {"Default", "Crouch"},
         "FOV:R RotationSpeedX:R RotationSpeedY:R RotationYMax:R RotationYMin:R TargetOffset:V3 "
         "Orthographic:B "
         "HideTarget:B"},
        {"DebugConfig", {"Default"}, "FOV:R Orthographic:B RotationSpeedX:R RotationSpeedY:R MoveSpeed:R"},
        {"EmptyConfig", {"Default"}, "Orthographic:B"},
    };
    // Stops the test on a mismatch, since the loop indexes the catalog by the positions of this
    // list.
    ASSERT_EQ(ConfigClasses().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.cls);
        // Also fatal: with the wrong class at this position, the later comparisons would only add
        // noise.
        ASSERT_EQ(ConfigClasses()[i].name, e.cls);
        // The catalog entry's add function puts the component on a fresh object, so all classes
        // are created through one loop without naming their types.
        Config* t = ConfigClasses()[i].add(*engine::GameObject::Create(e.cls));
        t->LoadCodeDefaults();
        // The std::string makes this a comparison of text rather than of pointers.
        EXPECT_EQ(t->ClassName(), std::string(e.cls));
        std::vector<std::string> modes;
        // Collected in iteration order, so the comparison below catches a moved mode as well as a
        // missing one.
        for (const auto& [m, p] : t->Params) modes.push_back(m);
        EXPECT_EQ(modes, e.modes);
        for (const auto& [m, params] : t->Params) {
            // Rebuilt for each mode; joined with single spaces, a two-key table reads like "FOV:R
            // Orthographic:B".
            std::string keys;
            for (const auto& [k, p] : params)
                keys += (keys.empty() ? "" : " ") + k + ":" + KindCode(p->Type());
            EXPECT_EQ(keys, e.keys) << m;
            // Every mode blends in 0.25 s by default. The blend tests rely on this when they take
            // a frame of 0.125 s as half way.
            EXPECT_FLOAT_EQ(t->Transitions[m], 0.25f) << m;
        }
        // Loading the defaults must also leave the table in Default, the mode that reads without a
        // mode name refer to.
        EXPECT_EQ(t->GetCurrentMode(), "Default");
    }
}

TEST_F(ConfigFixture, PlayerCameraModesDifferOnlyWhereTheTableSays) {
    auto* t = Make<ThirdPersonConfig>();
    t->LoadCodeDefaults();
    // Expected values per mode. Aim and MeleeAim narrow the view to 40, the follow coefficient is
    // 1 in Default, Crouch, Sprint and Ragdoll and 0 elsewhere, and SuperFlyNearWalls alone has
    // the tighter pitch limits of 50 and -50.
    struct Row {
        const char* mode;
        float fov, follow, yMax, yMin;
    } rows[] = {
        {"Default", 60, 1, 80, -80},
        {"Crouch", 60, 1, 80, -80},
        {"Aim", 40, 0, 80, -80},
        {"Sprint", 60, 1, 80, -80},
        {"Ragdoll", 60, 1, 80, -80},
        {"MeleeAim", 40, 0, 80, -80},
        {"WallClimb", 60, 0, 80, -80},
        {"BigFoot", 60, 0, 80, -80},
        {"MechSpider", 60, 0, 80, -80},
        {"SuperFly", 60, 0, 80, -80},
        {"SuperFlySprint", 60, 0, 80, -80},
        {"SuperFlyNearWalls", 60, 0, 50, -50},
    };
    for (const Row& r : rows) {
        // Adds the mode name to a failure message, as the assertions in the loop body are the same
        // for all rows.
        SCOPED_TRACE(r.mode);
        EXPECT_FLOAT_EQ(t->GetFloat(r.mode, "FOV"), r.fov);
        EXPECT_FLOAT_EQ(t->GetFloat(r.mode, "FollowCoef"), r.follow);
        EXPECT_FLOAT_EQ(t->GetFloat(r.mode, "RotationYMax"), r.yMax);
        EXPECT_FLOAT_EQ(t->GetFloat(r.mode, "RotationYMin"), r.yMin);
        // Changed values keep their bounds.
        EXPECT_FLOAT_EQ(t->GetFloatMin(r.mode, "FOV"), 20);
        // For SuperFlyNearWalls the value is 50 while its upper bound stays 80, so a mode that
        // changes a value must not rebuild the range around it.
        EXPECT_FLOAT_EQ(t->GetFloatMax(r.mode, "RotationYMax"), 80);
        EXPECT_FLOAT_EQ(t->GetFloatMin(r.mode, "RotationYMin"), -80);
        EXPECT_FLOAT_EQ(t->GetFloatMax(r.mode, "FollowCoef"), 10);
    }
}

TEST_F(ConfigFixture, DistinctiveDefaultsAndBounds) {
    auto* car = Make<CarConfig>();
    car->LoadCodeDefaults();
    // A value and its lower bound are stored separately: 0.03 by default, adjustable down to
    // 0.001.
    EXPECT_FLOAT_EQ(car->GetFloat("Default", "SpeedRollback"), 0.03f);
    EXPECT_FLOAT_EQ(car->GetFloatMin("Default", "SpeedRollback"), 0.001f);
    EXPECT_FLOAT_EQ(car->GetFloatMin("Default", "AutoTurnMinSpeed"), 0.1f);
    EXPECT_FLOAT_EQ(car->GetFloat("Default", "AutoTurnAcceleration"), 1.1f);
    // Read without a mode name, so it comes from the current mode, which is Default after loading.
    EXPECT_TRUE(car->GetBool("AutoReset"));
    auto* col = Make<CollisionConfig>();
    col->LoadCodeDefaults();
    // Selections and strings are compared through the same mode-less reads. The two tags below are
    // plain text that must match the tags set on scene objects, so a changed spelling alters what
    // the camera ignores or fades.
    EXPECT_EQ(col->GetSelection("CollisionAlgorithm"), "Simple");
    EXPECT_EQ(col->GetString("IgnoreCollisionTag"), "Player");
    EXPECT_EQ(col->GetString("TransparentCollisionTag"), "CameraTransparent");
    // This is the lower bound, not the default count of segments.
    EXPECT_FLOAT_EQ(col->GetFloatMin("ConeSegments"), 3);
    EXPECT_EQ(col->GetVector2("ConeRadius"), engine::Vec2(0.5f, 1.f));
    // Names the mode, so Transformer's stored value is read while the table itself stays in
    // Default.
    EXPECT_FLOAT_EQ(col->GetFloat("Transformer", "HeadOffset"), 1.6f);
}

}  // namespace
}  // namespace camera_test
