// Window sprites: menus, the in-stage HUD, the lane-view items of rhythm sections and the
// dialogue caption. Most show frame `color` at scale (sx, sy); the rules below are the
// beat pulses, tilts, sways, gauges and fades that the screens rely on.
#include <algorithm>
#include <cmath>

#include "core/core_state.h"
#include "objects/draw_detail.h"
#include "progression/progression_state.h"
#include "rhythm/rhythm_state.h"
#include "screens/screens_state.h"
#include "shooter/shooter_state.h"

using namespace g::objects_detail;

namespace g {

namespace {

bool InWindowRange(const Obje& o, int first, int last) {
  return o.thisnum >= W(first) && o.thisnum <= W(last);
}

// Position within the beat in hundredths on song select, five ticks ahead of its timer.
int BeatPhase() {
  return int(bpm * (float(songtimemeter + ojt) * 100.0f + 500.0f) / 3600.0f) % 100;
}

void Plain(Obje& o) {
  SetScale(o, o.sx, o.sy);
  SetFrame(o, o.color);
}

// The combo label and digits fade out over 16 ticks once the combo is broken.
float ComboAlpha() { return combo < 1 ? (16.0f - float(combometerr)) / 16.0f : 1.0f; }

void GaugeColor(Obje& o) {
  const int st = stagetimemeter;
  const float m = sdpsmeter;
  if (o.color == 4) {
    const float r = float(st % 12) / 12.0f;
    SetColor(o, 1, 1, 1, pmalphaf * ((st / 12) % 2 == 0 ? r : 1.0f - r));
  } else if (o.color == 2) {
    if (m < 0.25f) {
      SetColor(o, 0, 4 * m, 1, pmalphaf);
    } else if (m < 0.5f) {
      const float a = 4 * (m - 0.25f);
      SetColor(o, a, 1, 1 - a, pmalphaf);
    } else if (m < 0.75f) {
      SetColor(o, 1, 1 - 4 * (m - 0.5f), 0, pmalphaf);
    } else {
      const float f = float(st % 4) / 4.0f;
      const float b = (st / 4) % 2 != 0 ? 1.0f - f : f;  // flickers when the damage peaks
      SetColor(o, 1, b / 1.1f, 0, pmalphaf);
    }
  } else {
    SetColor(o, 1, 1, 1, pmalphaf);
  }
}

void StageWindowAll(Obje& o) {
  const int n = WindowSlot(o);
  const int c = o.color;
  SetFrame(o, c);
  if ((c == 5 && n == 121) || c == 68 || n == 119 || n == 139) {
    SetScale(o, o.sx, o.sy);
    WriteScale(o);
  } else if (n == 2 || n == 3) {
    SetScale(o, slifemeter * 337.0f / 100.0f, 1.15f);
    if (c == 2) SetColor(o, 1, 0.2f, 0, pmalphaf);
    else SetColor(o, 1, 1, 1, pmalphaf);
  } else if (n == 4 || n == 5 || n == 39) {
    const float w = n == 39 ? float(hypermeter) * 3.76f / float(maxhypermeter) : sdpsmeter * 3.76f;
    SetScale(o, w, 1.25f);
    GaugeColor(o);
  } else if (n == 0 || n == 1) {
    SetScale(o, 1);
    SetColor(o, 1, 1, 1, autoviewpointer == 1 ? 1.0f : pmalphaf);
  } else if (c == 5) {
    // The lane view's fade quad fades in with the sub-camera and vanishes at its switch-off.
    SetScale(o, o.sx, o.sy);
    const float a = subcamerameter < bignumber ? std::min(float(subcamerameter) / 40.0f, 0.7f) : 0.0f;
    SetColor(o, 1, 1, 1, a);
  } else if (c >= 7 && c <= 33) {
    SetScale(o, o.sx, o.sy);
    SetColor(o, 1, 1, 1, o.alpha);
  } else if (c >= 91 && c <= 94) {
    SetScale(o, o.sx, o.sy);
  } else {
    SetScale(o, 1);
  }
}

void ListAll(Obje& o) {
  const int n = WindowSlot(o);
  const int c = o.color;
  Plain(o);
  if (MenuFlag == 1 && c == 51) SetColor(o, 1, 1, 1, float(100 - BeatPhase()) / 100.0f);
  if (MenuFlag != 0) return;
  if ((n == 6 && c == 0) || ((n == 29 || n == 38) && c == 1)) SetColor(o, 1, 1, 1, pmalphaf);
  else if (n == 47) SetColor(o, 1, 1, 1, ComboAlpha());
  else if (n == 54) SetColor(o, 1, 1, 1, o.alpha);
}

void FontAll(Obje& o) {
  SetFrame(o, o.color);
  if (MenuFlag == 6) {
    SetScale(o, o.sx, o.sy);
    return;
  }
  const int n = WindowSlot(o);
  if (n < 30) {
    SetScale(o, 0.5f);
    SetColor(o, 1, 1, 1, pmalphaf);
  } else if (n <= 37) {
    SetScale(o, 1.05f);
    SetColor(o, 1, 1, 1, pmalphaf);
  } else if (n >= 43 && n <= 46) {
    SetScale(o, 3.9f);
    SetColor(o, 1, 1, 1, ComboAlpha());
  } else if (n >= 55 && n <= 58) {
    SetScale(o, 1.4f);
    SetColor(o, 1, 1, 1, o.alpha);
  } else {
    SetScale(o, o.sx, o.sy);
    SetColor(o, 1, 1, 1, o.alpha);
  }
}

void LaneWindow(Obje& o) {
  if (o.color != 200) {
    Plain(o);
    ShowFrame(o, GOTOGE);
    return;
  }
  // The judgement word pops in large and fades out from its 22nd tick.
  const int h = hannteimeter;
  if (h < 12) SetScale(o, o.sx * (1 + float(12 - h) / 100.0f), o.sy * (1 + float(12 - h) / 24.0f));
  else SetScale(o, o.sx, o.sy);
  SetColor(o, 1, 1, 1, h > 21 ? 1.0f - float(h - 22) / 8.0f : 1.0f);
  WriteRotation(o, kLaneTilt, 0, 0);
  SetFrame(o, HannteiFlag + 1);
  ShowFrame(o, GLISTALL);
}

}  // namespace

}  // namespace g

