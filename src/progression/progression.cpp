/*
 * Turns the result of a finished stage into bonuses, a rank, skill points and a player grade.
 * EndScore sets presentstage10 and the total score first, because SkillPointRate reads both from
 * globals. A better score goes into songdata and is saved, and only then does UpdatePlayerSkill
 * rebuild the skill list and the grade from songdata.
 */
#include "progression/progression.h"

#include <algorithm>
#include <string>

#include "core/g.h"
#include "core/settings_store.h"
#include "online/online.h"
#include "platform/services.h"
#include "stage/stage_detail.h"

namespace g {

namespace {

bool ValidSongAndDif(int song, int dif) { return song >= 0 && song < maxsong && dif >= 0 && dif < 3; }

}  // namespace

int DanniFunc(int sp) {
  for (int i = 0; i < 20; ++i) {
    // The lower border is included and the upper is not: a value equal to dannidata[6] gives 6,
    // not 5.
    if (dannidata[i] <= sp && sp < dannidata[i + 1]) return i;
  }
  return 20;
}

void UpdatePlayerSkill() {
  for (int i = 0; i < maxsong; ++i) {
    int best = 0, bestdif = 0;
    for (int j = 0; j < 3; ++j) {
      // The strict comparison keeps the lower difficulty on a tie, and a song without a rate stays
      // at 0 with difficulty 0.
      if (songdata[i][j][SRATE] > best) {
        best = songdata[i][j][SRATE];
        bestdif = j;
      }
    }
    skilllist[0][i] = best;
    skilllist[1][i] = i;
    skilllist[2][i] = bestdif;
  }
  // Stable exchange sort, ascending: equal skill points keep ascending song order.
  for (int i = 1; i < maxsong; ++i) {
    for (int k = i; k > 0 && skilllist[0][k] < skilllist[0][k - 1]; --k) {
      for (int r = 0; r < 3; ++r) std::swap(skilllist[r][k], skilllist[r][k - 1]);
    }
  }
  int sum = 0;
  // After the ascending sort the 20 lowest songs are skipped, so skillborder is the smallest value
  // that still counts.
  for (int i = 20; i < maxsong; ++i) sum += skilllist[0][i];
  skillborder = skilllist[0][20];
  playerskillback = playerskill;
  playerskill = std::min(sum, 398000);
  // danni still holds the grade from before this update. With psuppedmeter counting only these
  // rises, the 1st, 4th and 7th call SetNCMBRanking.
  if (danni >= 10 && playerskill > playerskillback) {
    if (psuppedmeter % 3 == 0) SetNCMBRanking();
    psuppedmeter += 1;
  }
  danniback = danni;
  danni = DanniFunc(playerskill);
}

float SkillPointRate() {
  const int song = presentstage10, dif = difpointer;
  const int b0 = ValidSongAndDif(song, dif) ? scoreborder[song][dif][0] : 0;
  const int b1 = ValidSongAndDif(song, dif) ? scoreborder[song][dif][1] : 0;
  const int t = totalscorebonus;
  // With borders 10000 and 14000, c is 2000: rank 0 starts at 14000, 1 at 12000, 2 at 10000, 3 at
  // 8000, 4 at 4000 and 5 at 0.
  const int c = (b1 - b0) / 2;
  if (t >= b1) rankbonus = 0;
  else if (t >= b1 - c) rankbonus = 1;
  else if (t >= b1 - 2 * c) rankbonus = 2;
  else if (t >= b1 - 3 * c) rankbonus = 3;
  else if (t >= b1 - 5 * c) rankbonus = 4;
  else if (t >= b1 - 7 * c) rankbonus = 5;
  else rankbonus = 6;
  // Borders closer than 2 apart would divide by zero: the border itself decides.
  if (c == 0) return t >= b1 ? 1000.0f : 100.0f;
  // With the same borders, 14000 gives 1000 and 10000 gives 800. A total of 24000 gives 1500,
  // which the next step squeezes to 1100.
  float r = float(10 * c + t - b1) / float(10 * c) * 1000.0f;
  if (r > 1000.0f) r = (r - 1000.0f) * 0.2f + 1000.0f;
  r = std::min(r, 1100.0f);
  r = std::max(r, 100.0f);
  return r;
}

void SaveStageData() {
  const int song = presentstage10, dif = difpointer;
  if (!ValidSongAndDif(song, dif)) return;
  // The difficulty is a single digit, so keys cannot collide: song 12 with difficulty 0 gives
  // "120".
  const std::string n = std::to_string(song) + std::to_string(dif);
  SaveInt("SRANK" + n, songdata[song][dif][SRANK]);
  SaveInt("SSCORE" + n, songdata[song][dif][SSCORE]);
  SaveInt("SRATE" + n, songdata[song][dif][SRATE]);
  platform::store().Save();
}

void EndScore() {
  presentstage10 = presentstage / 10;
  const int song = presentstage10, dif = difpointer;
  const bool valid = ValidSongAndDif(song, dif);
  scorebonus = sscore;
  // Full life earns 100000 and each missing point costs 10000, down to 0 at ten missing.
  lifebonus = std::max((slife + 10 - smaxlife) * 10000, 0);
  coinbonus = scoin * 200;
  maxdpsbonus = smaxdps * 50;
  rhythmbonus = notecountall[PERFECT] * 1000 + notecountall[GREAT] * 500 + notecountall[GOOD] * 200;
  totalscorebonus = scorebonus + lifebonus + coinbonus + maxdpsbonus + rhythmbonus;
  const float rate = SkillPointRate();
  const float level = valid ? float(songdata[song][dif][SDIF]) : 0.0f;
  skillpointbonus = stage_detail::TruncInt(double(rate) * level);  // a damaged level saturates
  if (skillpointbonus <= 99) skillpointbonus = 100;
  // Runs after SkillPointRate, which would otherwise overwrite rank 6. The zero total also cannot
  // beat a stored score.
  if (autoviewpointer == 1) {
    scorebonus = lifebonus = coinbonus = maxdpsbonus = rhythmbonus = 0;
    totalscorebonus = 0;
    skillpointbonus = 0;
    rankbonus = 6;
  }
  if (!valid) return;
  const int best = songdata[song][dif][SSCORE];
  if (best < totalscorebonus && best >= 1) JikobederuyoFlag = true;
  ReviewFlag = false;
  if ((song == 5 || song == 17 || song == 33) && totalscorebonus >= 1) {
    bool cleared = false;
    // Must read the scores before the new record is stored below, or this very run would count as
    // an earlier clear.
    for (int d = 0; d < 3; ++d) cleared = cleared || songdata[song][d][SSCORE] > 0;
    ReviewFlag = !cleared;
  }
  thisstageskillpoint = float(skillpointbonus) / 1000.0f;
  // Rank, score and rate are replaced together, so the stored rate belongs to the best-scoring run
  // even if another run had a higher rate.
  if (totalscorebonus > best) {
    songdata[song][dif][SRANK] = rankbonus;
    songdata[song][dif][SSCORE] = totalscorebonus;
    songdata[song][dif][SRATE] = skillpointbonus;
    SaveStageData();
  }
  UpdatePlayerSkill();
}

void EveryTrophy() {
  if (timemeterall <= 599 || timemeterall % 120 != 29) return;
  if (MenuFlag == 0 && subcameraonflag == 1) return;
  // The 35 trophy conditions and their payout come with the trophy screen.
}

}  // namespace g
