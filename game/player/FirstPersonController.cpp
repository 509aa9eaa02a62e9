#include "game/player/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "game/menus/StoryProgress.h"
#include "game/player/Accessibility.h"
#include "game/player/AppConstants.h"
#include "game/player/Interactable.h"
#include "platform/registry.h"
#include "platform/statics.h"

using namespace pf;

namespace {
// A destroyed object or component counts as gone, as if the reference had been cleared.
bool live(const GameObject* o) { return o && o->alive(); }
bool live(const Component* c) { return c && c->alive(); }
void stopIfPlaying(AudioSource* s) {
    if (s && s->isPlaying()) s->Stop();
}
}  // namespace

PF_KEEP_STATICS(FirstPersonController::SpeedM, FirstPersonController::CamSpeedM,
                FirstPersonController::Instance);

void FirstPersonController::Awake() {
    // One player per scene: a second one keeps running this frame, then its object goes.
    if (!Instance.alive()) {
        Instance = this;
        // A player standing in a level is how the menu learns how far the story got.
        StoryProgress::LevelStarted(SceneManager::activeSceneName());
    } else if (!Instance.is(this))
        Destroy(&gameObject());
    SpeedM = 1;
    playerCamera = gameObject().GetComponentInChildren<Camera>();
    playerMover = GetComponent<CharacterController>();
    if (!playerCamera || !playerMover || !playerCameraHolder || !joystick || !joystickObj) {
        Debug::LogError("FirstPersonController on \"" + gameObject().path() +
                        "\" needs a CharacterController, a Camera below it, "
                        "playerCameraHolder, joystick and joystickObj; it stays off");
        setEnabled(false);
        return;
    }
    defaultCameraYPos = playerCameraHolder->transform().localPosition().y;
    // On a phone the stick is the only way to walk, whatever the scene stored.
    if (Application::isMobilePlatform()) mobileController = true;
    if (mobileController) joystickObj->SetActive(true);
}

void FirstPersonController::Update() {
    // Menus and the computer screen may have captured the cursor; the player needs it free.
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    // A held view lets the desktop give back the mouse it captured for looking.
    if (!CanMove || CamSpeedM == 0) Input::reportLookFrozen();
    // The player's chosen view, when he chose one; else the rig's own.
    if (Accessibility::fieldOfView > 0 && playerCamera)
        playerCamera->fieldOfView = Accessibility::fieldOfView;
    if (!CanMove) {
        DisableMobileController();
        return;
    }
    HandleMovementInput();
    HandleMouseLook();
    if (canJump) HandleJump();
    if (canCrouch) HandleCrouch();
    if (canUseHeadBob) HandleHeadBob();
    if (canInteract) {
        Debug::Log("can interact");
        HandleInteractionCheck();
        HandleInteractionInput();
    }
    ApplyFinalMovements();
}

void FirstPersonController::EnableMobileController() { joystickObj->SetActive(true); }

void FirstPersonController::DisableMobileController() {
    joystick->reset();
    joystickObj->SetActive(false);
}

bool FirstPersonController::IsRunning() const {
    return canRun && (Input::GetKey(runKey) || touchRunOn);
}

bool FirstPersonController::ShouldJump() const {
    // Space also moves a talk on: a player who asked to stay still is not thrown up by it.
    if (Accessibility::stayStill && SpeedM < 1) return false;
    return Input::GetKeyDown(jumpKey) && playerMover->isGrounded();
}

bool FirstPersonController::ShouldCrouch() const {
    if (duringCrouchAnimation || !playerMover->isGrounded()) return false;
    // Held: down while the key is, up again once it is let go (and there is room).
    if (Accessibility::holdToCrouch) return Input::GetKey(crouchKey) != isCrouching;
    return Input::GetKeyDown(crouchKey);
}

