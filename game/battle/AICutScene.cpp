// The dialog scenes' lines, their showing and ending, and their records in the battle
// save. A record is read field by field against the bytes left: a count larger than what
// is left could hold ends the read as damaged instead of making that many lines.
#include "game/battle/AICutScene.h"

#include <algorithm>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileTake.h"
#include "engine/gfx/GWList.h"
#include "engine/gfx/GWVector3.h"
#include "game/battle/AISpawnMessageCutScene.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::TakeBytes;
using GlimmerwickFramework::TakeU32;
using GlimmerwickFramework::TakeU8;

namespace {
// Written for both coordinates of a null tile. Nothing tests for it on loading: (255, 255) comes
// back as null because it lies outside the grid, which holds only while no grid reaches that far.
constexpr uint8_t kNoCoordinate = 255;
// A saved line is at least its flag, type, text id, an empty text (length and zero) and
// the speaker's id.
constexpr uint32_t kLeastStepBytes = 1 + 4 + 4 + 4 + 1 + 4;

Level* Current() { return App() ? App()->currentLevel : nullptr; }

GlimmerwickGfx::GWVector3 TilePoint(const LevelTile* tile) {
  return GlimmerwickGfx::GWVector3(tile->position[0], tile->position[1], tile->position[2]);
}

// A saved text: the first 255 characters are kept, the rest of a longer one is skipped.
bool TakeSavedText(GWFile& file, std::string& out) {
  // The length counts the closing zero, so a four-letter text is stored as length 5. It is checked
  // against the bytes left before the buffer is made, so a damaged length cannot ask for a huge
  // string.
  uint32_t length = 0;
  if (!TakeU32(file, length) || file.Remaining() < length) return false;
  std::string raw(length, '\0');
  // All the bytes are read even when the text is then cut, so that the next read starts at the
  // speaker's id. With 300 characters saved, 255 are kept and the file still stands behind the
  // whole text.
  if (length) file.Read(&raw[0], length);
  out.assign(raw.c_str());
  if (out.size() > AICutScene::kMaxSavedText) out.resize(AICutScene::kMaxSavedText);
  return true;
}

// False means only that bytes were missing. A saved "no tile" is a success that sets the pointer
// to null.
bool TakeTile(GWFile& file, LevelTile*& tile) {
  uint8_t xy[2];
  if (!TakeBytes(file, xy, 2)) return false;
  tile = TileAtSavedCoordinates(xy[0], xy[1]);
  return true;
}
}  // namespace

void SaveTileCoordinates(GWFile& file, const LevelTile* tile) {
  file.WriteU8(tile ? tile->x : kNoCoordinate);
  file.WriteU8(tile ? tile->y : kNoCoordinate);
}

LevelTile* TileAtSavedCoordinates(uint8_t x, uint8_t y) {
  Level* level = Current();
  return level ? level->grid.GetTile(x, y) : nullptr;
}

// Only the players list is searched, so a speaker outside it, such as an enemy, loads as null.
Character* FindSquadMemberById(uint32_t id) {
  Level* level = Current();
  if (!level || id == 0) return nullptr;
  for (GlimmerwickGfx::GWList::Node* n = level->players.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    if (unit && unit->uniqueId == id) return unit;
  }
  return nullptr;
}

// Leaves the lines and the level's battleActive alone; a caller that had stopped the battle must
// set it going again itself.
void AICutScene::Stop() {
  running = 0;
  finished = 0;
}

void AICutScene::FaceFirstSpeakers() {
  if (steps.size() < 2) return;
  Character* a = steps[0].speaker;
  Character* b = steps[1].speaker;
  if (!a || !b) return;
  if (b->tile) Character::FaceTowards(a, TilePoint(b->tile));
  if (a->tile) Character::FaceTowards(b, TilePoint(a->tile));
}

bool AICutScene::Start() {
  if (steps.empty()) return false;
  running = 1;
  Level* level = Current();
  if (level) level->battleActive = 0;
  Character* speaker = steps.front().speaker;
  // A scene can be started more than once, so the speaker is added only if not already listed.
  // Later speakers are not added and do not turn back at the end.
  if (speaker && std::find(focusUnits.begin(), focusUnits.end(), speaker) == focusUnits.end())
    focusUnits.push_back(speaker);
  FaceFirstSpeakers();
  if (level && level->hud) level->hud->ShowCutSceneMessage(&steps.front());
  return true;
}

// With two lines, the first dismissal shows the second and the next one ends the scene. The
// overrides call this first, then look at whether steps is empty; they may set finished and
// battleActive back to 0 while a guest walks out.
void AICutScene::OnStepFinished() {
  if (!steps.empty()) steps.erase(steps.begin());
  Level* level = Current();
  if (steps.empty()) {
    finished = 1;
    if (!level) return;
    level->battleActive = 1;
    level->FocusCameraOnCharacter(level->GetActiveCharacter(), false);
    // The speakers turn back to the middle of the field.
    if (LevelTile* middle = level->grid.GetTile(level->grid.width / 2, level->grid.height / 2))
      for (Character* unit : focusUnits)
        if (unit) Character::FaceTowards(unit, TilePoint(middle));
    return;
  }
  if (level && level->hud) level->hud->ShowCutSceneMessage(&steps.front());
  FaceFirstSpeakers();
}

bool AICutScene::Update(GlimmerwickGfx::GWFrameClock&) { return true; }

