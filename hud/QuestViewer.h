#pragma once
// Marks the HUD's place for the quest read-outs, so the quest side can find it in the scene.
#include "missions/SceneRegistered.h"

namespace Game::UI {

class QuestViewer : public Game::GlobalComponent::SceneRegistered<QuestViewer> {};

}  // namespace Game::UI
