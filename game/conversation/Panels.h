// The shared conversation panels (prompt, subtitle, speaker panels, line labels) are plain scene
// references; these show, hide and fill them, leaving an optional one that a scene left empty.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace panels {
// Showing a speaker's panel (one marked SpeakerPanel) hides the other speakers' panels beside it.
void Show(pf::GameObject* panel, bool shown);
void Say(pf::Text* label, const std::string& line);
// The player's own line, as the keypads, the tool and the doors say it: the other speaker's
// panel and the prompt hidden, the subtitle and the player's panel shown, the words written.
void SayAsPlayer(const std::string& line, pf::GameObject* subtitle, pf::GameObject* playerPanel,
                 pf::Text* label, pf::GameObject* otherPanel, pf::GameObject* prompt);

// A prompt volume's trigger steps. Arrive: the "Player" collider came in and the script allows
// it: `inside` set, prompt shown saying `action` ("Talk"; true when it did). Leave: the "Player"
// collider went: `inside` cleared and the prompt hidden (true when it did). Anything else
// leaving (the captive following, a crate) changes nothing for a player still standing there.
bool Arrive(pf::Collider& other, bool allowed, bool& inside, pf::GameObject* prompt,
            std::string_view action);
bool Leave(pf::Collider& other, bool& inside, pf::GameObject* prompt);
}  // namespace panels
