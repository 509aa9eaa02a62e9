// What happens to the lit scene on its way to the window: ambient occlusion, the glow and the
// torch's beam in the fog, motion blur, grading and tone map, the outline, temporal AA, FXAA
// and the upscale. The only part of drawing that remembers the last frame (its view and its
// picture), so a cut must tell it to forget.
#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTarget.h"
#include "engine/render/RenderSettings.h"

namespace pf::render {

// What the scene pass leaves for the chain to read.
struct SceneImages {
    const GlTarget& scene;  // lit colour, emitted light and depth
    GLuint outlineMask = 0;
    GLuint torchShadow = 0;  // the shadow map, or 0 when none was drawn
    GLuint noShadow = 0;     // a 1x1 map that shadows nothing
};

class PostChain {
  public:
    PostChain() = default;
    PostChain(const PostChain&) = delete;
    PostChain& operator=(const PostChain&) = delete;
    ~PostChain() { shutdown(); }

    // Needs a current GL context; false and `error` when a shader cannot be built.
    bool init(gl::Dialect dialect, std::string& error);
    void shutdown();  // frees every GL object; the context must still be current

    // Targets for a scene of w x h; `hdr` and `hdrType` are the scene's own light format.
    bool makeTargets(int w, int h, GLenum hdr, GLenum hdrType, std::string& error);
    void freeTargets();  // and forgets the last frame

    // The frame from `in` to the default framebuffer of `screenW` x `screenH`; the number of
    // draw calls it took.
    int run(const DrawList& list, const PostSettings& post, const SceneImages& in, int screenW,
            int screenH);

    // A cut (scene load, teleport): no reprojection from the last frame.
    void forgetHistory() { historyValid_ = false; }
    // Sub-pixel jitter of the next frame, for temporal AA (zero otherwise).
    Vec2 nextJitter(bool temporal) const;

  private:
    void occlusion(const DrawList& list, const SceneImages& in);
    void glow(const DrawList& list, const PostSettings& post, const SceneImages& in);
    void composite(const DrawList& list, const PostSettings& post, const SceneImages& in,
                   const GlTarget& graded, const glm::mat4& reproject, bool ao, int screenW);
    void temporal(const SceneImages& in, const GlTarget& out, const glm::mat4& reproject);
    void toWindow(const PostSettings& post, GLuint image, int screenW, int screenH);
    void fullscreen();

    GlProgram ao_, temporal_, glow_, blur_, fxaa_;
    GlVariants composite_;  // by what it does: motion blur 1, occlusion 2, outline 4
    GlVariants final_;      // FXAA 1, a brightness of the player's 2
    GlTarget aoTarget_, ldr_, history_[2], glowA_, glowB_;
    GlTarget smoothed_;  // FXAA's, when the 3D view is drawn smaller than the window
    GLuint emptyVao_ = 0;
    int historyIndex_ = 0;
    bool historyValid_ = false;
    glm::mat4 prevViewProj_{1};
    unsigned frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace pf::render