void FirstPersonController::HandleMovementInput() {
    float speed = isCrouching ? crouchSpeed : IsRunning() ? runSpeed : walkSpeed;
    float vertical = Input::GetAxis("Vertical");
    float horizontal = Input::GetAxis("Horizontal");
    // Any freeze below full speed also takes the stick away, so a frozen player on a phone
    // cannot creep.
    if (SpeedM < 1)
        DisableMobileController();
    else
        EnableMobileController();
    float forwardAmount = mobileController ? joystick->Vertical() : vertical;
    float sideAmount = mobileController ? joystick->Horizontal() : horizontal;
    currentInput = {speed * forwardAmount * SpeedM, speed * sideAmount * SpeedM};

    Vec3 forward = transform().forward();
    Vec3 right = transform().right();
    // Not normalised together: a diagonal is faster than a straight line.
    moveDirection.x = forward.x * currentInput.x + right.x * currentInput.y;
    moveDirection.z = forward.z * currentInput.x + right.z * currentInput.y;
    UpdateFootsteps();
}

void FirstPersonController::UpdateFootsteps() {
    bool crouched = isCrouching;
    bool running = !crouched && IsRunning();
    bool walking = !crouched && !running;
    float m = glm::length(currentInput);

    if (walking) {
        stopIfPlaying(crouchAudioSource);
        stopIfPlaying(runAudioSource);
    }
    if (crouched) {
        stopIfPlaying(walkAudioSource);
        stopIfPlaying(runAudioSource);
    }
    if (running) {
        stopIfPlaying(walkAudioSource);
        stopIfPlaying(crouchAudioSource);
    }
    if (walking && walkAudioSource && !walkAudioSource->isPlaying() && m > 0.01f)
        walkAudioSource->Play();
    if (crouched && crouchAudioSource && !crouchAudioSource->isPlaying() && m > 0.01f)
        crouchAudioSource->Play();
    if (running && runAudioSource && !runAudioSource->isPlaying() && m > 0.01f)
        runAudioSource->Play();
    if (m < 0.01f) {
        stopIfPlaying(walkAudioSource);
        stopIfPlaying(runAudioSource);
        stopIfPlaying(crouchAudioSource);
    }
}

void FirstPersonController::HandleMouseLook() {
    Xpoint = Input::GetMouseButton(0) ? Input::mousePosition().x : 0;
    // The left half of the screen belongs to the joystick.
    if (!(Xpoint > float(Screen::width() / 2))) return;
    if (Time::deltaTime() <= 0) return;  // paused: the view holds
    const float perUnit = LookDegreesPerUnit();
    float invert = Accessibility::invertLook ? -1.f : 1.f;
    rotationX += Input::GetAxis("Mouse Y") * lookSpeedY * perUnit * -1 * CamSpeedM *
                 Accessibility::lookY * invert;
    rotationX = Clamp(rotationX, -upperLookLimit, lowerLookLimit);
    playerCameraHolder->transform().setLocalRotation(EulerToQuat({rotationX, 0, 0}));
    transform().Rotate(Vec3(0, 1, 0), Input::GetAxis("Mouse X") * lookSpeedX * perUnit * CamSpeedM *
                                          Accessibility::lookX);
}

// A pixel of motion turns the view as far at any frame rate, dragged or captured: the rate the
// mouse had at 60 frames a second (a third of a degree a pixel at the default look speed). A
// finger turns by the screen's height instead, so a thumb's swipe turns as far on any phone:
// top to bottom is 240 degrees at the default look speed (two-ninths of a degree a pixel on a
// phone 1080 pixels high, where a thumb's 300-pixel swipe turns 67 degrees).
float FirstPersonController::LookDegreesPerUnit() {
    constexpr float pixelsPerUnit = 10;  // "Mouse X/Y" are pointer pixels x 0.1
    constexpr float defaultLookSpeed = 2;
    if (Input::device() == InputDevice::Touch)
        return kTouchTurnPerHeight / defaultLookSpeed * pixelsPerUnit /
               float(std::max(1, Screen::height()));
    return 100.f / 60.f;
}

void FirstPersonController::HandleJump() {
    if (!ShouldJump()) return;
    moveDirection.y = jumpForce;
    if (jumpAudioSource) jumpAudioSource->Play();
}

