// Tiny scenes built in code for the runner tests, and a helper that runs a script headless.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/runner/Headless.h"
#include "app/runner/Script.h"
#include "engine/core/Engine.h"
#include "platform/components.h"

namespace runnertest {

// A first-person walker like the game's: W/S/A/D axes move it, pointer motion turns it
// while the primary pointer is held on the right half of the screen.
class RtWalker : public pf::Behaviour {
  public:
    float speed = 3;
    float lookSpeed = 2;  // degrees per unit of "Mouse X/Y"
    bool invertY = false;
    bool rawAxes = false;
    pf::Transform* head = nullptr;
    float pitch = 0;
    void Update() override;
};

// Story logic stand-in: answers keys with log lines, scene loads and quitting.
class RtLogic : public pf::Behaviour {
  public:
    int presses = 0;
    int heldFrames = 0;
    std::string label = "idle";
    float ratio = 0.5f;
    void Awake() override;
    void Start() override;
    void Update() override;
};

// Reads the on-screen stick into two fields a script can check.
class RtStick : public pf::Behaviour {
  public:
    pf::Joystick* stick = nullptr;
    float x = 0, y = 0;
    void Update() override;
};

// "Yard" (player, head camera, targets), "Maze" (a wall to walk round, on a nav mesh) and
// "Warehouse" (logic, a crate, two buttons and, on a phone, the on-screen stick read by
// Logic/RtStick). `walker`
// settings are applied to the Yard's player.
struct WalkerSetup {
    float lookSpeed = 2;
    bool invertY = false;
    bool rawAxes = false;
    pf::Vec3 start{0};
};
std::unique_ptr<pf::Scene> MakeScene(const std::string& name, const WalkerSetup& walker = {});
void InstallScenes(pf::Engine& engine, const WalkerSetup& walker = {});

struct RunResult {
    int exit = -1;
    std::string log;  // the log file
    std::string err;  // what the person running it would see
};
// Writes `script` to a temporary file and runs it headless from `scene` (none: as if the
// command line named no scene).
RunResult RunScript(const std::string& script, const std::string& scene = "Yard",
                    long maxFrames = -1, uint64_t seed = 1);
// Runs headless with these options on the tiny scenes, the log in a temporary file.
RunResult RunWith(app::Options options);
std::string TempPath(const std::string& leaf);
// The one command a line holds; a test failure when it is bad or holds none.
app::Command ParseOne(const std::string& line);
std::string ReadFile(const std::string& path);

}  // namespace runnertest
