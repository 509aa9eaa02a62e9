// The story's scenes in the order a player meets them. Names are exact: the space in the two
// names ending in " 1" is part of the name.
#pragma once

#include <array>
#include <string_view>

namespace SceneFlow {

inline constexpr std::array<std::string_view, 14> kStoryScenes = {
    "MainMenu",
    "StartStoryB",
    "SampleScene",
    "Warehouse",
    "level3",
    "Warehouse2",
    "Warehouse3",
    "Warehouse4",
    "EndAnimationWarehouse",
    "EndAnimationWarehouse 1",
    "EndUiAnimations",
    "LastGameUI",
    "AnimationChaseScene",
    "AnimationChaseScene 1",
};

}  // namespace SceneFlow
