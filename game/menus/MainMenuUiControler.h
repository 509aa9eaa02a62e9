// The main menu: continue, start, settings and exit. Behind the start button runs the timed
// camera sequence that ends on the intro card, 18.2 s of game time later; continue fades
// straight into the last story level reached.
#pragma once

#include <string>

#include "game/cutscenes/BubbleParticles.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

class MainMenuUiControler : public pf::Behaviour {
  public:
    // The sequence, step to step, in game seconds from the start button.
    static constexpr float kMenuFades = 2;  // the menu hides, the sequence music starts
    static constexpr float kCameraGoesDown = 7.5f;
    static constexpr float kCardShows = 2;
    static constexpr float kScreenFades = 5;
    static constexpr float kCardLoads = 1.7f;
    static constexpr float kSettingsTurnBack = 1;  // the panel stays while the camera turns

    pf::GameObject* Skl = nullptr;
    pf::GameObject* ExitFadeIn = nullptr;
    pf::AudioSource* Music = nullptr;
    pf::AudioSource* AnimationMusic = nullptr;
    pf::AudioSource* OverMouse = nullptr;
    pf::AudioSource* Click = nullptr;
    pf::GameObject* PellixSC = nullptr;
    pf::GameObject* MainMenuSC = nullptr;
    pf::GameObject* SettingSC = nullptr;
    pf::GameObject* DownSC = nullptr;
    pf::Animator* CameraAnim = nullptr;
    BubbleParticles* bubbleParticles = nullptr;  // optional burst during the sequence
    pf::GameObject* ContinueSC =
        nullptr;  // optional: shown only when there is a level to go back to

    void Start() override;
    void Update() override;

    void StartAniamtion();  // the start button
    void Continue();        // the continue button
    void GoContinue();      // scheduled by Continue: loads the level
    void Settings();
    void Back();
    void Exit();
    void TurnDownMusicSong();
    void StartAnimationMusic2();
    void CamAnimationMoreDown();
    void SetPellixSCTrue();
    void StartTheGame();
    void GoNextLevel();
    void TurnOffMainMenu();
    void TurnOffSettings();

    bool musicDown() const { return musicDown_; }
    bool songMusicDown() const { return SongmusicDown_; }

  private:
    bool musicDown_ = false;
    bool SongmusicDown_ = false;
    std::string continueTo_;  // the level Continue is on its way to
};