namespace g::objects_detail {

void DrawWindowGroups(Obje& o) {
  const int c = o.color;
  const int n = WindowSlot(o);
  switch (o.gr) {
    case GZAKO39: case GDIFNUM: case GTAMA: case GSONGLIST: case GBANNER: case GTITLEALL:
    case GSHOP: case GMISEWODERU: case GTROPHY: case GTROPHYEN: case GSHOPICONS:
    case GSTAGESELECTBACK: case GBONUSBACK:
      Plain(o);
      break;
    case GBOMB:
      if (MenuFlag != 0) {
        Plain(o);
        // Fixed tilts of the three bursts of results and title.
        if ((MenuFlag == 2 || MenuFlag == 3) && n >= 119 && n <= 121) {
          o.spinw = float(o.thisnum) * 11.5555f;
        }
      } else if (c >= 160 && c <= 191) {
        Plain(o);
        WriteScale(o);
      }
      break;
    case GSERIFU:
      SetScale(o, o.sx, o.sy);
      SetFrame(o, c + (Genngo == 0 ? 30 : 0));  // English lines follow the Japanese ones
      break;
    case GCHARA:
    case GCHARABOSS:
      Plain(o);
      if (MenuFlag == 6 && c >= 28 && c <= 34) {
        o.spinw = (c >= 30 && c <= 32) ? shopyure2 : shopyure1;  // the shop keepers sway
      }
      break;
    case GLISTALL:
      if (c >= 57 && c <= 59) {
        Plain(o);
        const int q = int(bpm * (float(songtimemeter + ojt) * 100.0f + 500.0f) * 0.5f / 3600.0f + 50.0f) % 100;
        SetColor(o, 1, 1, 1, (100.0f - 0.8f * float(q)) / 100.0f);
      } else {
        ListAll(o);
      }
      break;
    case GWINDOWALL:
      if (MenuFlag == 0) {
        StageWindowAll(o);
        break;
      }
      Plain(o);
      if (c == 95) o.spinw = o.w;
      if (MenuFlag == 1) {
        const float p = float(BeatPhase());
        if (c == 51 || c == 53 || c == 57 || c == 58 || c == 59) SetColor(o, 1, 1, 1, (100.0f - p) / 100.0f);
        else if (c == 62 || c == 64) SetColor(o, 1, 1, 1, (100.0f - 0.8f * p) / 100.0f);
      }
      break;
    case GFONTALL:
      FontAll(o);
      break;
    case GOTOGE:
      LaneWindow(o);
      return;
    default:
      break;  // keeps frame animp, at scale (1, 1)
  }
  ShowFrame(o, o.gr);
}

bool PlaceStageWindow(Obje& o, float x, float y) {
  platform::SceneObject& s = Sprite(o.thisnum);
  if (o.gr == GCHARA || o.gr == GBONUSBACK || o.gr == GSERIFU) {
    const platform::Vec3 mainPos{repx(x), repy(y), 0};
    s.transform.localPosition = mainPos;
    s.transform.localEulerAngles = platform::Vec3{};
    if (o.gr != GSERIFU || subcameraonflag != 1) return true;
    // The caption text carries face, name plate and bubble into the lane view: they keep
    // their place relative to the text, which moves there and tilts back.
    const platform::Vec3 lanePos{repx(float(scxsa) + x), repy(float(scysa) + y + 50), 0.5f};
    const float r = kLaneTilt * 3.14159265358979f / 180.0f;
    const float cr = std::cos(r), sr = std::sin(r);
    for (int n = 125; n <= 127; ++n) {
      platform::SceneObject& part = Sprite(W(n));
      const platform::Vec3 d{part.transform.localPosition.x - mainPos.x,
                             part.transform.localPosition.y - mainPos.y,
                             part.transform.localPosition.z - mainPos.z};
      part.transform.localPosition =
          platform::Vec3{lanePos.x + d.x, lanePos.y + d.y * cr - d.z * sr, lanePos.z + d.y * sr + d.z * cr};
      part.transform.localEulerAngles = platform::Vec3{kLaneTilt, 0, 0};
    }
    s.transform.localPosition = lanePos;
    s.transform.localEulerAngles = platform::Vec3{kLaneTilt, 0, 0};
    return true;
  }
  if (InWindowRange(o, 43, 47)) {
    s.transform.localPosition = platform::Vec3{repx(float(scxsa) + x), repy(y), 0};
    s.transform.localEulerAngles = platform::Vec3{kLaneTilt, 0, 0};
    return true;
  }
  if (InWindowRange(o, 49, 52)) {
    // The countdown marks hang just above the sub-camera, wherever it is.
    const float camY = subcamera ? subcamera->WorldPosition().y : 0.0f;
    s.transform.localPosition = platform::Vec3{repx(float(scxsa) + x), camY + 2.5f, 0};
    s.transform.localEulerAngles = platform::Vec3{kLaneTilt, 0, 0};
    return true;
  }
  return false;
}

}  // namespace g::objects_detail
