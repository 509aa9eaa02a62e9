#include "engine/animation/AnimatorImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "platform/ui.h"

namespace pf {

namespace {
// A looping clip far shorter than a frame still fires each pass, up to this many per frame.
constexpr int kMaxWrapsPerTick = 100;
}  // namespace

AnimatorImpl::~AnimatorImpl() = default;

// Passing null falls back to the controller named in the field, because load() then finds no data.
// Bindings point into the old controller's clips, so they are marked stale and rebuilt before the
// next state is entered.
void AnimatorImpl::setController(std::shared_ptr<const anim::Controller> c) {
    data_ = std::move(c);
    error_.clear();
    loaded_ = false;
    bound_ = false;
    current_ = pending_ = -1;
    ++generation_;
    load();
}

bool AnimatorImpl::load() const {
    // A failed load is tried again once code names another controller.
    if (loaded_ && (data_ || controller == triedName_)) return data_ != nullptr;
    loaded_ = true;
    if (!data_) {
        std::string why;
        triedName_ = controller;
        // A new attempt may be reported again, even if the previous name's failure already was.
        reported_ = false;
        if (controller.empty())
            why = "no controller named";
        else
            data_ = anim::LoadController(controller, why);
        if (!data_) {
            error_ = why;
            return false;
        }
        error_.clear();
    }
    // Parameter values run parallel to the controller's parameters, so an index from
    // parameterIndex() fits both.
    values_.clear();
    for (const anim::Parameter& p : data_->parameters) values_.push_back(p.defaultValue);
    return true;
}

// Resolves every state's tracks and events to pointers once, so that ticking needs no lookups by
// name. A problem drops only the track or event concerned and the rest still play; the first
// problem is returned, empty if there was none.
std::string AnimatorImpl::bind(bool reportOnce) {
    std::string first;
    auto problem = [&](const std::string& what) {
        if (first.empty()) first = what;
        if (reportOnce) Debug::LogError("Animator on \"" + gameObject().path() + "\": " + what);
    };
    bindings_.assign(data_->states.size(), {});
    for (size_t s = 0; s < data_->states.size(); ++s) {
        const anim::Clip* clip = data_->states[s].clip.get();
        if (!clip) continue;
        StateBindings& sb = bindings_[s];
        std::string where = "clip \"" + clip->name + "\": ";
        for (const anim::Track& track : clip->tracks) {
            Binding b;
            b.track = &track;
            if (track.path.empty()) {
                b.object = &gameObject();
            } else if (Transform* t = transform().Find(track.path)) {
                b.object = &t->gameObject();
            } else {
                problem(where + "no child \"" + track.path + "\" for " + track.property);
                continue;
            }
            if (track.kind == anim::Property::Alpha) {
                // A CanvasGroup wins over a Graphic on the same object.
                if (auto* group = b.object->GetComponent<CanvasGroup>()) {
                    b.component = group;
                    b.address = &group->alpha;
                } else if (auto* graphic = b.object->GetComponent<Graphic>()) {
                    b.component = graphic;
                    b.address = &graphic->color.a;
                } else {
                    problem(where + "nothing to fade on \"" + b.object->path() + "\"");
                    continue;
                }
            } else if (track.kind == anim::Property::Field) {
                for (auto& c : b.object->components())
                    if (c->alive() && c->className() == track.component) {
                        b.component = c.get();
                        break;
                    }
                const FieldInfo* f =
                    b.component ? b.component->classInfo()->field(track.field) : nullptr;
                if (!f) {
                    problem(where + "no " + track.component + " on \"" + b.object->path() +
                            "\" for " + track.property);
                    continue;
                }
                b.type = f->type;
                b.address = f->address(b.component);
                // A channel picks one float inside a larger field: channel 2 writes the third
                // float from the field's start.
                if (track.channel >= 0) b.address = static_cast<float*>(b.address) + track.channel;
            }
            sb.tracks.push_back(b);
        }
        // Events keep the clip's indices, with a null step where nothing matched, since
        // fireBetween() reads both lists by the same index. Tracks that fail are left out instead,
        // which is why each binding carries its own track pointer.
        sb.events.resize(clip->events.size());
        for (size_t e = 0; e < clip->events.size(); ++e) {
            const anim::ClipEvent& ev = clip->events[e];
            for (auto& c : gameObject().components()) {
                if (!c->alive() || !dynamic_cast<Behaviour*>(c.get())) continue;
                if (!ev.component.empty() && c->className() != ev.component) continue;
                if (const StepInfo* step = c->classInfo()->step(ev.step)) {
                    sb.events[e] = {c.get(), step};
                    break;
                }
            }
            if (!sb.events[e].step)
                problem(where + "event step \"" + ev.step + "\" is on no behaviour of this object");
        }
    }
    return first;
}

std::string AnimatorImpl::checkContent() {
    if (!load()) return error_;
    std::string e = bind(false);
    // The first tick will not bind again, so problems returned here are not logged as well.
    bound_ = true;
    return e;
}

void AnimatorImpl::onAttached() {
    // Code that adds an animator names its controller afterwards; scene files are checked.
    if (!load() && !controller.empty()) reportLoadError();
    // It joins even when the load failed, because tick() tries again once a controller is named.
    if (auto* sys = Engine::current().service<AnimationSystem>()) {
        sys->add(this);
        joined_ = true;
    }
}

void AnimatorImpl::onActivation(bool active) {
    // Shown again, it starts over from its default state, as it did when the scene loaded.
    if (!active) {
        current_ = pending_ = -1;
        // Stops any event or pose loop still running further up the call stack. Parameter values
        // are kept.
        ++generation_;
    }
}

void AnimatorImpl::onDetached() {
    if (!joined_) return;
    if (auto* sys = Engine::current().service<AnimationSystem>()) sys->remove(this);
    joined_ = false;
}

int AnimatorImpl::param(std::string_view name) const {
    return load() ? data_->parameterIndex(name) : -1;
}

void AnimatorImpl::SetBool(std::string_view flag, bool value) {
    int i = param(flag);
    if (i >= 0) {
        values_[i] = value;
        return;
    }
    if (!data_) return;  // the load error has been reported
    for (const std::string& w : warned_)
        if (w == flag) return;
    // Remembering the name limits the warning to once per unknown parameter.
    warned_.emplace_back(flag);
    Debug::LogWarning("Animator on \"" + gameObject().path() + "\": controller \"" + data_->name +
                      "\" has no parameter \"" + std::string(flag) + "\"");
}

bool AnimatorImpl::GetBool(std::string_view flag) const {
    int i = param(flag);
    return i >= 0 && values_[i];
}

// A trigger is a flag that stays set until a transition conditioned on it is taken.
void AnimatorImpl::SetTrigger(std::string_view flag) { SetBool(flag, true); }

void AnimatorImpl::Play(std::string_view state) {
    if (!load()) return;
    int s = data_->stateIndex(state);
    if (s < 0) {
        Debug::LogError("Animator on \"" + gameObject().path() + "\": no state \"" +
                        std::string(state) + "\"");
        return;
    }
    // Only a request: the next tick enters the state, and a later call before then replaces it.
    // Naming the current state restarts it.
    pending_ = s;
}

// Answers with the requested state before it is entered, and with the default state before the
// first tick.
std::string_view AnimatorImpl::currentState() const {
    if (!load()) return {};
    if (pending_ >= 0) return data_->states[pending_].name;
    return data_->states[current_ >= 0 ? current_ : data_->defaultState].name;
}

float AnimatorImpl::normalizedTime() const {
    if (!data_ || current_ < 0 || pending_ >= 0) return 0;
    const anim::Clip* clip = data_->states[current_].clip.get();
    if (!clip || clip->length <= 0) return 1;
    return std::min(1.f, time_ / clip->length);
}

// Counts finished loops too: two passes plus 1 s into a 2 s clip gives 2.5. A state with no clip
// or no length counts as finished, at 1. Needs a current state.
float AnimatorImpl::totalNormalized() const {
    const anim::Clip* clip = data_->states[current_].clip.get();
    if (!clip || clip->length <= 0) return 1;
    return float(passes_) + time_ / clip->length;
}

void AnimatorImpl::enter(int state) {
    current_ = state;
    time_ = 0;
    passes_ = 0;
    ++generation_;
    // The lower bound is exclusive, so -1 lets events at time 0 fire on entry.
    fireBetween(-1, 0);
}

// Fires events in the range after < time <= upTo. Consecutive calls share a boundary, so an event
// on it fires once. Stopping at the first later event relies on the clip's events being sorted by
// time.
void AnimatorImpl::fireBetween(float after, float upTo) {
    const anim::Clip* clip = data_->states[current_].clip.get();
    if (!clip) return;
    const std::vector<EventBinding>& bound = bindings_[current_].events;
    unsigned gen = generation_;
    for (size_t i = 0; i < clip->events.size(); ++i) {
        float t = clip->events[i].time;
        if (t > upTo) break;
        if (t <= after) continue;
        const EventBinding& e = bound[i];
        if (e.step && e.behaviour->alive()) e.step->call(e.behaviour);
        // A step may have deactivated or destroyed us; the rest belongs to a pass that ended.
        if (gen != generation_ || !alive()) return;
    }
}

void AnimatorImpl::advance(float dt) {
    const anim::Clip* clip = data_->states[current_].clip.get();
    if (!clip || clip->length <= 0 || dt <= 0) return;
    const float length = clip->length;
    float prev = time_;
    float cur = time_ + dt;
    unsigned gen = generation_;
    if (!clip->loop) {
        // A finished clip holds its last frame and fires nothing more.
        if (prev >= length) return;
        time_ = std::min(cur, length);
        fireBetween(prev, time_);
        return;
    }
    int wraps = 0;
    // With length 1, time 0.9 and dt 1.3, cur starts at 2.2: events fire over (0.9, 1], then over
    // a whole pass including time 0, then up to 0.2, and passes_ rises by 2.
    while (cur >= length) {
        if (++wraps > kMaxWrapsPerTick) {
            // Past the cap the remaining passes are dropped, without events and without counting
            // in passes_.
            cur = std::fmod(cur, length);
            break;
        }
        time_ = length;
        fireBetween(prev, length);
        if (gen != generation_ || !alive()) return;
        cur -= length;
        prev = -1;  // the new pass includes its events at time 0
        time_ = 0;
        ++passes_;
    }
    time_ = cur;
    fireBetween(prev, cur);
}

// Transitions are tried in list order and the first that fits wins.
bool AnimatorImpl::takeTransition() {
    for (const anim::Transition& t : data_->transitions) {
        // A negative source means from whichever state is current, except the target itself, which
        // would otherwise restart every frame while its conditions hold.
        if (t.from >= 0 ? t.from != current_ : t.to == current_) continue;
        // The small tolerance keeps float rounding from delaying an exit by a frame. Exit time
        // 0.75 on a 2 s clip is reached at 1.5 s; 1.5 on a looping clip is reached halfway through
        // its second pass.
        if (t.hasExitTime && totalNormalized() + 1e-5f < t.exitTime) continue;
        bool ok = true;
        for (const anim::Condition& c : t.conditions)
            ok = ok && bool(values_[c.parameter]) == c.value;
        if (!ok) continue;
        // Triggers are used up only by the transition taken, and before enter(), whose event steps
        // may set them again.
        for (const anim::Condition& c : t.conditions)
            if (data_->parameters[c.parameter].trigger) values_[c.parameter] = false;
        enter(t.to);
        return true;
    }
    return false;
}

void AnimatorImpl::applyPose() {
    const StateBindings& sb = bindings_[current_];
    unsigned gen = generation_;
    for (const Binding& b : sb.tracks) {
        if (!b.object->alive() || (b.component && !b.component->alive())) continue;
        Vec4 v = b.track->sample(time_);
        switch (b.track->kind) {
            case anim::Property::Position:
                b.object->transform().setLocalPosition(Vec3(v));
                break;
            case anim::Property::Rotation:
                b.object->transform().setLocalRotation(EulerToQuat(Vec3(v)));
                break;
            case anim::Property::Scale:
                b.object->transform().setLocalScale(Vec3(v));
                break;
            case anim::Property::Active: {
                bool on = v.x >= 0.5f;
                if (b.object->activeSelf() != on) b.object->SetActive(on);
                break;
            }
            case anim::Property::Alpha:
                *static_cast<float*>(b.address) = v.x;
                break;
            case anim::Property::Field:
                if (b.track->channel >= 0 || b.type == FieldType::Float)
                    *static_cast<float*>(b.address) = v.x;
                else if (b.type == FieldType::Int)
                    *static_cast<int*>(b.address) = int(std::lround(v.x));
                else if (b.type == FieldType::Bool)
                    *static_cast<bool*>(b.address) = v.x >= 0.5f;
                b.object->scene().noteChanged(*b.object);
                break;
        }
        // Switching an object off may have switched us off with it.
        if (gen != generation_ || !alive()) return;
    }
}

void AnimatorImpl::reportLoadError() {
    if (reported_) return;
    reported_ = true;
    Debug::LogError("Animator on \"" + gameObject().path() + "\": " + error_);
}

// Order matters: bind before entering, since entering fires events through the bindings, and write
// the pose last so that it shows the state the frame ends in. A frame that enters a requested or
// default state does not advance it, so it starts at time 0.
void AnimatorImpl::tick(float dt) {
    if (!load()) {
        if (!controller.empty()) reportLoadError();
        return;
    }
    if (!bound_) {
        bind(true);
        bound_ = true;
    }
    if (pending_ >= 0) {
        int s = pending_;
        // Cleared before entering, so a Play() made by one of the entry events survives to the
        // next tick.
        pending_ = -1;
        enter(s);
    } else if (current_ < 0) {
        enter(data_->defaultState);
    } else {
        // A negative animator speed acts as a pause, not as reverse play; advance() also ignores a
        // step that is zero or negative.
        advance(dt * std::max(0.f, speedField) * data_->states[current_].speed);
    }
    // One transition per frame: each state a chain passes through is shown for a frame.
    if (alive() && current_ >= 0 && pending_ < 0) takeTransition();
    // A step may have reset the animator during this tick, leaving no current state to pose.
    if (alive() && current_ >= 0) applyPose();
}

PF_REGISTER_AS(AnimatorImpl, "Animator", [](ClassBuilder<AnimatorImpl>& c) {
    c.implements<Animator>();
    c.field(PF_MEMBER(AnimatorImpl::controller));
    c.field("speed", &AnimatorImpl::speedField);
    c.field("enabled", &AnimatorImpl::enabledField);
    c.field(PF_MEMBER(AnimatorImpl::updateMode)).enumNames({"Normal", "UnscaledTime"});
    c.check([](AnimatorImpl& a) { return a.checkContent(); });
});

}  // namespace pf
