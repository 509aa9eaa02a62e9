#include "game/levels/warehouse/Collider2CheckIfAllDone.h"

#include "game/levels/warehouse/checkIfEverythingIsDone.h"

using namespace pf;

void Collider2CheckIfAllDone::rearm() { _checkIfEverythingIsDone->IsDone = false; }

// Once opened or answered from here, E waits until the player has stepped out.
bool Collider2CheckIfAllDone::answers() const { return !_checkIfEverythingIsDone->IsDone; }

PF_REGISTER(Collider2CheckIfAllDone, [](ClassBuilder<Collider2CheckIfAllDone>& c) {
    c.field(PF_MEMBER(Collider2CheckIfAllDone::_checkIfEverythingIsDone));
    PresenceZone::describeZone(c, true);
});
