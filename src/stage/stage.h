#pragma once
// Stages: song headers, stage files, stage set-up, start and end, backgrounds, camera shake
// and the stage editor.
#include <string>

#include "platform/types.h"
#include "stage/monos.h"
#include "stage/stage_state.h"

namespace platform {
class SceneObject;
class UI;
struct PointerEvent;
}  // namespace platform

namespace g {

// --- Song headers ---------------------------------------------------------------------
// Reads the header of every song slot; a missing header leaves its row as it was.
void Loadas();
// Fills the row of song `s` from one header file. Only the integers the file holds are
// stored, so a short header leaves the rest of the row as it was; bytes past the layout are
// not read. Returns the number of integers stored (163 for a whole header).
int ReadSongHeader(int s, const platform::Bytes& bytes);

// --- Stage files and records ----------------------------------------------------------
// Loads the stage of g::songpointer and g::difpointer into the records and prepares it.
void LoadFile();
// Empties every record (the other fields stay) and clears the selection.
void DelMonoAll();
// Reads a stage file into the records: whole records only, at most the record table's
// size; a missing file (null) or a last index below 0 reads none. The selection becomes
// the last record read. Returns the number of records read.
int ReadStageFile(const platform::Bytes* bytes);
// The two settings derived from the options at every stage load.
void SetJudgeTiming();
void SetMoveSpeed();

// --- Stage set-up, start and end ------------------------------------------------------
// The lowest tempo whose formulas give whole numbers: below it the tempo-derived path
// step would be 0 and the half beat infinite, so such a song has no stage start.
inline constexpr float kMinStageTempo = 9.0f;
// A stage can be started: song and difficulty in range, the song's header read with a
// tempo of at least kMinStageTempo, and a difficulty whose level is not 14.
bool StageCanStart(int song, int dif);

// Per-stage reset.
void StageInit();
// Sets the stage up from the loaded records; GlStageStart starts its music.
void GlStageStartInit();
void SetObjeAll();
// A counting start marker: the stage starts part-way, at the scroll clock at which the
// stage front reaches the marker's x. Leaves the clocks alone below kMinStageTempo.
void SetStartMarker(const Monos& marker);
void GlStageStart();
// Sets the stage up and runs one stage step at once, without music.
void Stage1f();
// The stage-end shutter, every stage step.
void GameClose();

// Test entry of the command line: starts the stage of `song` and `dif` the way song
// select's start does. Called once the loading screen has handed over to the title; a
// stage that cannot start leaves the title as it is. Returns whether the stage started.
bool StartStageFromCommandLine(int song, int dif);

// --- Background layers ----------------------------------------------------------------
void LoadBack();
// Background scroll step, in object motion while no rhythm section holds the stage.
void SetBack();
// Fast-forwards the background to the scroll clock (only under the quick-start switch).
void BackAdd();

// --- Camera shake ---------------------------------------------------------------------
void CloseCamera();
void BombCamera(int size);
// One step of the shake, at the start of every fixed step.
void SetCameraYure();
void SetCamera();
void CameraReset();

// --- Stage editor ---------------------------------------------------------------------
// Registers the editor's widget behaviours: "buttonc", "plus", "minus", "dropdownc",
// "slc", "druginit".
void RegisterEditorBehaviours(platform::UI& ui);
// Finds the editor's objects after start-up and shows the "Edit" panel when `show`.
void SetUpEditor(bool show);
// The editor's link button ("EditLink"): shows the select mask, so the next press links.
void ShowSelectMask();
// Puts every editor sprite of a record in use at its record's position; the others hidden.
void PlaceEditorSprites();
// Press and drag of an editor sprite (the "buttonc" behaviour).
void EditorPress(platform::SceneObject& sprite, const platform::PointerEvent& e);
void EditorDrag(platform::SceneObject& sprite, const platform::PointerEvent& e);
// Makes record `child` a child of record `parent`; refused (false) when the link would
// close a cycle of parents or give `parent` more children than a pool object holds.
bool LinkRecord(int child, int parent);
// One grid coordinate of a drag: int((c + 16) / 32) * 32 with the fraction dropped.
float SnapToGrid(float c);
// Steps the number field on the parent of `button` by `delta`; saturates at the 32-bit
// bounds, and a field that holds no 32-bit decimal keeps its text.
void StepNumberField(platform::SceneObject& button, int delta);

}  // namespace g
