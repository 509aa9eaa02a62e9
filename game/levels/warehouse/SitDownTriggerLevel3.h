// The seat at Dorvane's table on the second visit. Once he has let the player sit, E sits him
// down (seat camera, the burger in hand); holding E for more than 1.5 s eats it (a shorter
// hold puts it back and the count starts over), which asks for a rewarded advert and offers
// standing up: Space held (or the on-screen control) gets him up, he says one line, and
// Dorvane's second talk is armed. Sitting never touches the player's speed; the line does.
#pragma once

#include <string>

#include "game/conversation/SkipGate.h"
#include "platform/physics.h"

class TableColliderLevel3;

class SitDownTriggerLevel3 : public SkipGate {
  public:
    static constexpr float kEatSeconds = 1.5f;  // a hold must last longer than this

    std::string Text01;  // the player's line on standing up
    pf::GameObject* SitHighlighter = nullptr;
    pf::GameObject* TableHighlighter = nullptr;
    TableColliderLevel3* _TableCollider = nullptr;
    pf::GameObject* BubbleGB = nullptr;
    pf::GameObject* Subtitle = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::GameObject* PlayerBurger = nullptr;  // carried while walking
    pf::GameObject* BurgerOnHand = nullptr;  // held in the seated view
    pf::GameObject* BurgerEat = nullptr;     // being eaten
    pf::GameObject* HoldE = nullptr;
    pf::GameObject* E = nullptr;
    std::string promptAction = "Sit";  // the prompt's word for what E does here
    bool IsClose = false;
    bool IsDone = false;  // eaten: standing up allowed
    pf::GameObject* PlayerOB = nullptr;
    pf::GameObject* SitCam = nullptr;
    bool PlayerCanStandUp = false;
    pf::GameObject* PressSpaceToStandUpUI = nullptr;
    bool IsSit = false;
    bool SpamStoper02 = false;  // a hold is under way
    float EatingTime = 0;
    bool IsEating = false;
    bool Eated = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void preSitDown();   // sit (E, or the on-screen control)
    void spanstopper();  // an eating hold starts
    void eating();       // an eating hold ends early

  private:
    void eatingTimer();
    void eatingInput();
    void standUp();

  protected:
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override { return IsClose && !IsSit && !Eated; }
    const std::string& offeredAction() const override { return promptAction; }
};
