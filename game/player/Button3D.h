// A world object that acts as a push button under the mouse: it sinks when hovered, pushes in
// when pressed and fires its event when a press is released over it.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/graphics.h"

class Button3D : public pf::Behaviour {
  public:
    pf::Event clickEvent;
    pf::GameObject* button = nullptr;  // what moves; its own object
    bool spamStoper01 = false;         // the hover push has been applied
    pf::AudioSource* ClickSound = nullptr;
    pf::AudioSource* MouseOverSound = nullptr;

    void Start() override;
    void Update() override;

    void OnMouseOver();  // every frame the pointer is over its collider
    void OnMouseExit();  // the frame the pointer has left it

  private:
    bool PointerIsOver();
    pf::Camera* View();
    bool pointerWasOver_ = false;
    pf::Camera* view_ = nullptr;  // the main camera as last looked up
};
