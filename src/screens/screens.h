#pragma once
// Screens and menus: the screen machine and menu tick, the panel toggles, the pause and the
// back key, the button dispatcher and its widget behaviours, the HUD and captions.
#include <string>

#include "platform/ui.h"
#include "screens/screens_state.h"

namespace g {

// --- Menu tick ----------------------------------------------------------------------
// One menu tick while a screen is up: counters, date snapshot, set-up, close count, the
// routine of the current screen (screens tested in rising order), the sprite flush and the
// stage start at the end of the stage-start close.
void MenuAll();
// Screen set-up, on the first menu tick of a screen.
void InitMenu();
// The two close panels at close count c: closing in from the corners below 10, shut from
// 10 to 29, opening out from 30.
void PlaceClosePanels(int c);
// Tints the sprite of a window slot (counted from g::SPR2D_WINDOW) white at `alpha`.
void SetWindowAlpha(int windowSlot, float alpha);
// Date snapshot into g::DTYear ... g::DTShop.
void GetTime();

// --- Screen routines run by the menu tick ---------------------------------------------
void MenuClear();      // results (2)
void MenuGameOver();   // game over (5)
// One frame of the song-select drawing; used once by the loading screen.
void MenuUI1f();

// --- Panel toggles --------------------------------------------------------------------
void MenuOn();
void MenuOff();
void Menu2On();
void Menu2Off();
void Menu3On();
void Menu3Off();
void Menu4Off();
void Menu5Off();
void Menu6Off();
void Menu7Off();
void Menu8Off();
void Menu10Off();
void Menu11On();
void Menu11Off();
void Menu12Off();
// Kills every pool object except the close panels (and the death fade on game over).
void KillAllc();
// Kills the page sprites of the data screen.
void KillTrophy();

// --- Pause and back key ---------------------------------------------------------------
void PauseOn();
// The pause tick, while a stage is paused and no screen is up.
void MenuPause();
void PauseOff();
void PauseOff2();
void PauseOff3();
// The back key, once per step: pauses a running stage, quits on a screen or in the pause.
// It reads the platform's per-step latch, so one press reaches exactly one step.
void QuitGame();

// --- In-stage -------------------------------------------------------------------------
// Dialogue captions of one stage step.
void MenuSerifu();
// The in-stage HUD, the last step of the stage pipeline.
void DrawWindow();

// --- UI events --------------------------------------------------------------------------
// The one dispatcher of button events.
void GlFunc(const std::string& name);
// Registers the widget behaviours that turn presses, releases and clicks into event names:
// "drug" (name + "down"), "drugscroll" (name + "down", name + "up"), "svother" (name).
void RegisterRoutingBehaviours(platform::UI& ui);

}  // namespace g
