#include "game/menus/MainMenuUiControler.h"

#include <algorithm>

#include "game/levels/Adverts.h"
#include "game/menus/StoryProgress.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

namespace {

void fadeDown(AudioSource& source, float perSecond) {
    source.setVolume(std::max(0.f, source.volume() - Time::deltaTime() * perSecond));
}

}  // namespace

void MainMenuUiControler::Start() {
    // A game quit to the menu from a pause comes back with its clock running, at full volume.
    AudioListener::setVolume(1);
    Time::setTimeScale(1);
    Skl->SetActive(false);
    PellixSC->SetActive(false);
    SettingSC->SetActive(false);
    DownSC->SetActive(false);
    MainMenuSC->SetActive(true);
    if (ContinueSC) ContinueSC->SetActive(!StoryProgress::ContinueLevel().empty());
}

void MainMenuUiControler::Update() {
    // Whatever else locked it, the menu is used with a free pointer.
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    if (musicDown_) {
        fadeDown(*Music, 0.1f * 2);  // 0.2 a second: gone in 5 s
        Click->setMute(true);
        OverMouse->setMute(true);
    }
    if (SongmusicDown_) fadeDown(*AnimationMusic, 0.07f * 2.5f);  // 0.175 a second
}

// Not latched: a second press within the first two seconds runs a second chain, advert
// included; the first chain's load ends the scene and the second with it.
void MainMenuUiControler::StartAniamtion() {
    adverts::ShowInter();
    DownSC->SetActive(true);
    CameraAnim->SetBool("GoDown", true);
    musicDown_ = true;
    Invoke(&MainMenuUiControler::TurnOffMainMenu, kMenuFades);
    Invoke(&MainMenuUiControler::StartAnimationMusic2, kMenuFades);
}

// The menu goes at once, so nothing else can be pressed on the way out.
void MainMenuUiControler::Continue() {
    if (!continueTo_.empty()) return;
    continueTo_ = StoryProgress::ContinueLevel();
    if (continueTo_.empty()) return;
    MainMenuSC->SetActive(false);
    ExitFadeIn->SetActive(true);
    musicDown_ = true;
    Invoke(&MainMenuUiControler::GoContinue, kCardLoads);
}

// The player arrives as the story would bring him: free to walk and look. Whether he has
// died in the chase before is kept as it is.
void MainMenuUiControler::GoContinue() {
    SceneManager::LoadScene(continueTo_);
    FirstPersonController::SpeedM = 1;
    FirstPersonController::CamSpeedM = 1;
}

void MainMenuUiControler::TurnOffMainMenu() { MainMenuSC->SetActive(false); }

void MainMenuUiControler::StartAnimationMusic2() {
    Skl->SetActive(true);
    Invoke(&MainMenuUiControler::CamAnimationMoreDown, kCameraGoesDown);
}

void MainMenuUiControler::CamAnimationMoreDown() {
    if (bubbleParticles) bubbleParticles->TriggerBubbles();
    CameraAnim->SetBool("GoDownM", true);
    SongmusicDown_ = true;
    Invoke(&MainMenuUiControler::SetPellixSCTrue, kCardShows);
}

void MainMenuUiControler::SetPellixSCTrue() {
    PellixSC->SetActive(true);
    Invoke(&MainMenuUiControler::StartTheGame, kScreenFades);
}

void MainMenuUiControler::StartTheGame() {
    ExitFadeIn->SetActive(true);
    musicDown_ = true;
    Invoke(&MainMenuUiControler::GoNextLevel, kCardLoads);
}

void MainMenuUiControler::GoNextLevel() { SceneManager::LoadScene("StartStoryB"); }

void MainMenuUiControler::Settings() {
    CameraAnim->SetBool("GoSettings", true);
    SettingSC->SetActive(true);
}

void MainMenuUiControler::Back() {
    CameraAnim->SetBool("GoSettings", false);
    Invoke(&MainMenuUiControler::TurnOffSettings, kSettingsTurnBack);
}

void MainMenuUiControler::TurnOffSettings() { SettingSC->SetActive(false); }

void MainMenuUiControler::TurnDownMusicSong() { SongmusicDown_ = true; }

void MainMenuUiControler::Exit() { Application::Quit(); }

PF_REGISTER(MainMenuUiControler, [](ClassBuilder<MainMenuUiControler>& c) {
    using M = MainMenuUiControler;
    c.group("Panels");
    c.field(PF_MEMBER(M::MainMenuSC)).field(PF_MEMBER(M::SettingSC));
    c.field(PF_MEMBER(M::DownSC)).field(PF_MEMBER(M::PellixSC));
    c.field(PF_MEMBER(M::Skl)).field(PF_MEMBER(M::ExitFadeIn));
    c.group("Sound");
    c.field(PF_MEMBER(M::Music)).field(PF_MEMBER(M::AnimationMusic));
    c.field(PF_MEMBER(M::OverMouse)).field(PF_MEMBER(M::Click));
    c.group("Camera");
    c.field(PF_MEMBER(M::CameraAnim));
    c.field(PF_MEMBER(M::bubbleParticles)).optional();
    c.group("");
    c.field(PF_MEMBER(M::ContinueSC)).optional();
    c.step(PF_MEMBER(M::StartAniamtion));
    c.step(PF_MEMBER(M::Continue));
    c.step(PF_MEMBER(M::GoContinue));
    c.step(PF_MEMBER(M::Settings));
    c.step(PF_MEMBER(M::Back));
    c.step(PF_MEMBER(M::Exit));
    c.step(PF_MEMBER(M::TurnDownMusicSong));
    c.step(PF_MEMBER(M::StartAnimationMusic2));
    c.step(PF_MEMBER(M::CamAnimationMoreDown));
    c.step(PF_MEMBER(M::SetPellixSCTrue));
    c.step(PF_MEMBER(M::StartTheGame));
    c.step(PF_MEMBER(M::GoNextLevel));
    c.step(PF_MEMBER(M::TurnOffMainMenu));
    c.step(PF_MEMBER(M::TurnOffSettings));
});
