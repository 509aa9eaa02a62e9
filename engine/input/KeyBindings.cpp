#include "engine/input/KeyBindings.h"

#include "engine/prefs/PrefsStore.h"

namespace pf {

namespace {
constexpr size_t kKeys = size_t(Key::Count);

std::string entryName(Key gameKey) {
    return std::string(Input::kKeyBindingPrefix) + std::string(KeyName(gameKey));
}
}  // namespace

KeyBindings::KeyBindings() { reset(); }

size_t KeyBindings::slot(Key key) {
    size_t i = size_t(key);
    return i < kKeys ? i : 0;
}

bool KeyBindings::identity() const {
    for (size_t i = 0; i < kKeys; ++i)
        if (bound_[i] != Key(i)) return false;
    return true;
}

bool KeyBindings::movable(Key key) {
    switch (key) {
        case Key::None:
        case Key::Count:
        // The walking keys feed the axes, not a key the game asks for.
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::UpArrow:
        case Key::DownArrow:
        case Key::LeftArrow:
        case Key::RightArrow:
        // The primary pointer clicks the widgets and turns the view.
        case Key::Mouse0:
        // The window takes F11 for fullscreen before the game sees it.
        case Key::F11:
            return false;
        default:
            return size_t(key) < kKeys;
    }
}

void KeyBindings::set(Key gameKey, Key key) {
    bound_[slot(gameKey)] = key;
    gameFor_[slot(key)] = gameKey;
}

void KeyBindings::reset() {
    for (size_t i = 0; i < kKeys; ++i) bound_[i] = gameFor_[i] = Key(i);
}

Input::Rebinding KeyBindings::rebind(Key gameKey, Key key) {
    using Outcome = Input::Rebinding::Outcome;
    if (!movable(gameKey) || !movable(key)) return {Outcome::Refused, Key::None};
    const Key old = boundKey(gameKey);
    if (old == key) return {Outcome::Unchanged, Key::None};
    const Key displaced = gameKeyFor(key);
    set(gameKey, key);
    set(displaced, old);
    return {Outcome::Swapped, displaced};
}

void KeyBindings::load(const PrefsStore& store, std::vector<std::string>& warnings) {
    reset();
    std::array<Key, kKeys> claim{};      // game key -> key, None when not stored
    std::array<Key, kKeys> claimedBy{};  // key -> game key claiming it
    for (size_t i = 1; i < kKeys; ++i) {
        const Key gameKey = Key(i);
        const std::string name = entryName(gameKey);
        if (!store.has(name)) continue;
        const std::string value = store.getString(name, "");
        const Key key = KeyFromName(value);
        const std::string line = "[input] key binding \"" + name + "\": \"" + value + "\" ";
        if (key == Key::None)
            warnings.push_back(line + "is not a key name; ignored");
        else if (!movable(gameKey))
            warnings.push_back(line + "ignored: " + std::string(KeyName(gameKey)) +
                               " cannot be moved");
        else if (!movable(key))
            warnings.push_back(line + "ignored: " + value + " cannot be bound");
        else if (claimedBy[slot(key)] != Key::None)
            warnings.push_back(line + "ignored: " + value + " is already bound to " +
                               std::string(KeyName(claimedBy[slot(key)])));
        else {
            claim[i] = key;
            claimedBy[slot(key)] = gameKey;
        }
    }
    // The claims are one-to-one; the game keys whose own key was claimed take the keys left
    // free, in key order, so the table stays a swap table.
    std::vector<Key> homeless, free;
    for (size_t i = 1; i < kKeys; ++i) {
        const bool rebound = claim[i] != Key::None;
        const bool taken = claimedBy[i] != Key::None;
        if (taken && !rebound) homeless.push_back(Key(i));
        if (rebound && !taken) free.push_back(Key(i));
    }
    for (size_t i = 1; i < kKeys; ++i)
        if (claim[i] != Key::None) set(Key(i), claim[i]);
    for (size_t n = 0; n < homeless.size() && n < free.size(); ++n) set(homeless[n], free[n]);
}

void KeyBindings::store(PrefsStore& store) const {
    for (size_t i = 1; i < kKeys; ++i) {
        const std::string name = entryName(Key(i));
        if (bound_[i] == Key(i))
            store.remove(name);
        else
            store.setString(name, KeyName(bound_[i]));
    }
}

}  // namespace pf
