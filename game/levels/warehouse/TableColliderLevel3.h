// Dorvane at the table on the second visit. Variant 1 sends the player to cook (three lines and
// the kitchen hints), or, once the burger is complete, one line and the seat; either way the
// kitchen door unlocks and the seat comes on. Variant 2 (the seat moves it there when the
// player stands up after eating): ten lines, then the scare: the player is frozen and swapped
// for the table camera, the music winds down, the boss shows up, the jumpscare, and two seconds
// later "Warehouse2".
#pragma once

#include <string>

#include "game/conversation/ConversationBeat.h"
#include "platform/animation.h"
#include "platform/audio.h"

class SmartDoor;
class TablePickUpBread;

class TableColliderLevel3 : public ConversationBeat {
  public:
    static constexpr float kBossAppears = 2.f;  // after the last line is passed
    static constexpr float kJumpScare = 4.f;    // after the boss appears
    static constexpr float kMusicFloor = 0.1f;  // the pitch the music winds down to
    static constexpr float kMusicFall = 0.25f;  // pitch per second

    std::string Text01, Text02, Text03, Text04, Text05, Text06, Text07, Text08, Text09, Text10,
        Text11, Text12, Text13, Text14;
    pf::GameObject* SitHighlighter = nullptr;
    pf::GameObject* TableHighlighter = nullptr;
    pf::GameObject* KitchenDoorHighlighter = nullptr;
    pf::GameObject* GazHighlighter = nullptr;
    pf::GameObject* JumpScareUI = nullptr;
    pf::GameObject* HollamHead = nullptr;
    pf::GameObject* TableCamGB = nullptr;
    pf::GameObject* PlayerGB = nullptr;  // the player object
    pf::GameObject* MrHollam = nullptr;
    pf::GameObject* SitDownCollider = nullptr;
    bool PlayerCanSit = false;  // read by the seat
    pf::AudioSource* BackGroundMusic = nullptr;
    pf::Animator* CamShake = nullptr;
    TablePickUpBread* _TablePickUpBread = nullptr;
    SmartDoor* _SmartDoor = nullptr;  // the kitchen door
    bool GoLowPitch = false;          // the music is winding down

    // The beat's IsInside is stored as "IsClose".
    TableColliderLevel3();

    void Start() override;
    void Update() override;

    void dorvyConversation();
    void HollambyPattySelected();  // straight to the kitchen hints
    void StartAnimation();
    void JumpScare();
    void RestartGame();

  protected:
    void onOpened() override;
    bool mayPrompt() const override { return !IsInside && !IsDone; }

  private:
    bool burger() const;
    void endingA();
    void endingB();
};
