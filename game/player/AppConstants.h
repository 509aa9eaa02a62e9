// Numbers the scenes and the scripts must agree on.
#pragma once

struct AppConstants {
    // Physics layer of objects the player's view can focus (outline, info panel).
    static constexpr int InteractableLayerCode = 9;
};