// A line keeps its place and text with a null speaker, so the dialog's length does not change,
// while focus entries are removed outright.
void AICutScene::ForgetUnit(const Character* unit) {
  if (!unit) return;
  for (AICutSceneStep& step : steps)
    if (step.speaker == unit) step.speaker = nullptr;
  focusUnits.erase(std::remove(focusUnits.begin(), focusUnits.end(), unit), focusUnits.end());
}

// LoadBase reads these fields in the same order and widths, so both must change together. A scene
// without lines or focus units takes 10 bytes: two flags and two counts.
void AICutScene::SaveBase(GWFile& file) const {
  file.WriteU8(running ? 1 : 0);
  file.WriteU8(finished ? 1 : 0);
  file.WriteU32(static_cast<uint32_t>(steps.size()));
  for (const AICutSceneStep& step : steps) {
    file.WriteU8(step.flag ? 1 : 0);
    file.WriteU32(static_cast<uint32_t>(step.portraitType));
    file.WriteU32(static_cast<uint32_t>(step.textId));
    file.WriteString(step.text);
    file.WriteU32(step.speaker ? step.speaker->uniqueId : 0);
  }
  file.WriteU32(static_cast<uint32_t>(focusUnits.size()));
  for (const Character* unit : focusUnits) file.WriteU32(unit ? unit->uniqueId : 0);
}

bool AICutScene::LoadBase(GWFile& file) {
  uint8_t flags[2];
  uint32_t count = 0;
  if (!TakeBytes(file, flags, 2) || !TakeU32(file, count)) return false;
  running = flags[0] ? 1 : 0;
  finished = flags[1] ? 1 : 0;
  steps.clear();
  // Dividing avoids the overflow that count times size could give. The least line is 18 bytes, so
  // with 40 bytes left a count of 2 passes and 3 is refused.
  if (count > file.Remaining() / kLeastStepBytes) return false;
  for (uint32_t i = 0; i < count; ++i) {
    AICutSceneStep step;
    uint32_t type = 0, textId = 0, speakerId = 0;
    if (!TakeU8(file, step.flag) || !TakeU32(file, type) || !TakeU32(file, textId) ||
        !TakeSavedText(file, step.text) || !TakeU32(file, speakerId))
      return false;
    step.flag = step.flag ? 1 : 0;
    step.portraitType = static_cast<int32_t>(type);
    // The cast restores negative ids: -1 is saved as 0xFFFFFFFF and comes back as -1.
    step.textId = static_cast<int32_t>(textId);
    step.speaker = FindSquadMemberById(speakerId);
    steps.push_back(std::move(step));
  }
  // Each id takes four bytes, so this one check covers the whole loop, which can then use the
  // plain ReadU32.
  if (!TakeU32(file, count) || count > file.Remaining() / 4) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // Ids that match no squad member are dropped, so the list may be shorter than the saved count.
    Character* unit = FindSquadMemberById(file.ReadU32());
    if (unit) focusUnits.push_back(unit);
  }
  return true;
}

bool AICutScene::Load(GWFile& file) { return LoadBase(file); }
void AICutScene::Save(GWFile& file) const { SaveBase(file); }

void AIObjectiveCutScene::SaveObjectiveRecord(GWFile& file) const {
  SaveBase(file);
  file.WriteU32(static_cast<uint32_t>(guestType));
  SaveTileCoordinates(file, startTile);
  SaveTileCoordinates(file, arrivalTile);
  SaveTileCoordinates(file, returnStartTile);
  SaveTileCoordinates(file, exitTile);
  file.WriteU8(scriptedGuest ? 1 : 0);
}

bool AIObjectiveCutScene::LoadObjectiveRecord(GWFile& file) {
  uint32_t type = 0;
  if (!LoadBase(file) || !TakeU32(file, type)) return false;
  // The comparison is unsigned, so a negative type, like one above 42, becomes kNoGuest.
  guestType = static_cast<int32_t>(std::min<uint32_t>(type, kNoGuest));
  if (!TakeTile(file, startTile) || !TakeTile(file, arrivalTile) || !TakeTile(file, returnStartTile) ||
      !TakeTile(file, exitTile))
    return false;
  // Saves of the first version end the record before the flag.
  if (App() && App()->saveVersionRead == 0) return true;
  // When the flag is absent, scriptedGuest keeps the value it had, which is 1 in a new scene.
  uint8_t flag = 0;
  if (!TakeU8(file, flag)) return false;
  scriptedGuest = flag ? 1 : 0;
  return true;
}

bool AIObjectiveCutScene::Load(GWFile& file) { return LoadObjectiveRecord(file); }
void AIObjectiveCutScene::Save(GWFile& file) const { SaveObjectiveRecord(file); }

// With spawnedUnit null, GuestArrived reports the walk as over, so a scene waiting for this guest
// goes on at its next Update.
void AIObjectiveCutScene::ForgetUnit(const Character* unit) {
  AICutScene::ForgetUnit(unit);
  if (unit && spawnedUnit == unit) spawnedUnit = nullptr;
}

// The spawn tile follows the whole objective record, so it is read only once that has succeeded.
bool AISpawnMessageCutScene::Load(GWFile& file) { return LoadObjectiveRecord(file) && TakeTile(file, spawnTile); }

void AISpawnMessageCutScene::Save(GWFile& file) const {
  SaveObjectiveRecord(file);
  SaveTileCoordinates(file, spawnTile);
}

void AISpawnMessageCutScene::ForgetUnit(const Character* unit) {
  AIObjectiveCutScene::ForgetUnit(unit);
  if (unit && animatedUnit == unit) animatedUnit = nullptr;
}

}  // namespace Vulmoth
