#pragma once
// Labelled rows of the live tuning panel (immediate-mode GUI; development panels only). Each row
// is a label of fixed width and an editor; each returns whether the value changed in this pass.
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Character::Utils {

class GUIUtils {
public:
    static constexpr float labelMaxWidth = 130;

    // A slider from min to max; afterwards the value is clamped into [min, max], so an
    // out-of-range value reports a change the first time it is shown.
    static bool SliderEdit(const std::string& label, float min, float max, float& value);
    static bool Toggle(const std::string& label, bool& value);
    static bool String(const std::string& label, std::string& input);
    // Number fields per component; see ApplyFields.
    static bool Vector2(const std::string& label, engine::Vec2& input);
    static bool Vector3(const std::string& label, engine::Vec3& input);
    // Inert: draws nothing, leaves the index and reports no change.
    static bool Selection(const std::string& label, const std::vector<std::string>& labels, int32_t& index);
    static void Separator(const std::string& label, float height);

    // The slider's value after the pass: clamped into [min, max].
    static float ClampToSlider(float min, float max, float value);
    // Parses the field texts in order into the components; the first text that is no number stops
    // the update (earlier components take their new values, later ones keep theirs). Numbers are
    // read and written in the "C" format whatever the locale.
    static void ApplyFields(const std::vector<std::string>& fields, float* components, int count);
    static std::string NumberText(float value);
};

}  // namespace Game::Character::Utils
