// The renderer service. At the end of each frame, when a GL context is current, it builds the
// draw list from the scene, draws it with the post effects of the active volumes, the camera's
// effect layer and the quality preset, then paints the widgets on top. Headless runs leave it
// out by its name, "Renderer".
#pragma once

#include <string>

#include "engine/core/System.h"
#include "engine/render/AdvertCard.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/WidgetPainter.h"

struct SDL_Window;

namespace pf {

class Renderer : public System {
  public:
    Renderer();
    ~Renderer() override;  // frees the GL objects if the context is still current

    // The desktop tells it where pictures and fonts live, and which window ImGui paints into.
    void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
    void setWindow(SDL_Window* window) { window_ = window; }
    // Frees every GL object now (before the context goes); drawing starts afresh afterwards.
    void releaseGpu();

    // This frame's work, also usable without GL (benchmarks, tests).
    const render::DrawList& drawList() const { return list_; }
    void buildDrawList(Scene& scene, int renderWidth, int renderHeight);
    render::RenderSettings quality() const;
    render::PostSettings post(const render::RenderSettings& quality) const;
    float brightness() const;  // the player's, from the preferences
    int drawCallsLastFrame() const { return scene_.drawCallsLastFrame(); }
    int renderWidth() const { return scene_.renderWidth(); }  // the 3D view's pixels
    int renderHeight() const { return scene_.renderHeight(); }
    // The advert the SDK shows, painted over the widgets; the desktop hands it the presses.
    render::AdvertCard& advertCard() { return advert_; }
    int frameErrors() const { return errorCount_; }  // GL errors logged so far
    const std::string& widgetFont() const { return widgets_.fontFile(); }  // "" built-in
    bool gpuFailed() const { return failed_; }
    const std::string& gpuError() const { return gpuError_; }  // why, when it failed

    // Off: the frames that follow are stepped but not drawn (the window keeps the last
    // picture). On by default.
    void setDrawing(bool on) { drawing_ = on; }

    void endOfFrame() override;
    void sceneLoaded(Scene&) override { scene_.forgetHistory(); }

  private:
    bool startGpu();
    static render::BuildOptions options(const render::RenderSettings& q, int width, int height);
    void gatherParticles();  // live particles of active emitters into the draw list

    render::DrawListBuilder builder_;
    render::DrawList list_;
    render::SceneRenderer scene_;
    render::WidgetPainter widgets_;
    std::string contentDir_ = "content";
    render::AdvertCard advert_;
    std::vector<ui::DrawItem> withAdvert_;  // the widgets, then the advert over them
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // the GL context the objects were made in
    bool failed_ = false;
    bool drawing_ = true;
    bool loggedDriver_ = false;  // the GL renderer and version, logged at the first start
    std::string gpuError_;
    int errorCount_ = 0;
    mutable float brightness_ = 1;
    mutable unsigned long brightnessRevision_ = ~0ul;  // of the preferences it was read from
};

}  // namespace pf
