/*
 * Builds labelled ImGui rows for editing values; the slider, toggle, text and vector editors write
 * in place and return whether the value changed. The vector editors copy into an array, and
 * VectorRow shows each number through NumberText and parses the typed text through ApplyFields.
 * The drawing calls need an ImGui frame in progress.
 */
#include "camera/utils/GUIUtils.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace Game::Character::Utils {

namespace {

void Label(const std::string& label) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label.c_str());
    ImGui::SameLine(GUIUtils::labelMaxWidth);
}

bool VectorRow(const std::string& label, float* components, int count) {
    Label(label);
    std::vector<std::string> fields;
    bool edited = false;
    for (int i = 0; i < count; ++i) {
        std::array<char, 32> buf{};
        std::snprintf(buf.data(), buf.size(), "%s", GUIUtils::NumberText(components[i]).c_str());
        // The fields share one label, so the index keeps their ImGui ids apart.
        ImGui::PushID(i);
        ImGui::SetNextItemWidth(60);
        edited |= ImGui::InputText("##v", buf.data(), buf.size());
        ImGui::PopID();
        if (i + 1 < count) ImGui::SameLine();
        fields.emplace_back(buf.data());
    }
    if (!edited) return false;
    // Sized for three components, so count must not exceed 3.
    std::array<float, 3> before{};
    std::copy(components, components + count, before.begin());
    GUIUtils::ApplyFields(fields, components, count);
    float d = 0;
    for (int i = 0; i < count; ++i)
        d += (components[i] - before[static_cast<size_t>(i)]) *
             (components[i] - before[static_cast<size_t>(i)]);
    // The limit is on the squared distance, so changes shorter than about 0.00001 count as none.
    return d >= 1e-10f;
}

}  // namespace

float GUIUtils::ClampToSlider(float min, float max, float value) {
    // Sorting the bounds allows limits given in reverse: 10 and 0 hold 12 at 10.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

// Stops at the first field that isn't wholly a number and keeps those before it: 4, x, 6 sets only
// the first component. from_chars also refuses leading spaces and a plus sign.
void GUIUtils::ApplyFields(const std::vector<std::string>& fields, float* components, int count) {
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) {
        const std::string& f = fields[static_cast<size_t>(i)];
        float v = 0;
        auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
        if (ec != std::errc() || end != f.data() + f.size() || f.empty()) return;
        components[i] = v;
    }
}

std::string GUIUtils::NumberText(float value) {
    std::array<char, 32> buf{};
    // Gives the shortest text that reads back as the same float, so showing a value and parsing it
    // again doesn't alter it.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

bool GUIUtils::SliderEdit(const std::string& label, float min, float max, float& value) {
    const float entry = value;
    Label(label);
    ImGui::PushID(label.c_str());
    ImGui::SliderFloat("##s", &value, min, max);
    ImGui::PopID();
    // ImGui lets a user type a number past the slider's ends. This also pulls in a value that was
    // out of range on entry, which then counts as a change.
    value = ClampToSlider(min, max, value);
    return value != entry;
}

bool GUIUtils::Toggle(const std::string& label, bool& value) {
    const bool entry = value;
    Label(label);
    ImGui::PushID(label.c_str());
    ImGui::Checkbox("##t", &value);
    ImGui::PopID();
    return value != entry;
}

bool GUIUtils::String(const std::string& label, std::string& input) {
    Label(label);
    std::array<char, 256> buf{};
    std::snprintf(buf.data(), buf.size(), "%s", input.c_str());
    ImGui::PushID(label.c_str());
    ImGui::InputText("##str", buf.data(), buf.size());
    ImGui::PopID();
    std::string now(buf.data());
    if (now == input) return false;
    input = std::move(now);
    return true;
}

bool GUIUtils::Vector2(const std::string& label, engine::Vec2& input) {
    ImGui::PushID(label.c_str());
    float c[2] = {input.x, input.y};
    bool changed = VectorRow(label, c, 2);
    ImGui::PopID();
    input = {c[0], c[1]};
    return changed;
}

bool GUIUtils::Vector3(const std::string& label, engine::Vec3& input) {
    ImGui::PushID(label.c_str());
    float c[3] = {input.x, input.y, input.z};
    bool changed = VectorRow(label, c, 3);
    ImGui::PopID();
    input = {c[0], c[1], c[2]};
    return changed;
}

bool GUIUtils::Selection(const std::string&, const std::vector<std::string>&, int32_t&) {
    return false;
}

void GUIUtils::Separator(const std::string& label, float height) {
    ImGui::BeginChild(label.c_str(), ImVec2(0, height), true);
    ImGui::TextUnformatted(label.c_str());
    // ImGui needs EndChild whatever BeginChild returned.
    ImGui::EndChild();
}

}  // namespace Game::Character::Utils
