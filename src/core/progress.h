#pragma once
// The bulk save and load of progress and settings, the best records and the ranking cache.
namespace g {

// Writes the whole progress list, then commits the store.
void SaveAllData();
// Reads the progress list back (defaults for absent or damaged values), then recomputes
// the player skill from the best records, which must be loaded first.
void LoadAllData();
// Reads the best record of every song and difficulty into g::songdata.
void LoadAllStageData();
// Reads the plain ranking cache and completes its rows (dan grade, icon, name).
void LoadRankingData();
void TestInit();

}  // namespace g
