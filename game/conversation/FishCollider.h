// The fish zone: walking up to the tank agitates the fish and shows its line; walking away calms
// it. No key, no freezing: the player can read it while moving.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

class FishCollider : public pf::Behaviour {
  public:
    std::string Text01;
    pf::GameObject* RelaxedFish = nullptr;
    pf::GameObject* CrazyFish = nullptr;
    pf::GameObject* Subtitle = nullptr;
    pf::Text* FishText = nullptr;
    pf::GameObject* TextGB = nullptr;       // the fish's speaker panel
    pf::GameObject* SpaceToSkip = nullptr;  // the Space hint, out of place while the fish talks

    void Start() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

  private:
    void agitate(bool agitated);
};