void FirstPersonController::HandleCrouch() {
    if (ShouldCrouch()) StartCoroutine(CrouchStand());
}

Routine FirstPersonController::CrouchStand() {
    // No standing up into a ceiling.
    if (isCrouching && Physics::Raycast(playerCamera->transform().position(), Vec3(0, 1, 0),
                                        playerMover->height() / 2))
        co_return;
    duringCrouchAnimation = true;
    float elapsed = 0;
    float targetHeight = isCrouching ? standingHeight : crouchHeight;
    Vec3 targetCenter = isCrouching ? standingCenter : crouchingCenter;
    float startHeight = playerMover->height();
    Vec3 startCenter = playerMover->center();
    // Game time: a pause holds the crouch where it is.
    while (elapsed < timeToCrouch) {
        float t = Clamp(elapsed / timeToCrouch, 0, 1);
        playerMover->setHeight(startHeight + (targetHeight - startHeight) * t);
        playerMover->setCenter(startCenter + (targetCenter - startCenter) * t);
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    playerMover->setHeight(targetHeight);
    playerMover->setCenter(targetCenter);
    duringCrouchAnimation = false;
    isCrouching = !isCrouching;
}

void FirstPersonController::HandleHeadBob() {
    if (!playerMover->isGrounded()) return;
    if (std::abs(moveDirection.x) <= 0.1f && std::abs(moveDirection.z) <= 0.1f) return;
    float rate = walkBobSpeed, amount = walkBobAmount;
    if (isCrouching)
        rate = crouchBobSpeed, amount = crouchBobAmount;
    else if (IsRunning())
        rate = runBobSpeed, amount = runBobAmount;
    bobTimer += rate * Time::deltaTime();
    Vec3 p = playerCameraHolder->transform().localPosition();
    p.y = defaultCameraYPos + amount * std::sin(bobTimer);
    playerCameraHolder->transform().setLocalPosition(p);
}

void FirstPersonController::HandleInteractionCheck() {
    Ray ray = playerCamera->ViewportPointToRay(interactionRayPoint);
    RaycastHit hit;
    if (!live(currentInteractable)) currentInteractable = nullptr;
    if (!live(lastHitObject)) lastHitObject = nullptr;
    auto focus = [this](GameObject* o) {
        if (o->layer != AppConstants::InteractableLayerCode) return;
        currentInteractable = o->GetComponent<Interactable>();
        if (currentInteractable) currentInteractable->OnFocus();
    };
    if (Physics::Raycast(ray, hit, interactionDistance)) {
        GameObject* o = hit.gameObject();
        if (!lastHitObject) {
            lastHitObject = o;
            focus(o);
        } else if (lastHitObject != o) {
            if (currentInteractable) {
                currentInteractable->OnBlur();
                currentInteractable = nullptr;
            }
            focus(o);
            lastHitObject = o;
        }
    } else if (lastHitObject) {
        lastHitObject = nullptr;
        if (currentInteractable) {
            currentInteractable->OnBlur();
            currentInteractable = nullptr;
        }
    }
}

void FirstPersonController::HandleInteractionInput() {
    if (!currentInteractable || !Input::GetKeyDown(interactKey)) return;
    // Only things on the use layers, however close the focused object is.
    RaycastHit hit;
    if (Physics::Raycast(playerCamera->ViewportPointToRay(interactionRayPoint), hit,
                         interactionDistance, interactionLayer))
        currentInteractable->OnInteract();
}

void FirstPersonController::ApplyFinalMovements() {
    float dt = Time::deltaTime();
    // moveDirection.y is kept on landing: the mover keeps pressing into the ground with it.
    if (!playerMover->isGrounded()) moveDirection.y -= gravity * dt;
    playerMover->Move(moveDirection * dt);
}

PF_REGISTER(FirstPersonController, [](ClassBuilder<FirstPersonController>& c) {
    using F = FirstPersonController;
    c.single();
    c.group("Functional Options")
        .field(PF_MEMBER(F::canRun))
        .field(PF_MEMBER(F::canJump))
        .field(PF_MEMBER(F::canCrouch))
        .field(PF_MEMBER(F::canUseHeadBob))
        .field(PF_MEMBER(F::canInteract));
    c.group("Controls")
        .field(PF_MEMBER(F::runKey))
        .field(PF_MEMBER(F::jumpKey))
        .field(PF_MEMBER(F::crouchKey))
        .field(PF_MEMBER(F::interactKey));
    c.group("Movement Parameters")
        .field(PF_MEMBER(F::walkSpeed))
        .field(PF_MEMBER(F::runSpeed))
        .field(PF_MEMBER(F::crouchSpeed));
    c.group("Look Parameters")
        .field(PF_MEMBER(F::lookSpeedX))
        .range(1, 10)
        .field(PF_MEMBER(F::lookSpeedY))
        .range(1, 10)
        .field(PF_MEMBER(F::upperLookLimit))
        .range(1, 180)
        .field(PF_MEMBER(F::lowerLookLimit))
        .range(1, 180);
    c.group("Jump Parameters").field(PF_MEMBER(F::jumpForce)).field(PF_MEMBER(F::gravity));
    c.group("Crouch Parameters")
        .field(PF_MEMBER(F::crouchHeight))
        .field(PF_MEMBER(F::standingHeight))
        .field(PF_MEMBER(F::timeToCrouch))
        .field(PF_MEMBER(F::crouchingCenter))
        .field(PF_MEMBER(F::standingCenter));
    c.group("Head Bob Parameters")
        .field(PF_MEMBER(F::walkBobSpeed))
        .field(PF_MEMBER(F::walkBobAmount))
        .field(PF_MEMBER(F::runBobSpeed))
        .field(PF_MEMBER(F::runBobAmount))
        .field(PF_MEMBER(F::crouchBobSpeed))
        .field(PF_MEMBER(F::crouchBobAmount));
    c.group("Audio Settings")
        .field(PF_MEMBER(F::walkAudioSource))
        .optional()
        .field(PF_MEMBER(F::runAudioSource))
        .optional()
        .field(PF_MEMBER(F::crouchAudioSource))
        .optional()
        .field(PF_MEMBER(F::jumpAudioSource))
        .optional();
    c.group("Interaction Settings")
        .field(PF_MEMBER(F::interactionRayPoint))
        .field(PF_MEMBER(F::interactionDistance))
        .field(PF_MEMBER(F::interactionLayer))
        .field(PF_MEMBER(F::joystick))
        .field(PF_MEMBER(F::joystickObj));
    // Public, outside the editing groups.
    c.group("").field(PF_MEMBER(F::playerCameraHolder)).field(PF_MEMBER(F::mobileController));
    // Run state, readable by input scripts and tests (a scene has no reason to store it).
    c.field(PF_MEMBER(F::moveDirection))
        .field(PF_MEMBER(F::currentInput))
        .field(PF_MEMBER(F::rotationX))
        .field(PF_MEMBER(F::isCrouching))
        .field(PF_MEMBER(F::duringCrouchAnimation))
        .field(PF_MEMBER(F::defaultCameraYPos))
        .field(PF_MEMBER(F::bobTimer))
        .field(PF_MEMBER(F::CanMove))
        .field(PF_MEMBER(F::Xpoint));
    // Class-wide; input scripts and tests read and write them by name.
    c.group("").staticField(PF_MEMBER(F::SpeedM)).staticField(PF_MEMBER(F::CamSpeedM));
    c.check([](F& f) -> std::string {
        GameObject& o = f.gameObject();
        if (!o.GetComponent<CharacterController>())
            return "the player object has no CharacterController";
        if (!o.GetComponentInChildren<Camera>())
            return "no Camera on the player object or below it";
        return "";
    });
    c.step(PF_MEMBER(F::EnableMobileController));
    c.step(PF_MEMBER(F::DisableMobileController));
});
