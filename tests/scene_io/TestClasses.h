// Tiny behaviours that carry one field of every kind, for the scene file tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene_io/FieldText.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/audio.h"
#include "platform/registry.h"

namespace sceneio_test {

using namespace pf;

enum class Mood : int { Calm, Scared, Panicked };

class Lamp : public Behaviour {
  public:
    bool on = false;
    float intensity = 1;
    void Switch() { on = !on; }
};

class Probe : public Behaviour {
  public:
    bool flag = false;
    int count = 3;
    int percent = 50;
    float speed = 1.5f;
    float volume = 1;
    std::string label = "x";
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Color tint;
    Key key = Key::E;
    LayerMask mask;
    Mood mood = Mood::Calm;
    GameObject* target = nullptr;
    Transform* anchor = nullptr;
    Lamp* lamp = nullptr;
    Event onUse;
    AudioClip* clip = nullptr;
    std::vector<int> numbers;
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<Key> keys;
    std::vector<GameObject*> stops;
    std::vector<Lamp*> lamps;
    static float Speed;  // class-wide, like the player's speed multiplier
    void Use() {}
};

// Every reference required.
class Needy : public Behaviour {
  public:
    GameObject* must = nullptr;
    Lamp* lamp = nullptr;
    std::vector<Transform*> path;
};

class Solo : public Behaviour {};

// Counts its lifecycle steps, to show a failed load wakes nothing.
class Waker : public Behaviour {
  public:
    int id = 0;
    static int made, freed, awakes, enables, destroys;
    Waker() { ++made; }
    ~Waker() override { ++freed; }
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDestroy() override { ++destroys; }
    static void Reset() { made = freed = awakes = enables = destroys = 0; }
};

// Its own content test: a name that must not be empty.
class Picky : public Behaviour {
  public:
    std::string line;
};

class Gate : public Behaviour {
  public:
    bool open = false;
};

class FakeClip : public AudioClip {
  public:
    explicit FakeClip(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    int frequency() const override { return 44100; }
    int samples() const override { return 44100; }
    int channels() const override { return 1; }

  private:
    std::string name_;
};

// Clips "creak" and "sting" while alive.
struct ClipLibrary {
    FakeClip creak{"creak"}, sting{"sting"};
    ClipLibrary();
    ~ClipLibrary();
};

}  // namespace sceneio_test
