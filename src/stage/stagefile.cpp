// Stage files: the records of one stage, read into g::mono, and the load that prepares
// everything else the stage needs.
#include <string>

#include "core/g.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "rhythm/rhythm.h"
#include "sound/sound.h"
#include "stage/stage.h"
#include "stage/stage_detail.h"

namespace g {

namespace {

constexpr std::size_t kRecordInts = 10 + MAX_INPUTNUM + MAX_INPUTTOGGLE;

void ReadRecord(stage_detail::LeReader& r, Monos& m) {
  m.onflag = r.Int();
  m.type = r.Int();
  m.movetype = r.Int();
  m.shottype = r.Int();
  m.gr = r.Int();
  m.color = r.Int();
  m.px = float(r.Int());
  m.py = float(r.Int());
  m.number = r.Int();
  m.parent = r.Int();
  for (int& v : m.inputdata) v = r.Int();
  for (int& v : m.inputtoggle) v = r.Int();
}

}  // namespace

void DelMonoAll() {
  for (Monos& m : mono) m.onflag = 0;
  sprpointer = -1;
}

int ReadStageFile(const platform::Bytes* bytes) {
  stage_detail::LeReader r(bytes);
  // A missing file reads as one without records.
  const int last = r.IntsLeft() > 0 ? r.Int() : -1;
  DelMonoAll();
  int read = 0;
  // The table holds MAX_SPR2D records, and a record cut short by the end of the file is
  // not taken: half a record would start with the stale fields of an earlier stage.
  for (int i = 0; i <= last && i < MAX_SPR2D && r.IntsLeft() >= kRecordInts; ++i) {
    ReadRecord(r, mono[i]);
    sprpointer = i;
    ++read;
  }
  return read;
}

void SetJudgeTiming() { judgemeter = float(240 - 30 * systemdata::judgeline); }

void SetMoveSpeed() { mspd = float(systemdata::movespeed) * 0.125f + 1.0f; }

void LoadFile() {
  presentstage = songpointer * 10 + difpointer;
  presentstage10 = presentstage / 10;
  stagedata = platform::resources().LoadBytes(std::string(pass) + "stage" + std::to_string(presentstage));
  DelObjeAll();
  ReadStageFile(stagedata.get());
  StageInit();
  LoadBGM(stage_detail::StageMusicPath(presentstage10));
  LoadBack();
  LoadOobje();
  LoadVoiceAll();
  SetJudgeTiming();
  SetMoveSpeed();
  platform::input().SetMultiTouchEnabled(true);
  PlaceEditorSprites();
}

}  // namespace g
