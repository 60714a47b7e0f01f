/*
 * Holds the progression and shop globals as inline variables, so all files that include the header
 * share one instance. EndScore fills the bonus fields and the best records in songdata;
 * UpdatePlayerSkill then derives skilllist, playerskill, skillborder and danni from those records.
 */
#pragma once
// Progression and shop: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetProgressionStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Progression and shop
inline int sanimmeter = 0;
inline int sanimmeter2 = 0;
inline int shopvoicep = 0;
inline int kounyuutype = 0;
inline int ToroOnFlag = 0;
inline int toroonnum = 0;
inline int toroonmeter = 0;
inline int shoppage = 0;
inline int shoppagenow = 0;
inline int shoppagemeter = 0;
inline int shoppointer = 0;
inline int DailyBonus = 0;
inline int skillborder = 0;
inline int playerskill = 0;
// Value of playerskill before the latest UpdatePlayerSkill. That runs after any valid stage, so
// without a new record the two end up equal.
inline int playerskillback = 0;
// Counts rises of playerskill made at grade 10 or above; the ranking call happens when it is a
// multiple of 3.
inline int psuppedmeter = 0;
inline int JumpFlag = 0;
inline int jumpmeter = 0;
inline int getmbnum = 0;
inline int getmb = 0;
inline int nowgetmb = 0;
inline int totalgetmb = 0;
inline int idoukyori = 0;
inline int totalidoukyori = 0;
inline int kaikinn = 1;
inline int kaikinnmeter = 600;
inline int mademeter = 0;
inline int madenow = 0;
inline int danni = 0;
inline int danniback = 0;
inline int gt = 0;
inline int ht = 0;
inline int mem = 0;
inline int cpu = 0;
inline int scorebonus = 0;
inline int lifebonus = 0;
inline int coinbonus = 0;
inline int maxdpsbonus = 0;
inline int rhythmbonus = 0;
inline int totalscorebonus = 0;
inline int skillpointbonus = 0;
// 0 is the best rank and 6 the lowest, so the initial 0 does not mean "no rank".
inline int rankbonus = 0;
inline float shopyure1 = 0.0f;
inline float shopyure2 = 0.0f;
// skillpointbonus divided by 1000: 8500 becomes 8.5.
inline float thisstageskillpoint = 0.0f;
inline float bonusscroll = 0.0f;
inline float bonusscrollv = 0.0f;
inline float bonusscrolli = 0.0f;
inline float hatapx = 10000000.0f;
inline float JumpAdd = 0.0f;
inline float dashspeed = 0.0f;
inline bool ReviewFlag = false;
inline bool JikobederuyoFlag = false;
inline bool ShopgakaihouFlag = false;
inline bool kounyuuka = false;
inline platform::DateTime now = {};
// Indexed by song, difficulty 0 to 2, then SRANK, SSCORE, SRATE or SDIF.
inline std::array<std::array<std::array<int, 4>, 4>, 50> songdata{};
// Rows are rate, song and difficulty. A column describes one song, so sorting must move all three
// rows together.
inline std::array<std::array<int, 50>, 3> skilllist{};
inline std::array<float, 55> bipx{};
inline std::array<float, 55> bipy{};
inline std::array<int, 55> bic{};
inline std::array<int, 55> BiOnFlag{};
inline std::array<float, 8> getmbx{};
inline std::array<float, 8> getmby{};
inline std::array<int, 8> getmbtime{};
inline std::array<int, 8> getmbc{};
inline std::array<int, 8> getitemnum{};
inline std::array<int, 8> totalgetitemnum{};

void ResetProgressionStateDefaults();

}  // namespace g
