/*
 * Puts the ranking and identity globals back to the values of their inline definitions.
 */
#include "online/online_state.h"

namespace g {

void ResetOnlineStateDefaults() {
  yourrankpointer = 999999;
  rankingpointer = 0;
  rankingpage = 0;
  rankingmeter = 0;
  iconpointer = 0;
  iconpointerback = 0;
  currentrank = 999999;
  currentplayernum = 999999;
  playerskillupped = 0;
  playerskillranked = 0;
  psrankedtime = 0;
  psrankedtimenow = 0;
  gcounti = 0;
  stricon = "";
  playername = "And1234";
  playernameback = "And1234";
  enterplayername = "";
  timenumber = "";
  NGCode = false;
  // Clears only the pointer, not the object it points to; uploads do nothing until
  // CreateRecordObject sets it again.
  ncmbclass = nullptr;
  rankingdata100 = {};
  rankingname100 = {};
  rankingdata10 = {};
  rankingname10 = {};
}

}  // namespace g
