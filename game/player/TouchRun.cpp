#include "game/player/TouchRun.h"

#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void TouchRun::Update() {
    FirstPersonController& player = *_FirstPersonController;
    const bool offered = Application::isMobilePlatform() && player.mobileController &&
                         player.joystickObj && player.joystickObj->activeSelf();
    if (Face->activeSelf() != offered) Face->SetActive(offered);
    if (!offered) {
        // Cleared in each frame the control is not offered, so running is off when the joystick
        // returns.
        player.touchRunOn = false;
        return;
    }
    if (Input::GetMouseButtonDown(0) && Area->screenRect().Contains(Input::mousePosition()))
        player.touchRunOn = !player.touchRunOn;
}

PF_REGISTER(TouchRun, [](ClassBuilder<TouchRun>& c) {
    c.field(PF_MEMBER(TouchRun::_FirstPersonController));
    c.field(PF_MEMBER(TouchRun::Area));
    c.field(PF_MEMBER(TouchRun::Face));
});
