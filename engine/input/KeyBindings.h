// Which key the player presses for each of the game's keys. Always a swap table (every key on
// exactly one key), so a binding can never leave an action without a key or put two on one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/input.h"

namespace pf {

class PrefsStore;

class KeyBindings {
  public:
    KeyBindings();

    Key boundKey(Key gameKey) const { return bound_[slot(gameKey)]; }
    Key gameKeyFor(Key pressed) const { return gameFor_[slot(pressed)]; }
    bool identity() const;

    // Walking, the primary pointer and the window's fullscreen key stay where they are.
    static bool movable(Key key);

    Input::Rebinding rebind(Key gameKey, Key key);
    void reset();

    // Replaces the table with the store's "KeyBinding.*" entries. Entries that cannot hold
    // (an unknown key name, a key that never moves, a key already claimed) are left out, one
    // line each in `warnings`. A partial table is completed as swaps: "E": "F" alone also
    // puts F's game key on E.
    void load(const PrefsStore& store, std::vector<std::string>& warnings);
    // Writes the entries that differ from the keys themselves and removes the others.
    void store(PrefsStore& store) const;

  private:
    static size_t slot(Key key);
    void set(Key gameKey, Key key);

    std::array<Key, size_t(Key::Count)> bound_{};    // game key -> key pressed
    std::array<Key, size_t(Key::Count)> gameFor_{};  // key pressed -> game key
};

}  // namespace pf
