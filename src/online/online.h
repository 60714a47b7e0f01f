#pragma once
// Online ranking and sharing: the player identity, the online record, the ranking cache.
#include <string>

#include "online/online_state.h"

namespace g {

// Loads the identity, name and icon; on a first start makes and saves them.
void SetTimeNumber();
// Icon number 0..9 to its letter "a".."j"; any other number gives "k".
std::string IconPointer0toa(int inum);
// Icon letter "a".."j" to 0..9; any other text gives 10.
int IconPointerato0(const std::string& toa);
// Uploads the player skill to the player's online record.
void SetNCMBRanking();
// Writes the ranking cache (plain, not enciphered), then commits the store.
void SaveRankingData();

// The online record object of class "HighScore", made at start-up.
void CreateRecordObject();

}  // namespace g
