// The live tuning panel of a camera table (development builds draw it).
#include "camera/configs/Config.h"

#include "camera/utils/GUIUtils.h"
#include "engine/ui/DevGui.h"

#include <imgui.h>

#include <string>
#include <vector>

namespace Game::Character::Configs {

using Utils::GUIUtils;

namespace {

// One row; true when the value changed (and was stored).
bool Row(const std::string& key, Param& p) {
    // The tag picks the cast, so a kind whose Type() disagreed with its class would throw
    // std::bad_cast here.
    switch (p.Type()) {
        case ConfigValue::Bool:
            return GUIUtils::Toggle(key, dynamic_cast<BoolParam&>(p).value);
        case ConfigValue::Range: {
            auto& r = dynamic_cast<RangeParam&>(p);
            return GUIUtils::SliderEdit(key, r.min, r.max, r.value);
        }
        case ConfigValue::Vector3:
            return GUIUtils::Vector3(key, dynamic_cast<Vector3Param&>(p).value);
        case ConfigValue::Vector2:
            return GUIUtils::Vector2(key, dynamic_cast<Vector2Param&>(p).value);
        case ConfigValue::String:
            return GUIUtils::String(key, dynamic_cast<StringParam&>(p).value);
        case ConfigValue::Selection: {
            auto& s = dynamic_cast<SelectionParam&>(p);
            return GUIUtils::Selection(key, s.value, s.index);
        }
    }
    return false;
}

}  // namespace

void Config::GUIWindow(int id) {
    // Leaves before anything is pushed, which keeps ImGui's push and pop calls balanced.
    if (Params.empty()) return;
    ImGui::PushID(id);
    ImGui::BeginChild("scroll", ImVec2(0, 0), false);
    std::vector<std::string> names{"All"};
    for (const auto& [mode, params] : Params) names.push_back(mode);
    GUIUtils::Selection("Show modes", names, modeIndex);
    for (auto& [mode, params] : Params) {
        // Modes often share keys, such as "FOV" in both "Default" and "Crouch"; the mode's name in
        // the ID stack keeps their widgets apart.
        ImGui::PushID(mode.c_str());
        GUIUtils::Separator(mode, 23);
        // The break leaves the inner loop only, so PopID still runs and the following modes are
        // still drawn.
        for (auto& [key, param] : params)
            if (Row(key, *param)) break;  // the rest of this mode waits for the next pass
        ImGui::PopID();
    }
    // A table with a single mode has nothing to change to, so it gets no transition rows.
    if (Params.size() > 1) {
        if (!showTransitions) ImGui::Dummy(ImVec2(0, 1));
        GUIUtils::Toggle("Show transitions", showTransitions);
        if (showTransitions) {
            GUIUtils::Separator("Transitions", 23);
            for (auto& [mode, seconds] : Transitions)
                if (GUIUtils::SliderEdit(mode, 0, 2, seconds)) break;
        }
    }
    // Must come before EndChild: ImGui reports the scroll of the current window, which is the
    // child only until then.
    scrolling = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    ImGui::EndChild();
    ImGui::PopID();
}

void Config::StartTuningPanel(const bool* view, const int32_t* id) {
#ifdef HEROCITY_DEV_BUILD
    // A nonzero panel_ means a panel is registered; a second start is ignored and the first
    // pointers stay in use.
    if (panel_) return;
    // The panel reads this object and both pointers at each draw, so all three must live until
    // StopTuningPanel removes it.
    panel_ = engine::DevGui::AddPanel([this, view, id] {
        if (!*view) return;
        ImGui::Begin(ClassName());
        GUIWindow(*id);
        ImGui::End();
    });
#else
    (void)view;
    (void)id;
#endif
}

void Config::StopTuningPanel() {
    // Zero stands for no panel, so stopping twice or without a start does nothing.
    if (panel_) engine::DevGui::RemovePanel(panel_);
    panel_ = 0;
}

}  // namespace Game::Character::Configs
