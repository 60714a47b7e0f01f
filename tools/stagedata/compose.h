#pragma once
// Composes the stage-data pack from the recipes: a song header for every slot that holds a
// song, and a stage file and a chart for every difficulty that has a level below 14.
#include <map>
#include <string>

#include "layout.h"
#include "recipes.h"

namespace stagedata {

// The files of the pack by name ("as7.xlsm", "stage20", "fumenn20"), as the game asks
// for them under "stagedata/".
using Pack = std::map<std::string, Bytes>;

Pack ComposePack(const Recipes& recipes);

}  // namespace stagedata
