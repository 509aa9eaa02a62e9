// Which camera draws the frame: the one rule that the scripts' main camera, the renderer's view
// and the effect layer all follow, so they can never pick different cameras.
#pragma once

namespace pf {

class Camera;
class Scene;

// The enabled, live camera in an active object of highest depth; on a tie the first in the
// scene's object order. Null when there is none. Builds no list: called every frame.
Camera* DrawingCamera(const Scene& scene);

}  // namespace pf
