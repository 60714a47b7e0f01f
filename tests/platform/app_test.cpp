// App services: language from the locale, device facts from the machine's files, links
// recorded by the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// The language is the part before the first separator, in lower case, and it counts only if it has
// two letters. So DE_de gives de, while C.UTF-8 and ast_ES give an empty string.
TEST(App, LanguageOfLocale) {
  struct Case {
    const char* locale;
    const char* lang;
  } cases[] = {{"ja_JP.UTF-8", "ja"}, {"ja", "ja"}, {"en-US", "en"}, {"pt_BR", "pt"}, {"DE_de", "de"},
               {"sr@latin", "sr"},   {"C", ""},    {"POSIX", ""},    {"", ""},        {"ast_ES", ""},
               {"C.UTF-8", ""}};
  for (const Case& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.lang) << c.locale;
}

TEST(App, LanguageNames) {
  EXPECT_EQ(LanguageName("ja"), "Japanese");
  EXPECT_EQ(LanguageName("en"), "English");
  EXPECT_EQ(LanguageName("zh"), "Chinese");
  // An unlisted code still gets a printable name, not an empty one.
  EXPECT_EQ(LanguageName("xx"), "Unknown");
  App app;
  app.SetSystemLanguage("ja");
  EXPECT_EQ(app.systemLanguage(), "ja");
  EXPECT_EQ(app.systemLanguageName(), "Japanese");
}

class MachineFiles : public ::testing::Test {
 protected:
  std::string Write(const char* name, const std::string& text) {
    const auto p = dir / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a reader opens it.
    std::ofstream(p) << text;
    return p.string();
  }
  zt_test::TempDir temp;
  // This must stay below temp: members are initialised in the order of declaration, and dir is
  // taken from temp.
  const std::filesystem::path dir = temp.path();
};

// PRETTY_NAME wins over NAME. Without it, NAME and VERSION are joined by a space. Either kind of
// quote is removed, and a missing file reads like an empty one.
TEST_F(MachineFiles, OperatingSystemFromOsRelease) {
  EXPECT_EQ(ReadOperatingSystem(Write("a", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(ReadOperatingSystem(Write("b", "# comment\nNAME=Fedora\nVERSION='39 (Workstation)'\n")),
            "Fedora 39 (Workstation)");
  EXPECT_EQ(ReadOperatingSystem(Write("c", "PRETTY_NAME=\"A \\\"quoted\\\" name\"\n")), "A \"quoted\" name");
  EXPECT_EQ(ReadOperatingSystem(Write("d", "")), "");
  EXPECT_EQ(ReadOperatingSystem((dir / "missing").string()), "");
}

// Only the outer white space is trimmed; the spaces inside the name stay.
TEST_F(MachineFiles, DeviceModelFromTheProductName) {
  EXPECT_EQ(ReadDeviceModel(Write("p", "  ThinkPad X1 Carbon \n")), "ThinkPad X1 Carbon");
  EXPECT_EQ(ReadDeviceModel((dir / "missing").string()), "");
}

TEST(App, TheModelRecordsLinksAndReportsThePhone) {
  App app;
  app.OpenURL("https://example.com/a b");
  app.OpenURL("mailto:x@example.com");
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"https://example.com/a b", "mailto:x@example.com"}));
  EXPECT_EQ(app.platform(), PlatformKind::Android);
  EXPECT_FALSE(app.quitRequested());
  app.Quit();
  EXPECT_TRUE(app.quitRequested());
}

TEST(App, DesktopAppReportsTheMachine) {
  auto app = CreateDesktopApp(false);
  // Two letters are expected whatever the locale, even for C, where LanguageOfLocale alone gives
  // an empty string.
  EXPECT_EQ(app->systemLanguage().size(), 2u);
  EXPECT_NE(app->systemLanguageName(), "");
  EXPECT_FALSE(app->deviceModel().empty());
  EXPECT_FALSE(app->operatingSystem().empty());
  app->OpenURL("https://example.com/");  // recorded, not opened
  EXPECT_EQ(app->openedURLs().size(), 1u);
}

}  // namespace
}  // namespace platform
