#pragma once
// Application services: screen, frame pacing, quitting, links, and facts about the device.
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

  // Opens a URL with the desktop's handler (never through a shell).
  virtual void OpenURL(const std::string& url);
  // The game acts on the back key as the phone's back key, so it reports the phone kind.
  virtual PlatformKind platform() const { return PlatformKind::Android; }
  // Preferred UI language as a two-letter code ("ja", "en", ...).
  virtual std::string systemLanguage() const;
  virtual std::string systemLanguageName() const;   // "Japanese", "English", ...
  virtual std::string deviceModel() const;
  virtual std::string operatingSystem() const;

 private:
  double maxFrameDelta_ = 1.0 / 3.0;
  int screenW_ = 914, screenH_ = 514;
  bool fullScreen_ = false;
  int vsync_ = 1;
  bool neverSleep_ = false;
  bool landscapeOnly_ = false;
  bool runInBackground_ = true;
  bool quitRequested_ = false;
};

}  // namespace platform
