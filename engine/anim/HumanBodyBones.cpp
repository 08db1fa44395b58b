/*
 * Maps each humanoid role to the name of the bone that plays it, as a view of a string literal
 * that stays valid for the whole run.
 */
#include "engine/anim/HumanBodyBones.h"

namespace engine {

std::string_view HumanBoneName(HumanBodyBones bone) {
    // Without a default case, compilers that check switches over enums can warn when a new role
    // has no name here.
    switch (bone) {
        case HumanBodyBones::Hips:
            return "mixamorig:Hips";
        case HumanBodyBones::Spine:
            return "mixamorig:Spine";
        // The numbering is offset by one: the chest is Spine1 and the upper chest Spine2, while
        // the plain Spine belongs to the role of that name.
        case HumanBodyBones::Chest:
            return "mixamorig:Spine1";
        case HumanBodyBones::UpperChest:
            return "mixamorig:Spine2";
        case HumanBodyBones::Neck:
            return "mixamorig:Neck";
        case HumanBodyBones::Head:
            return "mixamorig:Head";
        case HumanBodyBones::LeftShoulder:
            return "mixamorig:LeftShoulder";
        case HumanBodyBones::LeftUpperArm:
            return "mixamorig:LeftArm";
        case HumanBodyBones::LeftLowerArm:
            return "mixamorig:LeftForeArm";
        case HumanBodyBones::LeftHand:
            return "mixamorig:LeftHand";
        case HumanBodyBones::RightShoulder:
            return "mixamorig:RightShoulder";
        case HumanBodyBones::RightUpperArm:
            return "mixamorig:RightArm";
        case HumanBodyBones::RightLowerArm:
            return "mixamorig:RightForeArm";
        case HumanBodyBones::RightHand:
            return "mixamorig:RightHand";
        case HumanBodyBones::LeftUpperLeg:
            return "mixamorig:LeftUpLeg";
        case HumanBodyBones::LeftLowerLeg:
            return "mixamorig:LeftLeg";
        case HumanBodyBones::LeftFoot:
            return "mixamorig:LeftFoot";
        case HumanBodyBones::LeftToes:
            return "mixamorig:LeftToeBase";
        case HumanBodyBones::RightUpperLeg:
            return "mixamorig:RightUpLeg";
        case HumanBodyBones::RightLowerLeg:
            return "mixamorig:RightLeg";
        case HumanBodyBones::RightFoot:
            return "mixamorig:RightFoot";
        case HumanBodyBones::RightToes:
            return "mixamorig:RightToeBase";
        // Marks the end of the roles rather than a bone. Its value, 22, equals the number of roles
        // before it, so it can bound a loop over them.
        case HumanBodyBones::LastBone:
            break;
    }
    // LastBone and values outside the enum get an empty view, which callers can test with empty().
    return {};
}

}  // namespace engine
