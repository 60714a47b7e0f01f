/*
 * Turns scene transforms into matrices and camera-space points into frame pixels. LocalMatrix
 * builds one object's matrix, and WorldMatrix chains it through the parents. CameraView::For walks
 * the same chain for the camera and inverts the result, so ToCamera followed by ScreenX and
 * ScreenY takes a world point to the frame. Nothing here keeps state between calls.
 */
#include "platform/render_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::render {

Rect Letterbox(int w, int h) {
  Rect r{0, 0, std::max(w, 0), std::max(h, 0)};
  if (w <= 0 || h <= 0) return r;
  // Cross-multiplying in 64 bits compares the aspects exactly and cannot overflow. For 1000 x 500,
  // 720000 > 640000, so the output is too wide: w becomes 889 and x becomes 55.
  if (std::int64_t(w) * kFrameHeight > std::int64_t(h) * kFrameWidth) {
    r.w = std::min(w, int(std::lround(double(h) * kFrameWidth / kFrameHeight)));
    r.x = (w - r.w) / 2;
  } else {
    r.h = std::min(h, int(std::lround(double(w) * kFrameHeight / kFrameWidth)));
    r.y = (h - r.h) / 2;
  }
  return r;
}

// The fourth row is implied as 0 0 0 1, so only the last column picks up a's own translation. The
// product applies b first, then a.
Affine operator*(const Affine& a, const Affine& b) {
  Affine r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = j == 3 ? a.m[i][3] : 0.0f;
      for (int k = 0; k < 3; ++k) v += a.m[i][k] * b.m[k][j];
      r.m[i][j] = v;
    }
  }
  return r;
}

Affine Affine::Inverse() const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  Affine r;
  // r is still the identity here, which is what a zero scale on some axis yields.
  if (det == 0.0f || !std::isfinite(det)) return r;
  const float s = 1.0f / det;
  r.m[0][0] = A * s;
  r.m[0][1] = -(b * i - c * h) * s;
  r.m[0][2] = (b * f - c * e) * s;
  r.m[1][0] = B * s;
  r.m[1][1] = (a * i - c * g) * s;
  r.m[1][2] = -(a * f - c * d) * s;
  r.m[2][0] = C * s;
  r.m[2][1] = -(a * h - b * g) * s;
  r.m[2][2] = (a * e - b * d) * s;
  // Undoing p' = R * p + t gives p = R⁻¹ * p' - R⁻¹ * t, so this needs the inverted 3 x 3 part
  // finished first.
  for (int row = 0; row < 3; ++row) {
    r.m[row][3] = -(r.m[row][0] * m[0][3] + r.m[row][1] * m[1][3] + r.m[row][2] * m[2][3]);
  }
  return r;
}

Affine LocalMatrix(const Transform& t) {
  const float d = 3.14159265358979f / 180.0f;
  const float cz = std::cos(t.localEulerAngles.z * d), sz = std::sin(t.localEulerAngles.z * d);
  const float cx = std::cos(t.localEulerAngles.x * d), sx = std::sin(t.localEulerAngles.x * d);
  const float cy = std::cos(t.localEulerAngles.y * d), sy = std::sin(t.localEulerAngles.y * d);
  Affine rz, rx, ry, s;
  rz.m[0][0] = cz; rz.m[0][1] = -sz; rz.m[1][0] = sz; rz.m[1][1] = cz;
  rx.m[1][1] = cx; rx.m[1][2] = -sx; rx.m[2][1] = sx; rx.m[2][2] = cx;
  ry.m[0][0] = cy; ry.m[0][2] = sy; ry.m[2][0] = -sy; ry.m[2][2] = cy;
  s.m[0][0] = t.localScale.x; s.m[1][1] = t.localScale.y; s.m[2][2] = t.localScale.z;
  Affine r = ry * rx * rz * s;
  r.m[0][3] = t.localPosition.x;
  r.m[1][3] = t.localPosition.y;
  r.m[2][3] = t.localPosition.z;
  return r;
}

Affine WorldMatrix(const SceneObject& o) {
  Affine w = LocalMatrix(o.transform);
  // Each parent multiplies from the left, so the nearest one is applied first and the root last.
  for (const SceneObject* p = o.parent(); p; p = p->parent()) w = LocalMatrix(p->transform) * w;
  return w;
}

CameraView CameraView::For(const SceneObject& cameraObject, const Camera& camera) {
  CameraView v;
  // The view ignores the camera's scale, so a scaled parent cannot squash the picture.
  Transform t = cameraObject.transform;
  t.localScale = {1, 1, 1};
  Affine w = LocalMatrix(t);
  for (const SceneObject* p = cameraObject.parent(); p; p = p->parent()) {
    Transform pt = p->transform;
    pt.localScale = {1, 1, 1};
    w = LocalMatrix(pt) * w;
  }
  v.worldToCamera = w.Inverse();
  v.orthographic = camera.orthographic;
  // The fallback of 3.6 gives 360 / 3.6 = 100 pixels per unit.
  const float halfH = camera.orthoHalfHeight > 0 ? camera.orthoHalfHeight : 3.6f;
  v.pixelsPerUnit = (kFrameHeight / 2.0f) / halfH;
  float fov = camera.fieldOfViewDeg;
  // Written as a negated range so that NaN also falls back to 60, for which focal is 360 /
  // tan(30°), about 623.5.
  if (!(fov > 0.5f && fov < 179.5f)) fov = 60.0f;
  v.focal = (kFrameHeight / 2.0f) / std::tan(fov * 3.14159265358979f / 360.0f);
  // A perspective view needs its near plane in front of the eye to divide by depth.
  v.nearClip = camera.orthographic ? camera.nearClip : std::max(camera.nearClip, 0.01f);
  v.farClip = camera.farClip;
  return v;
}

// The perspective branch divides by c.z, so test the point with InDepthRange first.
float CameraView::ScreenX(const Vec3& c) const {
  if (orthographic) return kFrameWidth / 2.0f + c.x * pixelsPerUnit;
  return kFrameWidth / 2.0f + focal * c.x / c.z;
}

float CameraView::ScreenY(const Vec3& c) const {
  if (orthographic) return kFrameHeight / 2.0f - c.y * pixelsPerUnit;
  return kFrameHeight / 2.0f - focal * c.y / c.z;
}

}  // namespace platform::render
