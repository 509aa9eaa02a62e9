// A one-line remark: walking into the volume shows the prompt E; E shows one line in the
// subtitle panel and freezes the player; Space hides it and releases the player. There is no
// gate and no cursor. Space also spends the remark (IsInside clear) until the player leaves
// the volume and walks in again. The prompt shows while E would show the line: not while it is
// up, and not once Space has spent the remark.
//
// Each remark script derives from Remark, sets its differences in the constructor and
// registers its fields with describeRemark:
//
//   class BloodOnDoor : public Remark {};
//   PF_REGISTER(BloodOnDoor, [](pf::ClassBuilder<BloodOnDoor>& c) { Remark::describeRemark(c); });
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

class Remark : public PromptZone {
  public:
    std::string Text01;  // the line, where it is the scene's to give
    pf::GameObject* E = nullptr;
    std::string promptAction = "Look";  // the prompt's word for what E does
    pf::GameObject* Subtitle = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::GameObject* DorvyTextGB = nullptr;
    pf::Text* DorvyText = nullptr;  // for a remark that Dorvane says
    bool IsInside = false;

    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    // Shows the line if the player is inside (the E key's action).
    void sayRemark();
    // Hides it, releases the player and spends the remark, if the player is inside (Space).
    void dismissRemark();

    struct Shape {
        bool text = true;            // a Text01 field; false where the line is fixed
        bool saidByDorvane = false;  // DorvyText instead of PlayerText
    };
    template <class T>
    static void describeRemark(pf::ClassBuilder<T>& c) {
        describeRemark(c, Shape{});
    }
    template <class T>
    static void describeRemark(pf::ClassBuilder<T>& c, const Shape& shape) {
        if (shape.text) c.field(PF_MEMBER(Remark::Text01));
        c.field(PF_MEMBER(Remark::E));
        c.field(PF_MEMBER(Remark::promptAction));
        c.field(PF_MEMBER(Remark::Subtitle));
        if (shape.saidByDorvane)
            c.field(PF_MEMBER(Remark::DorvyText));
        else
            c.field(PF_MEMBER(Remark::PlayerText));
        c.field(PF_MEMBER(Remark::PlayerTextGB));
        c.field(PF_MEMBER(Remark::DorvyTextGB));
        c.field(PF_MEMBER(Remark::IsInside));
    }

  protected:
    bool saidByDorvane = false;
    bool enterNeedsOutside = false;  // entry also needs IsInside clear
    virtual const std::string& line() const { return Text01; }

    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override { return IsInside && !saying_; }
    const std::string& offeredAction() const override { return promptAction; }

  private:
    bool saying_ = false;  // this remark's line is up
};
