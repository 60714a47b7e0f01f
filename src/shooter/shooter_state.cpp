/*
 * Repeats by hand the start values written in shooter_state.h, so a default changed or a field
 * added there has to be carried over here as well.
 */
#include "shooter/shooter_state.h"

namespace g {

void ResetShooterStateDefaults() {
  jshotpointer = 740;
  tbukipointer = 900;
  flyingmeter = 0;
  spreadmeter = 0;
  spreadtijou = 0;
  pmalpha = 0;
  sscore = 0;
  scoin = 0;
  smaxdps = 0;
  sdps = 0;
  slife = 0;
  smaxlife = 3;
  spower = 0;
  sshottype = 0;
  sshottypeback = 0;
  shottimemeter = 0;
  shottimemeternot = 0;
  hypermeter = 0;
  shotrapid = 5;
  tijoujogai = false;
  jikidie = false;
  pmalphaf = 0.0f;
  jvxback = 0.0f;
  jvyback = 0.0f;
  dpf = {};
}

}  // namespace g
