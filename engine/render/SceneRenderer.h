// Draws a DrawList with OpenGL: the shadow map, the scene pass (lit shapes, contact shadows,
// particles, see-through shapes), the outline mask, then hands the picture to the post chain.
// Owns every GL object it makes and frees them all in shutdown().
#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTarget.h"
#include "engine/render/Materials.h"
#include "engine/render/PostChain.h"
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
    void forgetHistory() { post_.forgetHistory(); }
    // Sub-pixel jitter of the next frame, for temporal AA (zero otherwise).
    Vec2 nextJitter(bool temporal) const { return post_.nextJitter(temporal); }

    int drawCallsLastFrame() const { return drawCalls_; }
    int renderWidth() const { return scene_.width; }  // of the 3D view, last frame
    int renderHeight() const { return scene_.height; }
    // Errors the GL debug output reported since the last call (debug builds), and glGetError.
    std::string takeErrors();

  private:
    // A shadow map's depth texture and its framebuffer, made at the size a frame asks for.
    struct ShadowTarget {
        GLuint fbo = 0, texture = 0;
        int size = 0;  // 0: none
        void resize(int size);
        void free();
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };

    bool makeTargets(int w, int h, std::string& error);
    void freeTargets();
    void uploadInstances(const DrawList& list);
    void drawBatches(const std::vector<Batch>& batches);
    void drawParticles(const DrawList& list);
    void shadowPass(const ShadowView& view, ShadowTarget& target, int size);
    void updateShadowMaps(const DrawList& list, const RenderSettings& quality);
    // The scene pass, phase by phase.
    void scenePass(const DrawList& list, const PostSettings& post);
    void clearScene(const DrawList& list);
    void setView(const DrawList& list);
    void setLights(const DrawList& list);
    void setShadowing(const DrawList& list);
    // The light a map shadows this frame, or -1: none asked for, or the map is off.
    static int shadowedLight(const DrawList& list, const ShadowView& view,
                             const ShadowTarget& target);
    void setShadow(const ShadowView& view, const ShadowTarget& target, int unit, Uniform map,
                   Uniform viewProj, Uniform texel, Uniform offset);
    void drawOpaque(const DrawList& list, const PostSettings& post);
    void contactPass(const DrawList& list);
    void drawBlended(const DrawList& list);
    void maskPass(const DrawList& list);
    void makeMeshes();
    void makeParticleQuad();
    void makeDetail(const MaterialTable& materials);

    bool ready_ = false;
    gl::Dialect dialect_ = gl::Dialect::Core33;
    bool floatTargets_ = true;
    Mesh meshes_[kShapeCount];
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint particleVao_ = 0, particleCornerVbo_ = 0, particleVbo_ = 0;
    size_t particleCapacity_ = 0;
    GlVariants litVariants_;          // by the shadow maps it reads: torch 1, lamp 2
    const GlProgram* lit_ = nullptr;  // this frame's
    GlProgram depth_, mask_, contact_, particles_;
    GlTarget scene_, maskTarget_;
    ShadowTarget torchShadow_, lampShadow_;
    GLuint dummyShadow_ = 0;
    GLuint detailTex_ = 0;   // a 2D array, one layer per material
    GLuint contactFbo_ = 0;  // the scene's colour alone, so its depth can be read meanwhile
    PostChain post_;
    int drawCalls_ = 0;
};

}  // namespace pf::render
