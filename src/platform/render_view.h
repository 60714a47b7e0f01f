#pragma once
// Geometry of the renderer, free of any graphics API: object transforms as affine
// matrices and the projection of world points through a camera onto the 1280 x 720 frame.
#include "platform/scene.h"

namespace platform::render {

inline constexpr int kFrameWidth = 1280;
inline constexpr int kFrameHeight = 720;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};
// Where the frame goes in an output of w x h pixels: as large as fits with its aspect kept,
// centred, the rest left black.
Rect Letterbox(int w, int h);

// Row-major 3 x 4 affine matrix: p' = M * (p, 1).
struct Affine {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  Vec3 Apply(const Vec3& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  friend Affine operator*(const Affine& a, const Affine& b);
  // Inverse of a non-singular matrix; identity when singular.
  Affine Inverse() const;
};

// Local transform as the scene applies it: scale, then rotation z, x, y, then translation.
Affine LocalMatrix(const Transform& t);
// Local matrix composed with every parent's.
Affine WorldMatrix(const SceneObject& o);

// A camera's view of the frame. Camera space: x right, y up, z along the view direction.
struct CameraView {
  bool orthographic = true;
  Affine worldToCamera;
  float pixelsPerUnit = 100;   // orthographic: frame pixels per world unit
  float focal = 623.5f;        // perspective: frame pixels at depth 1
  float nearClip = 0.3f, farClip = 1000;

  static CameraView For(const SceneObject& cameraObject, const Camera& camera);

  Vec3 ToCamera(const Vec3& world) const { return worldToCamera.Apply(world); }
  // Frame position (pixels, y down) of a camera-space point in front of the camera.
  float ScreenX(const Vec3& c) const;
  float ScreenY(const Vec3& c) const;
  bool InDepthRange(float z) const { return z >= nearClip && z <= farClip; }
};

}  // namespace platform::render
