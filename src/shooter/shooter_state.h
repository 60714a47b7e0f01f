#pragma once
// Shooter play: this subsystem's share of the global record `g`.
// Every field starts at its static default; ResetShooterStateDefaults() restores them.
#include <array>
#include <string>

#include "platform/services.h"

namespace g {

// Shooter play
inline int jshotpointer = 740;
inline int tbukipointer = 900;
inline int flyingmeter = 0;
inline int spreadmeter = 0;
inline int spreadtijou = 0;
inline int pmalpha = 0;
inline int sscore = 0;
inline int scoin = 0;
inline int smaxdps = 0;
inline int sdps = 0;
inline int slife = 0;
inline int smaxlife = 3;
inline int spower = 0;
inline int sshottype = 0;
inline int sshottypeback = 0;
inline int shottimemeter = 0;
inline int shottimemeternot = 0;
inline int hypermeter = 0;
inline int shotrapid = 5;
inline bool tijoujogai = false;
inline bool jikidie = false;
inline float pmalphaf = 0.0f;
inline float jvxback = 0.0f;
inline float jvyback = 0.0f;
inline std::array<int, 60> dpf{};

void ResetShooterStateDefaults();

}  // namespace g
