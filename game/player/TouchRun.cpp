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
    player.touchRunHeld =
        offered && Input::GetMouseButton(0) && Area->screenRect().Contains(Input::mousePosition());
}

PF_REGISTER(TouchRun, [](ClassBuilder<TouchRun>& c) {
    c.field("_FirstPersonController", &TouchRun::_FirstPersonController);
    c.field("Area", &TouchRun::Area);
    c.field("Face", &TouchRun::Face);
});
