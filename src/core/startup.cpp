/*
 * Takes the game from launch to its first menu, Menu11. StartUp reads the saved data, with the
 * best records ahead of the progress that depends on them, then resolves scene objects by name
 * into globals. Only when every look-up has succeeded does it build the pools and sound channels,
 * set up the display, close the other menus and call Loadas. gl::LoadEnd later swaps Menu11 for
 * Menu3.
 */
#include "core/startup.h"

#include <charconv>
#include <string>

#include "core/g.h"
#include "core/progress.h"
#include "core/resource_tables.h"
#include "objects/obje.h"
#include "objects/objects.h"
#include "online/online.h"
#include "platform/services.h"
#include "screens/screens.h"
#include "sound/sound.h"
#include "stage/stage.h"

namespace g {

namespace {

// One scene object the start-up looks up: its name, where it is kept and what it must hold.
enum class Needs { Nothing, SpriteRenderer, Rect, ScrollView, TextLabel };

struct Lookup {
  const char* name;
  // The address of the global pointer, not its value: the loop writes through it and also compares
  // it to recognise rows that need extra work.
  platform::SceneObject** field;
  Needs needs;
};

// These two only give the table a place to write; LookUpSceneObjects passes the results on to
// crect and ScrollRect.
platform::SceneObject* contentObject = nullptr;
platform::SceneObject* scrollViewObject = nullptr;

// The table's order is the order of the look-ups.
const Lookup kLookups[] = {
    {"Edit", &Edit, Needs::Nothing},
    {"Start", &buttonstart, Needs::Nothing},
    {"Menu", &Menu, Needs::Nothing},
    {"Menu2", &Menu2, Needs::Nothing},
    {"Menu3", &Menu3, Needs::Nothing},
    {"Menu4", &Menu4, Needs::Nothing},
    {"Menu5", &Menu5, Needs::Nothing},
    {"Menu6", &Menu6, Needs::Nothing},
    {"Menu7", &Menu7, Needs::Nothing},
    {"Menu7b", &Menu7b, Needs::Nothing},
    {"Menu7c", &Menu7c, Needs::Nothing},
    {"Menu8", &Menu8, Needs::Nothing},
    {"Menu10", &Menu10, Needs::Nothing},
    {"Menu10b", &Menu10b, Needs::Nothing},
    {"Menu10c", &Menu10c, Needs::Nothing},
    {"Menu11", &Menu11, Needs::Nothing},
    {"Menu12", &Menu12, Needs::Nothing},
    {"StageMenu", &StageMenu, Needs::Nothing},
    {"PauseMenu", &PauseMenu, Needs::Nothing},
    {"Content", &contentObject, Needs::Rect},
    {"ScrollView", &scrollViewObject, Needs::ScrollView},
    {"sprite2d", &gl::spr2d1, Needs::SpriteRenderer},
    {"TRank100", &GRank100, Needs::Nothing},
    {"TSkillPoint100", &GSkillPoint100, Needs::Nothing},
    {"TName100", &GName100, Needs::Nothing},
    {"TRankYou", &GRankYou, Needs::Nothing},
    {"TSkillPointYou", &GSkillPointYou, Needs::Nothing},
    {"TNameYou", &GNameYou, Needs::Nothing},
    {"TYourRank", &GYourRank, Needs::Nothing},
    {"TYourName", &GYourName, Needs::TextLabel},
    {"TEnterNameText", &GEnterName, Needs::Nothing},
    {"Main Camera", &maincamera, Needs::Nothing},
    {"SubCamera", &subcamera, Needs::Nothing},
};

// A new Needs value has to be handled both here and in NeedName; left out here, it reaches the
// final return and its look-up fails.
bool HasWhatItNeeds(const platform::SceneObject& o, Needs n) {
  switch (n) {
    case Needs::Nothing: return true;
    case Needs::SpriteRenderer: return o.spriteRenderer != nullptr;
    case Needs::Rect: return o.rect != nullptr;
    case Needs::ScrollView: return o.scrollView != nullptr;
    case Needs::TextLabel: return o.text != nullptr;
  }
  return false;
}

const char* NeedName(Needs n) {
  switch (n) {
    case Needs::SpriteRenderer: return "a sprite renderer";
    case Needs::Rect: return "a rect transform";
    case Needs::ScrollView: return "a scroll view";
    case Needs::TextLabel: return "a text label";
    case Needs::Nothing: break;
  }
  return "";
}

// Stops at the first object that is absent or lacks its component. Rows before it have already
// been stored, so after a false return the globals are only partly set.
bool LookUpSceneObjects(std::string* error) {
  platform::Scene& scene = platform::scene();
  for (const Lookup& l : kLookups) {
    platform::SceneObject* o = scene.Find(l.name);
    if (!o) {
      *error = std::string("the scene has no object named \"") + l.name + "\"";
      return false;
    }
    if (!HasWhatItNeeds(*o, l.needs)) {
      *error = std::string("the scene object \"") + l.name + "\" has no " + NeedName(l.needs);
      return false;
    }
    *l.field = o;
    if (l.field == &contentObject) crect = o;
    // A borrowed pointer: the scene object still owns the scroll view, so ScrollRect must not
    // outlive it.
    if (l.field == &scrollViewObject) ScrollRect = o->scrollView.get();
    // Works because "TYourName" stands before "TEnterNameText" in kLookups, so the label is
    // already known. If the two rows were swapped, GYourName would not yet be set and the name
    // would not be written.
    if (l.field == &GEnterName && GYourName && GYourName->text) GYourName->text->text = playername;
    // The second camera starts switched off, as soon as it is found.
    if (l.field == &subcamera) subcamera->SetActive(false);
  }
  return true;
}

}  // namespace

bool StartUp(std::string* error) {
  CreateRecordObject();
  SetTimeNumber();
  LoadAllStageData();
  LoadAllData();
  LoadRankingData();
  platform::input().SetMultiTouchEnabled(true);
  platform::app().SetNeverSleep(true);
  // The code below dereferences gl::spr2d1, StageMenu and PauseMenu without a check, so a failed
  // look-up has to leave here.
  if (!LookUpSceneObjects(error)) return false;
  sprr[res::kStartUpSheet.group] = platform::resources().LoadSheet(res::kStartUpSheet.path);
  // The sprite pool and the pool objects, slot by slot, paired one to one.
  CreateSpritePool(*gl::spr2d1);
  ResetMonos();
  CreateSoundChannels();
  // The casts drop any fraction, so the size passed on is in whole units.
  platform::app().SetScreen(int(screensizex / sizerate), int(screensizey / sizerate), true);
  platform::app().SetVSyncCount(1);
  platform::app().SetLandscapeOnly(true);
  InitData();
  // The closing calls come before Menu11On, which leaves the opening of Menu11 as the last menu
  // change made here.
  MenuOff();
  Menu2Off();
  Menu3Off();
  Menu4Off();
  Menu5Off();
  Menu6Off();
  Menu7Off();
  Menu8Off();
  Menu10Off();
  Menu12Off();
  StageMenu->SetActive(false);
  PauseMenu->SetActive(false);
  Menu11On();
  Loadas();
  return true;
}

void InitData() {}
void Test() {}
void SetInput() {}
void GetInput() {}
void DeleteHitBoxAll() {}

}  // namespace g

namespace gl {

void LoadEnd() {
  g::Menu11Off();
  g::Menu3On();
  g::closetype = 0;
  g::closemeter = 0;
  // g::Always sets this same 3.0 again when previewmeter counts down to 1, so change the two
  // together.
  platform::app().SetMaxFrameDelta(3.0);
}

// Label and image are optional and checked separately, so either works without the other. A value
// of 0.5 writes "0.5" and puts the image at (50, 5, 0).
void GetFloat(float fnum) {
  if (text1 && text1->text) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, fnum);
    text1->text->text.assign(buf, r.ptr);
  }
  if (img1) img1->transform.localPosition = {fnum * 100.0f, fnum * 10.0f, 0.0f};
}

void GlFunc(const std::string& name) { g::GlFunc(name); }

}  // namespace gl
