// A warehouse door that stays shut: E in its volume rattles it (the locked sound) and the
// player says one line, passed on with Space once its gate is open. E answers again only after
// the player has left the volume and come back. The volume is its collider3ExitingDoor. On a
// phone the prompt (tryTheDoor) and the skip do what E and Space do.
#pragma once

#include <string>

#include "game/conversation/ConversationBeat.h"
#include "platform/audio.h"

class collider3ExitingDoor;

class exitingTheWearhouse : public ConversationBeat {
  public:
    std::string Text01;
    pf::AudioSource* LockedDoorSound = nullptr;
    collider3ExitingDoor* _Collider1 = nullptr;

    exitingTheWearhouse();
    const pf::GameObject& volume() const override;

  protected:
    bool mayOpen() const override;
    void onOpened() override;
};
