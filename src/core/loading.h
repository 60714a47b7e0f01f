#pragma once
// The loading screen: its schedule of resource loads and warm-ups, and its splash.
namespace g {

// One tick of the loading screen, keyed on g::menutimemeter.
void MenuTitleLoad();

// Window slots of the splash and the tick of the hand-over.
inline constexpr int kLoadEndTick = 173;

}  // namespace g
