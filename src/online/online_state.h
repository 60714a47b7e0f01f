#pragma once
// Online ranking and sharing: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetOnlineStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Online ranking and sharing
inline int yourrankpointer = 999999;
inline int rankingpointer = 0;
inline int rankingpage = 0;
inline int rankingmeter = 0;
inline int iconpointer = 0;
inline int iconpointerback = 0;
inline int currentrank = 999999;
inline int currentplayernum = 999999;
inline int playerskillupped = 0;
inline int playerskillranked = 0;
inline int psrankedtime = 0;
inline int psrankedtimenow = 0;
inline int gcounti = 0;
inline std::string stricon = "";
inline std::string playername = "And1234";
inline std::string playernameback = "And1234";
inline std::string enterplayername = "";
inline std::string timenumber = "";
inline bool NGCode = false;
inline platform::DataObject* ncmbclass = nullptr;
inline std::array<std::array<int, 100>, 3> rankingdata100{};
inline std::array<std::string, 100> rankingname100{};
inline std::array<std::array<int, 10>, 3> rankingdata10{};
inline std::array<std::string, 10> rankingname10{};

void ResetOnlineStateDefaults();

}  // namespace g
