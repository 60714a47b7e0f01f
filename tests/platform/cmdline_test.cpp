// The command line: every switch, the defaults, and the arguments that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "platform/engine.h"

namespace platform {
namespace {

// Feeds argument lists to ParseCommandLine and checks the Options it returns or the error text it
// leaves. Parse stands in for the shell: it puts a program name in front and builds the pointer
// array that main would receive. The tests cover the defaults, all switches together, a table of
// refused arguments, and the choice of data directory.
std::optional<Options> Parse(std::vector<std::string> args, std::string* err) {
  // Inserted before any pointer is taken, because growing the vector may move the strings and
  // leave earlier c_str() pointers dangling.
  args.insert(args.begin(), "zanterova");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(int(argv.size()), argv.data(), err);
}

TEST(CommandLine, DefaultsWithoutArguments) {
  std::string err;
  auto o = Parse({}, &err);
  ASSERT_TRUE(o) << err;
  EXPECT_FALSE(o->headless);
  // -1 means that no frame count was given, which keeps it distinct from an explicit 0.
  EXPECT_EQ(o->frames, -1);
  EXPECT_EQ(o->resourcesDir, ZT_DEFAULT_RESOURCES);
  EXPECT_FALSE(o->dataDir.empty());
  EXPECT_FALSE(o->dumpState);
  EXPECT_FALSE(o->editor);
  EXPECT_FALSE(o->stage);
}

TEST(CommandLine, EverySwitchIsParsed) {
  std::string err;
  // Only the first colon separates frame and value, so "7:a:b" becomes frame 7 with "a:b".
  // Repeated switches add up in the order given, and 49:2 is the highest accepted stage, as the
  // refused 50:0 and 3:3 show.
  auto o = Parse({"--headless", "--frames", "120", "--resources", "/r", "--data-dir", "/d", "--event", "5:Load",
                  "--event", "7:a:b", "--tap", "3:457,257.5", "--tap", "4:0,514", "--screenshot", "100:out/f.png",
                  "--dump-state", "--editor", "--stage", "49:2"},
                 &err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->resourcesDir, "/r");
  EXPECT_EQ(o->dataDir, "/d");
  ASSERT_EQ(o->events.size(), 2u);
  EXPECT_EQ(o->events[0], (std::pair<int, std::string>{5, "Load"}));
  EXPECT_EQ(o->events[1], (std::pair<int, std::string>{7, "a:b"}));
  ASSERT_EQ(o->taps.size(), 2u);
  EXPECT_EQ(o->taps[0].first, 3);
  EXPECT_FLOAT_EQ(o->taps[0].second.x, 457);
  EXPECT_FLOAT_EQ(o->taps[0].second.y, 257.5f);
  EXPECT_FLOAT_EQ(o->taps[1].second.y, 514);
  ASSERT_EQ(o->screenshots.size(), 1u);
  EXPECT_EQ(o->screenshots[0], (std::pair<int, std::string>{100, "out/f.png"}));
  EXPECT_TRUE(o->dumpState);
  EXPECT_TRUE(o->editor);
  EXPECT_EQ(o->stage, (std::pair<int, int>{49, 2}));
}

TEST(CommandLine, BadArgumentsGiveOneLine) {
  // Frames of events start at 1, so 0:Load is refused, and two taps may not share a frame. The tap
  // "nan" needs care in the parser: NaN is neither below nor above a bound, so a test that only
  // looks for values outside the range would let it through.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "ten"},
      {"--frames", "-1"},
      {"--frames", "12x"},
      {"--frames", "99999999999999"},
      {"--resources"},
      {"--data-dir", ""},
      {"--event", "Load"},
      {"--event", "0:Load"},
      {"--event", "3:"},
      {"--event", "x:Load"},
      {"--tap", "3:10"},
      {"--tap", "3:10,"},
      {"--tap", "3:a,b"},
      {"--tap", "3:-1,10"},
      {"--tap", "3:915,10"},
      {"--tap", "3:10,600"},
      {"--tap", "3:nan,1"},
      {"--tap", "3:1,1", "--tap", "3:2,2"},
      {"--screenshot", "5:shot.jpg"},
      {"--screenshot", "shot.png"},
      {"--screenshot", "5:.png"},
      {"--stage", "50:0"},
      {"--stage", "3:3"},
      {"--stage", "3"},
      {"--stage", "-1:0"},
      {"--verbose"},
      {"stray"},
  };
  for (const auto& args : bad) {
    std::string err;
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    // The joined arguments identify the failing row of the table. The error must be present and
    // free of line breaks, so it can be printed as a single line.
    EXPECT_FALSE(Parse(args, &err)) << joined;
    EXPECT_FALSE(err.empty()) << joined;
    EXPECT_EQ(err.find('\n'), std::string::npos) << joined;
  }
}

TEST(CommandLine, ZeroFramesIsAllowed) {
  std::string err;
  auto o = Parse({"--frames", "0"}, &err);
  ASSERT_TRUE(o) << err;
  EXPECT_EQ(o->frames, 0);
}

TEST(CommandLine, DataDirectoryFollowsXdgThenHome) {
  // The result ends in a slash, so file names can be appended directly. A null pointer stands for
  // an unset variable and is treated like an empty one.
  EXPECT_EQ(DefaultDataDir("/x/data", "/home/u"), "/x/data/zanterova/");
  // A relative XDG_DATA_HOME is not a valid setting and is ignored.
  EXPECT_EQ(DefaultDataDir("rel/data", "/home/u"), "/home/u/.local/share/zanterova/");
  EXPECT_EQ(DefaultDataDir("", "/home/u"), "/home/u/.local/share/zanterova/");
  EXPECT_EQ(DefaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/zanterova/");
}

}  // namespace
}  // namespace platform
