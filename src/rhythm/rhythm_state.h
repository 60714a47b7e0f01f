/*
 * Holds the rhythm globals that carry data between the chart loader, touch sampling and lane
 * input. UpdateInputs latches touches per frame, and Inputs turns them into lane flags per stage
 * step and clears the latches. LoadOobje fills oobje, from which AddOtogeTime derives the section
 * tables.
 */
#pragma once
// Rhythm sections: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetRhythmStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Rhythm sections
inline int rnsc = 0;
inline int subcamerameter = 0;
inline int subcameraonflag = 0;
inline int subcameraonflagback = 0;
inline int StageStopFlag = 0;
inline int timecount = 0;
inline int CountDown7Flag = 0;
inline int countdown7meter = 0;
inline int sn = 130;
// Number of valid rows in oobje; rows past it are zero after loading.
inline int oobjecount = 0;
inline int oobjetime = 0;
inline int maxoth = 0;
// Summed length of the sections that AddOtogeTime finds starting before the current stage time.
inline int alloth = 0;
inline int kstcount = 0;
inline int bonusmeter = 0;
inline int BonusFlag = 0;
inline int bonusvmeter = 0;
inline int BonusvFlag = 0;
inline int bonusgr = 11;
inline int hannteimeter = 0;
inline int HannteiFlag = 0;
inline int HannteiFlagBack = 0;
inline int combo = 0;
inline int backcombo = 0;
inline int combometer = 0;
inline int combometerr = 0;
inline bool LongNoteFlag = false;
inline bool LongNoteFlagBack = false;
inline bool longline = false;
inline bool CombogaokasiiFlag = false;
inline bool SugesugevoFlag = false;
inline bool SugesugevoFlag2 = false;
inline float bonusrate = 0.0f;
inline std::array<float, 10> tpx{};
inline std::array<float, 10> tpy{};
// Stays true until Inputs consumes it, so a tap survives frames in which no stage step runs.
inline std::array<bool, 10> tedge{};
inline std::array<bool, 7> nowtap{};
inline std::array<float, 10> tlpx{};
inline std::array<float, 10> tlpy{};
inline std::array<bool, 10> tlong{};
inline std::array<bool, 7> nowlong{};
// Each row is kind, lane and step; AddOtogeTime picks out kinds 4 and 5.
inline std::array<std::array<int, 3>, 2000> oobje{};
inline std::array<int, 128> gtimecount{};
inline std::array<int, 16> ytimecount{};
// Takes the last of each group of eight sorted kind 4 steps: entry 0 is gtimecount[7], entry 1 is
// gtimecount[15].
inline std::array<int, 16> gselect{};
inline std::array<int, 16> yselect{};
inline std::array<int, 16> oth{};
inline std::array<bool, 7> kinputlong{};
// Uses bands that do not overlap, unlike nowtap: a tap at x 300 sets kinput for lane 1 but nowtap
// for lanes 0, 1 and 2.
inline std::array<bool, 7> kinput{};
inline std::array<bool, 7> kinputback{};
inline std::array<bool, 7> kinputnow{};
inline std::array<int, 7> kselect{};
inline std::array<int, 7> kselectid{};
inline std::array<int, 10> kstid{};
inline std::array<int, 10> kstx{};
inline std::array<int, 10> ksths{};
inline std::array<int, 10> kstl{};
inline std::array<int, 5> notecount{};
inline std::array<int, 5> notecountall{};

void ResetRhythmStateDefaults();

}  // namespace g
