// The platform's free functions, answered by the current engine.
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "platform/input.h"

namespace pf {

namespace Time {
float deltaTime() { return Engine::current().time().deltaTime; }
float unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
float time() { return float(Engine::current().time().time); }
float timeSinceLevelLoad() { return Engine::current().scene().time(); }
float unscaledTime() { return float(Engine::current().time().unscaledTime); }
float timeScale() { return Engine::current().time().timeScale; }
void setTimeScale(float scale) {
    TimeState& t = Engine::current().time();
    // A NaN or negative scale would make every pending delay due at once and stall the
    // second-waits for good; an infinite one does both on the next frame.
    if (!(scale >= 0) || std::isinf(scale)) {
        char given[32], kept[32];
        if (std::isnan(scale))
            std::snprintf(given, sizeof given, "NaN");
        else
            std::snprintf(given, sizeof given, "%g", double(scale));
        std::snprintf(kept, sizeof kept, "%g", double(t.timeScale));
        Debug::LogError(std::string("setTimeScale: ") + given +
                        " is not a time scale (a number of 0 or more); keeping " + kept);
        return;
    }
    t.timeScale = scale;
}
int frameCount() { return Engine::current().time().frameCount; }
}  // namespace Time

namespace SceneManager {
void LoadScene(std::string_view name) { Engine::current().requestLoad(name); }
void SkipAhead(float maxSeconds) { Engine::current().requestSkip(maxSeconds); }
std::string activeSceneName() { return Engine::current().scene().name(); }
const std::vector<std::string>& storyOrder() { return Engine::current().story(); }
}  // namespace SceneManager

namespace Application {
void Quit() { Engine::current().requestQuit(); }
bool isMobilePlatform() { return Engine::current().mobile; }
}  // namespace Application

namespace Debug {
void Log(std::string_view line) { Engine::current().log().write(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Engine::current().log().write(LogLevel::Warning, line); }
void LogError(std::string_view line) { Engine::current().log().write(LogLevel::Error, line); }
}  // namespace Debug

namespace Screen {
int width() { return Engine::current().screenWidth; }
int height() { return Engine::current().screenHeight; }
}  // namespace Screen

namespace Cursor {
void setLockState(CursorLockMode mode) { Engine::current().cursorLock = int(mode); }
CursorLockMode lockState() { return CursorLockMode(Engine::current().cursorLock); }
void setVisible(bool visible) { Engine::current().cursorVisible = visible; }
bool visible() { return Engine::current().cursorVisible; }
}  // namespace Cursor

}  // namespace pf
