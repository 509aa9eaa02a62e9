#include "app/runner/StoryLog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "platform/ui.h"

namespace app {

using namespace pf;

namespace {

// A prompt that goes this long after a press was the press's: some scripts hide theirs a few
// frames late (after a fade's first step, say).
constexpr double kPressReach = 0.3;

// The speaker's name beside a dialogue line, or null when the Text is no dialogue line.
const Text* speakerOf(const Text& line) {
    Transform* panel = line.transform().parent();
    if (!panel) return nullptr;
    Transform* speaker = panel->Find("Speaker");
    if (!speaker || &speaker->gameObject() == &line.gameObject()) return nullptr;
    return speaker->gameObject().GetComponent<Text>();
}

std::string labelOf(const Button& b) {
    const Text* t = b.gameObject().GetComponentInChildren<Text>();
    return t && !t->text.empty() ? t->text : b.gameObject().name;
}

}  // namespace

void StoryLog::say(double seconds, const std::string& what) {
    const long tenths = std::lround(seconds * 10);
    std::fprintf(out_, "[%2ld:%02ld.%ld] %s\n", tenths / 600, tenths / 10 % 60, tenths % 10,
                 what.c_str());
}

void StoryLog::afterFrame(Engine& engine) {
    const double now = engine.time().unscaledTime;
    Scene& scene = engine.scene();
    if (&scene != scene_ || scene.name() != sceneName_) {
        scene_ = &scene;
        sceneName_ = scene.name();
        said_.clear();
        prompts_.clear();
        promptLabels_.clear();
        say(now, "scene \"" + sceneName_ + "\"");
    }

    // A prompt that went away as E or a press came (or shortly after) was the one used.
    const InputSystem* in = InputSystem::current();
    const bool keyNow = in && (in->wentDown(Key::E) || in->wentDown(Key::Return));
    const bool pointerNow = in && in->wentDown(Key::Mouse0);
    if (keyNow) keyAt_ = now;
    if (pointerNow) pointerAt_ = now;
    const bool byKey = now - keyAt_ <= kPressReach;
    const bool byPointer = now - pointerAt_ <= kPressReach;
    if (pointerNow) pressedAt_ = in->mousePosition();

    nowSaid_.clear();
    nowPrompts_.clear();
    nowLabels_.clear();
    for (GameObject* go : scene.objects()) {
        if (!go->activeInHierarchy()) continue;
        if (const Text* t = go->GetComponent<Text>(); t && t->enabled && !t->text.empty()) {
            if (const Text* speaker = speakerOf(*t)) {
                nowSaid_.push_back({t, t->text});
                bool already = std::any_of(said_.begin(), said_.end(), [&](const Said& s) {
                    return s.text == t && s.line == t->text;
                });
                if (!already)
                    say(now, (speaker->text.empty() ? go->name : speaker->text) + ": " + t->text);
            }
        }
        if (const Button* b = go->GetComponent<Button>(); b && b->enabled) {
            if (go->name.find("Skip") != std::string::npos) continue;
            nowPrompts_.push_back(b);
            nowLabels_.push_back(labelOf(*b));
        }
    }
    if (byKey || byPointer)
        for (size_t i = 0; i < prompts_.size(); ++i) {
            if (std::find(nowPrompts_.begin(), nowPrompts_.end(), prompts_[i]) != nowPrompts_.end())
                continue;
            // A pointer press used the one it fell on, not the menu's other choices.
            if (!byKey && !std::count(pressedOn_.begin(), pressedOn_.end(), prompts_[i])) continue;
            say(now, "prompt \"" + promptLabels_[i] + "\" used");
        }
    // The prompts under the pointer when it went down, for the frame that sees them go.
    if (pointerNow) {
        pressedOn_.clear();
        for (const Button* b : nowPrompts_)
            if (const auto* rt = b->gameObject().GetComponent<RectTransform>();
                rt && rt->screenRect().Contains(pressedAt_))
                pressedOn_.push_back(b);
    }
    said_.swap(nowSaid_);
    prompts_.swap(nowPrompts_);
    promptLabels_.swap(nowLabels_);
}

}  // namespace app
