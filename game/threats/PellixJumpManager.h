// The flash figure of the first warehouse: the moment the player, patty in hand, opens the
// warehouse door, the figure stands in it for 0.3 s and is gone for good.
#pragma once

#include "platform/engine.h"

class SmartDoor;
class PattyPickUp;

class PellixJumpManager : public pf::Behaviour {
  public:
    static constexpr float kShownFor = 0.3f;

    pf::GameObject* Pellix = nullptr;
    SmartDoor* WarehouseDoor = nullptr;
    PattyPickUp* _PattyPickUp = nullptr;

    void Start() override;
    void Update() override;

    void Destroy();

  private:
    bool shown_ = false;  // the figure has had its moment
};
