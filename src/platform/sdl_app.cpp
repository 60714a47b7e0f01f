// The desktop backend of the app services.
#include <SDL.h>

#include "platform/app.h"

namespace platform {

namespace {

class DesktopApp : public App {
 public:
  explicit DesktopApp(bool openLinks) : openLinks_(openLinks) {}
  void OpenURL(const std::string& url) override {
    App::OpenURL(url);
    // SDL starts the desktop's URL handler with the address as one argument, no shell.
    if (openLinks_ && !url.empty()) SDL_OpenURL(url.c_str());
  }

 private:
  bool openLinks_;
};

std::string PreferredLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    for (SDL_Locale* l = locales; l->language && found.empty(); ++l) found = LanguageOfLocale(l->language);
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  return "en";
}

}  // namespace

std::unique_ptr<App> CreateDesktopApp(bool openLinks) {
  auto app = std::make_unique<DesktopApp>(openLinks);
  app->SetSystemLanguage(PreferredLanguage());
  std::string model = ReadDeviceModel("/sys/devices/virtual/dmi/id/product_name");
  std::string os = ReadOperatingSystem("/etc/os-release");
  if (os.empty()) os = ReadOperatingSystem("/usr/lib/os-release");
  app->SetDeviceInfo(model.empty() ? "Unknown" : model, os.empty() ? "Linux" : os);
  return app;
}

}  // namespace platform
