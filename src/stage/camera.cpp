// Camera shake: one counter of remaining ticks, a damped oscillation of the main camera
// around its rest position, stronger and slower on screens and in the pause.
#include <cmath>

#include "core/g.h"
#include "platform/services.h"
#include "stage/stage.h"

namespace g {

void CloseCamera() { camerayure = 17; }

void BombCamera(int size) { camerayure = size != 0 ? 74 : 46; }

void SetCameraYure() {
  camerayure -= 1;
  if (camerayure >= 0) {
    SetCamera();
  } else {
    camerayure = 0;
  }
}

void SetCamera() {
  const float y = float(camerayure);
  float x, z;
  if (MenuFlag != 0 || PauseFlag != 0) {
    x = (y * 2.4f / 377.0f) * std::cos(y / 0.6f * 0.8f);
    z = 1.0f + (y * 2.4f / 557.0f) * std::sin(y / 0.7f * 0.8f);
  } else {
    x = (y / 377.0f) * std::cos(y / 0.6f);
    z = 1.0f + (y / 557.0f) * std::sin(y / 0.7f);
  }
  if (camerayure == 1) {
    x = 0;
    z = 1;
  }
  if (maincamera) maincamera->transform.localPosition = {x, z, -10.0f};
}

void CameraReset() {
  camerayure = 0;
  if (maincamera) maincamera->transform.localPosition = {0.0f, 1.0f, -10.0f};
}

}  // namespace g
