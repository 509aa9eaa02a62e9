// The player: reads keys, pointer and the on-screen joystick, moves the capsule, turns and
// bobs the view, probes for focusable objects and applies gravity. Its statics are how the
// rest of the game freezes and frees the player.
#pragma once

#include "platform/audio.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/physics.h"

class Interactable;

class FirstPersonController : public pf::Behaviour {
  public:
    // Walking multiplier for both movement inputs; below 1 the joystick is also hidden.
    static inline float SpeedM = 1;
    // Look multiplier for pitch and yaw; kept across scene loads.
    static inline float CamSpeedM = 1;
    // The registered controller of the current scene.
    static inline pf::Weak<FirstPersonController> Instance;
    // Back to the values of a fresh process (test fixtures).

    // Functional Options
    bool canRun = true;
    bool canJump = true;
    bool canCrouch = true;
    bool canUseHeadBob = true;
    bool canInteract = true;

    // Controls
    pf::Key runKey = pf::Key::LeftShift;
    pf::Key jumpKey = pf::Key::Space;
    pf::Key crouchKey = pf::Key::LeftControl;
    pf::Key interactKey = pf::Key::E;

    // Movement Parameters
    float walkSpeed = 3;
    float runSpeed = 6;
    float crouchSpeed = 1.5f;
    pf::Vec3 moveDirection{0};  // world velocity handed to the mover, units per second
    pf::Vec2 currentInput{0};   // x = forward speed, y = rightward speed

    // Look Parameters
    float rotationX = 0;  // view pitch, degrees; negative looks up
    float lookSpeedX = 2;
    float lookSpeedY = 2;
    float upperLookLimit = 80;
    float lowerLookLimit = 80;

    // Jump Parameters
    float jumpForce = 8;
    float gravity = 30;

    // Crouch Parameters
    float crouchHeight = 0.5f;
    float standingHeight = 2;
    float timeToCrouch = 0.25f;
    pf::Vec3 crouchingCenter{0, 0.5f, 0};
    pf::Vec3 standingCenter{0, 0, 0};
    bool isCrouching = false;
    bool duringCrouchAnimation = false;

    // Head Bob Parameters
    float walkBobSpeed = 14;  // radians of bob phase per second
    float walkBobAmount = 0.05f;
    float runBobSpeed = 18;
    float runBobAmount = 0.1f;
    float crouchBobSpeed = 8;
    float crouchBobAmount = 0.025f;
    float defaultCameraYPos = 0;
    float bobTimer = 0;

    // Audio Settings
    pf::AudioSource* walkAudioSource = nullptr;
    pf::AudioSource* runAudioSource = nullptr;
    pf::AudioSource* crouchAudioSource = nullptr;
    pf::AudioSource* jumpAudioSource = nullptr;

    // Interaction Settings
    pf::Vec3 interactionRayPoint{0};  // viewport point; (0.5, 0.5) is the screen centre
    float interactionDistance = 2;
    pf::LayerMask interactionLayer{};
    pf::Joystick* joystick = nullptr;
    pf::GameObject* joystickObj = nullptr;
    Interactable* currentInteractable = nullptr;
    pf::GameObject* lastHitObject = nullptr;

    pf::Camera* playerCamera = nullptr;  // aims the probe and the stand-up ceiling test
    pf::GameObject* playerCameraHolder = nullptr;
    pf::CharacterController* playerMover = nullptr;
    bool CanMove = true;  // read by everyone, written only here
    bool mobileController = false;
    bool touchRunOn = false;  // the touch screen's run control, tapped on (TouchRun)
    float Xpoint = 0;         // x of the held pointer, 0 when none is held

    void Awake() override;
    void Update() override;

    void EnableMobileController();
    void DisableMobileController();

    bool IsRunning() const;
    bool ShouldJump() const;
    bool ShouldCrouch() const;

    // Degrees of turn per unit of "Mouse X/Y" at look speed 1, for the device in use.
    static float LookDegreesPerUnit();
    // A finger's drag the screen's height turns the view this far at the default look speed.
    static constexpr float kTouchTurnPerHeight = 240;

  private:
    void HandleMovementInput();
    void HandleMouseLook();
    void HandleJump();
    void HandleCrouch();
    void HandleHeadBob();
    void HandleInteractionCheck();
    void HandleInteractionInput();
    void ApplyFinalMovements();
    pf::Routine CrouchStand();
    void UpdateFootsteps();
};
