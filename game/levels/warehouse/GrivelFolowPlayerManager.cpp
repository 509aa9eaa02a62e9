#include "game/levels/warehouse/GrivelFolowPlayerManager.h"

#include "game/conversation/Panels.h"
#include "platform/registry.h"

using namespace pf;

void GrivelFolowPlayerManager::Start() { panels::Show(GrivelAnimated, false); }

void GrivelFolowPlayerManager::Update() {
    Grivel->SetDestination(Player->position());
    // With a stopping distance of 2, a remaining distance of 5 plays the walk; at exactly 2 it
    // ends.
    GrivelAnim->SetBool("walk", Grivel->remainingDistance() > Grivel->stoppingDistance());
}

PF_REGISTER(GrivelFolowPlayerManager, [](ClassBuilder<GrivelFolowPlayerManager>& c) {
    c.field(PF_MEMBER(GrivelFolowPlayerManager::Player));
    c.field(PF_MEMBER(GrivelFolowPlayerManager::Grivel));
    c.field(PF_MEMBER(GrivelFolowPlayerManager::GrivelAnim));
    c.field(PF_MEMBER(GrivelFolowPlayerManager::GrivelAnimated));
});
