#include "game/player/CameraLookAround.h"

#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void CameraLookAround::LateUpdate() {
    float dt = Time::deltaTime();
    rotationX += Input::GetAxis("Mouse Y") * lookSpeed * dt * -100;
    rotationX = Clamp(rotationX, -90, 90);
    playerCamera->transform().setLocalRotation(EulerToQuat({rotationX, 0, 0}));
    transform().Rotate(Vec3(0, 1, 0), Input::GetAxis("Mouse X") * lookSpeed * dt * 100);
}

PF_REGISTER(CameraLookAround, [](ClassBuilder<CameraLookAround>& c) {
    c.field(PF_MEMBER(CameraLookAround::playerCamera));
    c.field(PF_MEMBER(CameraLookAround::lookSpeed)).range(1, 10);
    c.field(PF_MEMBER(CameraLookAround::rotationX));
});
