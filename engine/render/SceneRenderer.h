// Draws a DrawList with OpenGL: shadow map, lit shapes, particles, outline mask, ambient
// occlusion, the post chain (motion blur, colour grading, tone map, temporal AA, FXAA) and the
// upscale to the window. Owns every GL object it makes and frees them all in shutdown().
#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Gl.h"
#include "engine/render/Materials.h"
#include "engine/render/RenderSettings.h"

namespace pf::render {

class SceneRenderer {
  public:
    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Needs a current GL context; false and `error` when a shader or target cannot be made.
    // The materials' detail textures are made (or taken from the run's cache) here.
    bool init(gl::Dialect dialect, const MaterialTable& materials, std::string& error);
    void shutdown();  // frees every GL object; the context must still be current
    bool ready() const { return ready_; }

    // One frame into the default framebuffer of `screenW` x `screenH`; the scene itself is
    // drawn at `renderW` x `renderH` and scaled up.
    void render(const DrawList& list, const RenderSettings& quality, const PostSettings& post,
                int screenW, int screenH, int renderW, int renderH);

    // A cut (scene load, teleport): no reprojection from the last frame.
    void forgetHistory() { historyValid_ = false; }
    // Sub-pixel jitter of the next frame, for temporal AA (zero otherwise).
    Vec2 nextJitter(bool temporal) const;

    int drawCallsLastFrame() const { return drawCalls_; }
    int renderWidth() const { return scene_.width; }  // of the 3D view, last frame
    int renderHeight() const { return scene_.height; }
    // Errors the GL debug output reported since the last call (debug builds), and glGetError.
    std::string takeErrors();

  private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        GLuint emission = 0;  // the scene target's second colour: emitted light only
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct Program {
        GLuint id = 0;
        GLint loc(const char* name) const { return glGetUniformLocation(id, name); }
    };

    bool makeTargets(int w, int h, std::string& error);
    void freeTargets();
    void uploadInstances(const DrawList& list);
    void drawBatches(const std::vector<Batch>& batches);
    void drawParticles(const DrawList& list);
    void shadowPass(const DrawList& list, int size);
    void scenePass(const DrawList& list, const PostSettings& post);
    void contactPass(const DrawList& list);
    void maskPass(const DrawList& list);
    void aoPass(const DrawList& list);
    void glowPass(const DrawList& list, const PostSettings& post);
    void postPasses(const DrawList& list, const PostSettings& post, int screenW, int screenH);
    void fullscreen();
    void makeDetail(const MaterialTable& materials);
    // The texture on `unit`, read by `p` through the sampler uniform `sampler`.
    void bind(const Program& p, int unit, const char* sampler, GLuint texture);

    bool ready_ = false;
    gl::Dialect dialect_ = gl::Dialect::Core33;
    bool floatTargets_ = true;
    Mesh meshes_[kShapeCount];
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint particleVao_ = 0, particleCornerVbo_ = 0, particleVbo_ = 0;
    size_t particleCapacity_ = 0;
    GLuint emptyVao_ = 0;
    Program lit_, depth_, mask_, contact_, particles_, ao_, composite_, temporal_, final_, glow_,
        blur_;
    Target scene_, maskTarget_, aoTarget_, ldr_, history_[2], glowA_, glowB_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0, dummyShadow_ = 0;
    GLuint detailTex_ = 0;   // a 2D array, one layer per material
    GLuint contactFbo_ = 0;  // the scene's colour alone, so its depth can be read meanwhile
    int shadowSize_ = 0;
    int historyIndex_ = 0;
    bool historyValid_ = false;
    glm::mat4 prevViewProj_{1};
    unsigned frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace pf::render
