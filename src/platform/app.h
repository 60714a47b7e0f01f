#pragma once
// Application services: screen, frame pacing, quitting, links, and facts about the device.
// The base class is the model the game and the tests see: links are recorded, not opened,
// and the device facts are whatever was set. CreateDesktopApp fills them from the machine
// and opens links with the desktop's handler.
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class PlatformKind { Android, IPhone, Linux, Windows, Mac };

class App {
 public:
  virtual ~App() = default;
  void SetMaxFrameDelta(double seconds) { maxFrameDelta_ = seconds; }
  double maxFrameDelta() const { return maxFrameDelta_; }
  void SetScreen(int w, int h, bool fullScreen) { screenW_ = w; screenH_ = h; fullScreen_ = fullScreen; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  bool fullScreen() const { return fullScreen_; }
  void SetVSyncCount(int n) { vsync_ = n; }
  int vSyncCount() const { return vsync_; }
  void SetNeverSleep(bool on) { neverSleep_ = on; }
  bool neverSleep() const { return neverSleep_; }
  // Automatic rotation limited to the two landscape orientations.
  void SetLandscapeOnly(bool on) { landscapeOnly_ = on; }
  bool landscapeOnly() const { return landscapeOnly_; }
  void SetRunInBackground(bool on) { runInBackground_ = on; }
  bool runInBackground() const { return runInBackground_; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Opens a URL with the desktop's handler (never through a shell). The base class only
  // records it.
  virtual void OpenURL(const std::string& url) { openedURLs_.push_back(url); }
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // The game acts on the back key as the phone's back key, so it reports the phone kind.
  virtual PlatformKind platform() const { return PlatformKind::Android; }
  // Preferred UI language as a two-letter code ("ja", "en", ...) and its English name.
  virtual std::string systemLanguage() const { return language_; }
  virtual std::string systemLanguageName() const;   // "Japanese", "English", ...
  virtual std::string deviceModel() const { return deviceModel_; }
  virtual std::string operatingSystem() const { return operatingSystem_; }
  void SetSystemLanguage(std::string code) { language_ = std::move(code); }
  void SetDeviceInfo(std::string model, std::string os) {
    deviceModel_ = std::move(model);
    operatingSystem_ = std::move(os);
  }

  // Whether the window has the input focus; without it and without running in the
  // background the engine holds the game.
  void SetFocused(bool on) { focused_ = on; }
  bool focused() const { return focused_; }

 private:
  double maxFrameDelta_ = 1.0 / 3.0;
  int screenW_ = 914, screenH_ = 514;
  bool fullScreen_ = false;
  int vsync_ = 1;
  bool neverSleep_ = false;
  bool landscapeOnly_ = false;
  bool runInBackground_ = true;
  bool quitRequested_ = false;
  bool focused_ = true;
  std::vector<std::string> openedURLs_;
  std::string language_ = "en";
  std::string deviceModel_ = "Unknown";
  std::string operatingSystem_ = "Unknown";
};

// English name of a two-letter language code ("ja" -> "Japanese"); "Unknown" otherwise.
std::string LanguageName(const std::string& code);
// Two-letter language of a locale name such as "ja_JP.UTF-8" or "pt-BR"; empty when it
// names no language ("C", "POSIX", "").
std::string LanguageOfLocale(const std::string& locale);
// The machine's product name (a DMI file such as /sys/devices/virtual/dmi/id/product_name),
// trimmed; empty when unreadable.
std::string ReadDeviceModel(const std::string& file);
// PRETTY_NAME of an os-release file (else NAME and VERSION); empty when unreadable.
std::string ReadOperatingSystem(const std::string& file);

// The desktop app: language from the preferred locales, device facts from the machine's
// description files, links opened through SDL (which starts the desktop's handler without
// a shell) unless `openLinks` is false (headless runs record them only).
std::unique_ptr<App> CreateDesktopApp(bool openLinks);

}  // namespace platform
