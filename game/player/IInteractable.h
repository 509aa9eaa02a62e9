// Something the description probe can name on screen and use: doors and the checking door.
#pragma once

#include <string_view>

class IInteractable {
  public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;  // use the object
    // The prompt line for the object's current state; the view stays valid until the object
    // next changes (a literal or one of its own members), so the prompt can copy it each frame.
    virtual std::string_view GetDescription() = 0;
};
