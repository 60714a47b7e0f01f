#pragma once
// Fixture of the pool tests: the shared null game with the sprite pool cloned from a
// template, and stand-in sheets whose frames are told apart by identity.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/g.h"
#include "objects/objects.h"
#include "platform/services.h"
#include "support/game_fixture.h"

namespace objects_test {

// Pool slot of window sprite n.
constexpr int W(int n) { return g::SPR2D_WINDOW + n; }

class PoolTest : public zt_test::GameFixture {
 protected:
  void SetUp() override {
    zt_test::GameFixture::SetUp();
    platform::SceneObject* tmpl = platform::scene().Create("sprite2d");
    tmpl->spriteRenderer = std::make_unique<platform::SpriteRenderer>();
    g::CreateSpritePool(*tmpl);
    g::MenuFlag = 0;  // most rules are those of a running stage
  }

  // Gives `group` a sheet of `frames` distinct frames.
  static void GiveSheet(int group, int frames) {
    g::sprr[group].clear();
    for (int i = 0; i < frames; ++i) {
      auto s = std::make_shared<platform::Sprite>();
      s->name = std::to_string(group) + ":" + std::to_string(i);
      g::sprr[group].push_back(s);
    }
  }
  static void GiveSheets(std::initializer_list<int> groups, int frames = 256) {
    for (int gr : groups) GiveSheet(gr, frames);
  }

  // The frame of `sheet` that slot's sprite shows, or -1 when it shows another image or none.
  static int FrameShown(int slot, int sheet) {
    const platform::SpritePtr& s = g::renderer[slot]->sprite;
    if (!s) return -1;
    const auto& frames = g::sprr[sheet];
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i] == s) return int(i);
    }
    return -1;
  }

  static platform::SceneObject& Spr(int slot) { return *g::spr2d[slot]; }
  static platform::SpriteRenderer& Ren(int slot) { return *g::renderer[slot]; }
  static Obje& O(int slot) { return g::obje[slot]; }

  // A live object of the given kind in `slot`, as a spawner would leave it.
  static Obje& Live(int slot, int type, int gr, int color = 0) {
    Obje& o = g::obje[slot];
    o = Obje{};
    o.onflag = 1;
    o.thisnum = slot;
    o.type = type;
    o.gr = gr;
    o.color = color;
    o.parent = -1;
    return o;
  }
};

}  // namespace objects_test
