#pragma once
// Humanoid roles of a skeleton's bones, the IK goals and hints, and the bone names our
// characters use for each role.
#include <string_view>

namespace engine {

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
    LastBone
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

// The skeleton root's name and the bone name of each role ("mixamorig:Hips", ...).
inline constexpr std::string_view kSkeletonRootName = "metarig";
std::string_view HumanBoneName(HumanBodyBones bone);

}  // namespace engine
