// The last screen. Holding left Alt, Q, G, Z, O and P together opens the first of four exit
// questions; three answers of either kind walk through them and a fourth "yes" quits.
#pragma once

#include "platform/engine.h"

class latGameManager : public pf::Behaviour {
  public:
    pf::GameObject* HoldBs = nullptr;  // the hint, while no question is open
    pf::GameObject* AreUSureUWantToExit = nullptr;
    pf::GameObject* SoUAreNotSure = nullptr;
    pf::GameObject* ByNoUMenNo = nullptr;
    pf::GameObject* OkChill = nullptr;
    // The hint's words for keys and for a touch screen; the one for the device shows.
    pf::GameObject* KeyHint = nullptr;
    pf::GameObject* TouchHint = nullptr;
    int SpeackN = 0;  // the open question, 1 to 4; 0 before the chord

    void Start() override;
    void Update() override;

    void Yes();
    void No();

  private:
    void answer(bool yes);
};
