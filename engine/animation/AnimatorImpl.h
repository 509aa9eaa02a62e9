// The Animator component: plays a controller's states on its object and the children its
// clips name, and fires the clips' events into the behaviours on its own object.
//
// Timing, frame by frame: a state that is entered shows its time 0 in that frame (events at 0
// fire then); from the next frame its time advances by the scaled frame time x speeds, and
// every event whose time is passed fires once per pass, at the clip's end and at a loop's wrap
// too. Transitions are tested after each advance; at most one is taken per frame, and it
// switches at once, without blending.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Clip.h"
#include "engine/core/ClassTable.h"
#include "engine/core/EngineComponent.h"
#include "platform/animation.h"
#include "platform/registry.h"

namespace pf {

class AnimatorImpl : public Animator, public EngineComponent {
  public:
    enum class UpdateMode : int { Normal, UnscaledTime };

    // Stored fields.
    std::string controller;  // content name: "<controller>.controller.json"
    float speedField = 1;    // multiplies every state's speed
    bool enabledField = true;
    UpdateMode updateMode = UpdateMode::Normal;  // UnscaledTime keeps playing while paused

    ~AnimatorImpl() override;

    // platform Animator
    void SetBool(std::string_view flag, bool value) override;
    bool GetBool(std::string_view flag) const override;
    void SetTrigger(std::string_view flag) override;
    void Play(std::string_view state) override;
    std::string_view currentState() const override;
    float normalizedTime() const override;
    bool enabled() const override { return enabledField; }
    void setEnabled(bool on) override { enabledField = on; }
    float speed() const override { return speedField; }
    void setSpeed(float s) override { speedField = s; }

    // Use this controller instead of the named file (content built in code, tests).
    void setController(std::shared_ptr<const anim::Controller> c);
    const anim::Controller* controllerData() const { return data_.get(); }
    // Why the controller could not be loaded or bound, "" when all is well.
    const std::string& contentError() const { return error_; }
    // Everything the content needs on this object: file, targets, event steps. "" when fine;
    // the scene loader's message names the object and the component.
    std::string checkContent();

    // One frame of `dt` seconds; the AnimationSystem calls it for active, enabled animators.
    void tick(float dt);

  private:
    struct Binding {
        const anim::Track* track = nullptr;
        GameObject* object = nullptr;
        Component* component = nullptr;  // Field and Alpha targets
        void* address = nullptr;         // Field storage, or the alpha float
        FieldType type = FieldType::Float;
    };
    struct EventBinding {
        Component* behaviour = nullptr;
        const StepInfo* step = nullptr;
    };
    struct StateBindings {
        std::vector<Binding> tracks;
        std::vector<EventBinding> events;  // parallel to the clip's events
    };

    void onAttached() override;
    void onActivation(bool active) override;
    void onDetached() override;

    // Loads the controller on first use: a script may set flags before the animator's object
    // has woken (in an earlier object's Awake).
    bool load() const;
    void reportLoadError();
    std::string bind(bool reportOnce);
    void enter(int state);
    void advance(float dt);
    void fireBetween(float after, float upTo);  // events with after < time <= upTo
    bool takeTransition();
    void applyPose();
    float totalNormalized() const;
    int param(std::string_view name) const;

    mutable std::shared_ptr<const anim::Controller> data_;
    std::vector<StateBindings> bindings_;
    mutable std::vector<char> values_;
    std::vector<std::string> warned_;  // unknown flags already reported
    mutable std::string error_;
    mutable bool loaded_ = false;
    mutable std::string triedName_;  // the controller name the last failed load looked for
    mutable bool reported_ = false;  // the load error has been logged
    bool bound_ = false;
    bool joined_ = false;
    int current_ = -1;         // -1: enters the default state on the next tick
    int pending_ = -1;         // from Play
    float time_ = 0;           // seconds into the current pass
    int passes_ = 0;           // completed passes of the current state
    unsigned generation_ = 0;  // bumped on every state change, to stop stale events
};

}  // namespace pf
