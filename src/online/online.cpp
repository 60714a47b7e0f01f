/*
 * Keeps the player's identity in the local store, uploads playerskill to the backend and writes
 * the cached ranking tables to the store. timenumber is the key of the online record, so
 * SetTimeNumber has to run before SetNCMBRanking. CreateRecordObject has to run first too, because
 * the upload returns at once while ncmbclass is null.
 */
#include "online/online.h"

#include <deque>
#include <string>

#include "core/g.h"
#include "core/settings_store.h"
#include "platform/services.h"
#include "progression/progression.h"

namespace g {

namespace {

// The record object made at start-up, and the found records being saved: the backend
// needs each saved object to outlive its request, and uploads are rare.
platform::DataObject& RecordObject() {
  static platform::DataObject record("HighScore");
  return record;
}
std::deque<platform::DataObject>& RecordsInFlight() {
  // A deque keeps references to its elements valid when more are pushed at the back, so a record
  // still being saved does not move when another upload adds one.
  static std::deque<platform::DataObject> found;
  return found;
}

platform::Query OwnRecordQuery() {
  platform::Query q;
  q.className = "HighScore";
  q.WhereEqual("Name", timenumber);
  return q;
}

}  // namespace

void CreateRecordObject() {
  RecordObject() = platform::DataObject("HighScore");
  ncmbclass = &RecordObject();
}

void SetTimeNumber() {
  timenumber = LoadString("timenumber", "0");
  playername = LoadString("playername", "0");
  iconpointer = LoadInt("iconpointer", 0);
  // "0" is the stored default and means that no identity exists yet; any other value ends the
  // set-up here.
  if (timenumber != "0") return;
  const platform::DateTime now = platform::clock().Now();
  // The parts are not zero-padded: year 2024, day 5, 9:07:03.045 gives "24597345".
  timenumber = std::to_string(now.year % 100) + std::to_string(now.dayOfYear) +
               std::to_string(now.hour) + std::to_string(now.minute) +
               std::to_string(now.second) + std::to_string(now.millisecond);
  SaveString("timenumber", timenumber);
  platform::store().Save();
  // Six parts of at least one digit each make the string six characters or longer, so the
  // subtraction cannot wrap. "24597345" gives "And597345".
  playername = "And" + timenumber.substr(timenumber.size() - 6);
  SaveString("playername", playername);
  platform::store().Save();
}

std::string IconPointer0toa(int inum) {
  if (inum >= 0 && inum <= 9) return std::string(1, char('a' + inum));
  return "k";
}

int IconPointerato0(const std::string& toa) {
  if (toa.size() == 1 && toa[0] >= 'a' && toa[0] <= 'j') return toa[0] - 'a';
  return 10;
}

void SetNCMBRanking() {
  if (!ncmbclass) return;
  const platform::Query q = OwnRecordQuery();
  // The query is captured by value because the callback may run after this function has returned.
  platform::backend().Count(q, [q](const platform::BackendError* err, int count) {
    if (err) return;
    if (count > 0) {
      platform::backend().Find(q, [](const platform::BackendError* ferr,
                                     std::vector<platform::DataObject> found) {
        if (ferr || found.empty()) return;
        // The found vector ends with this callback, so the record is moved out before Save takes a
        // reference to it.
        RecordsInFlight().push_back(std::move(found.front()));
        platform::DataObject& rec = RecordsInFlight().back();
        // An existing record gets a new score only; its Name and PlayerName are not set here.
        rec.Set("Score", std::int64_t(playerskill));
        platform::backend().Save(rec, [](const platform::BackendError*) {});
        playerskillupped = playerskill;
      });
      return;
    }
    ncmbclass->Set("Name", timenumber);
    ncmbclass->Set("Score", std::int64_t(playerskill));
    ncmbclass->Set("PlayerName", IconPointer0toa(iconpointer) + playername);
    platform::backend().Save(*ncmbclass, [](const platform::BackendError*) {});
    playerskillupped = playerskill;
  });
}

void SaveRankingData() {
  platform::Store& st = platform::store();
  for (int i = 0; i < 100; ++i) {
    st.SetInt("rankingdata100rskill" + std::to_string(i), rankingdata100[RSKILL][i]);
    st.SetString("rankingname100" + std::to_string(i),
                 IconPointer0toa(rankingdata100[RICON][i]) + rankingname100[i]);
  }
  for (int i = 0; i < 10; ++i) {
    st.SetInt("rankingdata10rskill" + std::to_string(i), rankingdata10[RSKILL][i]);
    // The icon travels as the first letter of the name: icon 2 and "Bob" are stored as "cBob".
    st.SetString("rankingname10" + std::to_string(i),
                 IconPointer0toa(rankingdata10[RICON][i]) + rankingname10[i]);
  }
  st.Save();
}

}  // namespace g
