// Writing and reading campaign saves, and the resume of a loaded one.
#include "game/shell/CampaignSave.h"

#include <algorithm>
#include <utility>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWFileTake.h"
#include "engine/framework/GWGameSection.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/LevelState.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/SaveFiles.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWGameSection;
using GlimmerwickFramework::TakeBytes;
using GlimmerwickFramework::TakeFloat;
using GlimmerwickFramework::TakeString;
using GlimmerwickFramework::TakeU32;

namespace {

// The counters in the order the file keeps them.
uint32_t CampaignCounters::*const kSavedCounters[] = {
    &CampaignCounters::pointsLost,
    &CampaignCounters::reanimateKills,
    &CampaignCounters::experience,
    &CampaignCounters::enemiesKilled,
    &CampaignCounters::investigatorsLost,
    &CampaignCounters::score,
    &CampaignCounters::scoreBeforeMission,
    &CampaignCounters::experienceBeforeMission,
    &CampaignCounters::money,
    &CampaignCounters::moneyBeforeChange,
};

// A roster entry's statistics in the order the file keeps them.
int32_t RosterEntry::*const kSavedStats[] = {
    &RosterEntry::maxHPBase, &RosterEntry::maxHPCurrent, &RosterEntry::intBase, &RosterEntry::intCurrent,
    &RosterEntry::dexBase,   &RosterEntry::dexCurrent,   &RosterEntry::strBase, &RosterEntry::strCurrent,
    &RosterEntry::powBase,   &RosterEntry::powCurrent,   &RosterEntry::sanBase, &RosterEntry::sanCurrent,
};

// The statistics and both skill arrays: the part of a roster record before its unit.
constexpr uint32_t kRosterValuesBytes = 4 * (12 + 2 * RosterEntry::kSkillCount);

// Stores a campaign as one byte stream and brings it back: version, section name, counters, level,
// settings, name marks and roster, followed by whatever the current section saves of itself. The
// reader takes the fields in exactly the order the writer puts them, so a change to one needs the
// same change to the other. Loading first fills a separate CampaignSave and looks up a maker for
// the named section; the application's counters, level and roster are replaced only after both
// succeed. For a battle the bytes stay open at the section's own part.
void WriteNameUse(GWFile& f, const std::vector<NameEntry>& list) {
  f.WriteU32(static_cast<uint32_t>(list.size()));
  for (const NameEntry& e : list) f.WriteU8(e.used ? 1 : 0);
}

bool TakeNameUse(GWFile& f, std::vector<uint8_t>& used) {
  uint32_t n = 0;
  // Each mark takes one byte, so a count above the bytes left is refused before the vector is
  // resized to it.
  if (!TakeU32(f, n) || f.Remaining() < n) return false;
  used.resize(n);
  return TakeBytes(f, used.data(), n);
}

// Marks a list's names used as a save has them. The list keeps only as many names as the
// save counts, never more than it has.
void ApplyNameUse(std::vector<NameEntry>& list, const std::vector<uint8_t>& used) {
  // A list of 50 names with 40 saved marks is cut to 40; with 60 saved marks it keeps its 50 and
  // the last 10 marks are ignored.
  if (used.size() < list.size()) list.resize(used.size());
  for (size_t i = 0; i < list.size(); ++i) list[i].used = used[i] ? 1 : 0;
}

std::vector<uint8_t> NameUse(const std::vector<NameEntry>& list) {
  std::vector<uint8_t> used;
  for (const NameEntry& e : list) used.push_back(e.used);
  return used;
}

bool TakeRosterEntry(GWFile& f, std::vector<RosterEntry>& roster) {
  uint32_t values[kRosterValuesBytes / 4];
  // One check covers the whole block, so the ReadU32 calls below, whose results are not tested,
  // stay within the file.
  if (f.Remaining() < kRosterValuesBytes) return false;
  for (uint32_t& v : values) v = f.ReadU32();
  Character* unit = nullptr;
  if (!Character::LoadState(f, unit)) return false;
  // A record that yields no unit is still accepted: its bytes are used up, but no entry is added.
  if (!unit) return true;
  RosterEntry e;
  // k runs on through the three loops, so their order must match the three loops in
  // WriteCampaignSave.
  int k = 0;
  for (int32_t RosterEntry::*stat : kSavedStats) e.*stat = static_cast<int32_t>(values[k++]);
  for (int32_t& v : e.skillBase) v = static_cast<int32_t>(values[k++]);
  for (int32_t& v : e.skillCurrent) v = static_cast<int32_t>(values[k++]);
  e.character = unit;
  roster.push_back(e);
  return true;
}

GWGameSection* MakeFrontEnd() { return new FrontEnd(); }
GWGameSection* MakeTeamManagement() { return new TeamManagement(); }
GWGameSection* MakeBattle() { return new LevelState(); }

// Indexed by the numeric value of ResumeSection, so the order here must follow the enum; a null
// entry means the screen cannot be resumed.
ResumeSectionMaker g_makers[] = {
    nullptr,             // kNone
    MakeFrontEnd,        // kFrontEnd
    nullptr,             // kLevelDiff: installed by the difficulty screen
    MakeTeamManagement,  // kTeamManagement
    MakeBattle,          // kLevel
};
constexpr size_t kMakerCount = sizeof g_makers / sizeof g_makers[0];

}  // namespace

void ReportDamagedSave(const std::string& fileName, const char* why) {
  GlimmerwickPlatform::GWMessageBox("The saved game \"" + fileName + "\" " + why + " and was not loaded.",
                                    "Warning", GlimmerwickPlatform::GWMessageIcon::Warning);
}

// Deletes the units still held here: after a refused load those read so far, whereas a successful
// load has swapped them into the application's roster.
CampaignSave::~CampaignSave() {
  for (RosterEntry& e : roster) delete e.character;
}

// Three stored values map to 0x00010201 and others pass through unchanged, so an unfamiliar
// version is not refused here.
uint32_t MapSaveVersion(uint32_t stored) {
  return stored == 0x00090000 || stored == 0x01020001 || stored == 0x01010001 ? 0x00010201 : stored;
}

void WriteCampaignSave(GWFile& f, const VulmothApp& app, const std::string& sectionName) {
  f.WriteU32(VulmothApp::kSaveVersion);
  f.WriteString(sectionName);
  for (uint32_t CampaignCounters::*c : kSavedCounters) f.WriteU32(app.counters.*c);
  f.WriteU32(app.levelId);
  f.WriteString(app.levelFile);
  f.WriteU32(app.difficulty);
  f.WriteFloat(GameSettings::gameSpeed);
  f.Write(app.encounteredTypes.met, EncounteredTypes::kCount);
  WriteNameUse(f, app.surnames);
  WriteNameUse(f, app.firstInitials);
  // Only entries with a unit make a record: the record is the unit's.
  uint32_t count = 0;
  // The count precedes the records, so it is taken in a first pass with the same test as the
  // second; if the two differed, the reader would lose its place.
  for (const RosterEntry& e : app.roster) count += e.character ? 1 : 0;
  f.WriteU32(count);
  for (const RosterEntry& e : app.roster) {
    if (!e.character) continue;
    for (int32_t RosterEntry::*stat : kSavedStats) f.WriteU32(static_cast<uint32_t>(e.*stat));
    for (int32_t v : e.skillBase) f.WriteU32(static_cast<uint32_t>(v));
    for (int32_t v : e.skillCurrent) f.WriteU32(static_cast<uint32_t>(v));
    Character::SaveState(e.character, f);
  }
}

// On false, out may be partly filled; units already read belong to it and go with its destructor.
// On true, the file stands at the first byte after the campaign part.
bool ReadCampaignSave(GWFile& f, CampaignSave& out) {
  if (!TakeU32(f, out.version) || !TakeString(f, out.sectionName)) return false;
  for (uint32_t CampaignCounters::*c : kSavedCounters)
    if (!TakeU32(f, out.counters.*c)) return false;
  if (!TakeU32(f, out.levelId) || !TakeString(f, out.levelFile) || !TakeU32(f, out.difficulty) ||
      !TakeFloat(f, out.gameSpeed) || !TakeBytes(f, out.encountered.met, EncounteredTypes::kCount) ||
      !TakeNameUse(f, out.surnamesUsed) || !TakeNameUse(f, out.initialsUsed))
    return false;
  uint32_t count = 0;
  // Each record needs at least this many bytes, which bounds the reserve below; dividing the
  // remainder avoids the overflow that multiplying the count could cause.
  if (!TakeU32(f, count) || count > f.Remaining() / kRosterValuesBytes) return false;
  out.roster.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!TakeRosterEntry(f, out.roster)) return false;
  return true;
}

ResumeSection ResumeSectionByName(const std::string& name) {
  if (name == "FE_FRONTEND") return ResumeSection::kFrontEnd;
  if (name == "FE_LEVELDIFF") return ResumeSection::kLevelDiff;
  if (name == "TEAM_MANAGEMENT") return ResumeSection::kTeamManagement;
  if (name == "LEVEL") return ResumeSection::kLevel;
  return ResumeSection::kNone;
}

void SetResumeSectionMaker(ResumeSection which, ResumeSectionMaker maker) {
  const size_t i = static_cast<size_t>(which);
  // kNone cannot be given a maker, which is what makes LoadGameFromBytes refuse a save with an
  // unknown section name.
  if (which != ResumeSection::kNone && i < kMakerCount) g_makers[i] = maker;
}

ResumeSectionMaker GetResumeSectionMaker(ResumeSection which) {
  const size_t i = static_cast<size_t>(which);
  return i < kMakerCount ? g_makers[i] : nullptr;
}

// --- The application's saves. ---

bool VulmothApp::SaveGame(const std::string& fileName) {
  GWGameSection* section = currentSection;
  return WriteSaveFile(fileName, [&](GWFile& f) {
    WriteCampaignSave(f, *this, section ? section->name : std::string());
    // Written straight after the campaign part, where LoadGameFromBytes later finds it through
    // sectionStart.
    if (section) section->SaveState(&f);
  });
}

void VulmothApp::CloseSaveFile() {
  saveFile.Close();
  saveFileName.clear();
  saveImage.clear();
  saveImage.shrink_to_fit();
}

GWGameSection* VulmothApp::LoadGame(const std::string& fileName) {
  GWFile file;
  const int mount = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("SaveGames");
  // A file that cannot be opened gives null without a message, unlike a damaged one.
  if (mount < 0 || !file.OpenRead(fileName, GWFile::kWholeFile, mount)) {
    pendingLoad = 0;
    CloseSaveFile();
    return nullptr;
  }
  std::vector<uint8_t> bytes(file.image, file.image + file.size);
  file.Close();
  return LoadGameFromBytes(std::move(bytes), fileName);
}

GWGameSection* VulmothApp::LoadGameFromBytes(std::vector<uint8_t> bytes, const std::string& fileName) {
  // Making the roster's units draws names and marks them used; a save that is not taken
  // must leave the marks as they were.
  const std::vector<uint8_t> surnamesBefore = NameUse(surnames), initialsBefore = NameUse(firstInitials);
  GWFile file;
  file.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CampaignSave save;
  const bool read = ReadCampaignSave(file, save);
  const uint32_t sectionStart = file.position;
  file.Close();
  const ResumeSection which = read ? ResumeSectionByName(save.sectionName) : ResumeSection::kNone;
  const ResumeSectionMaker maker = GetResumeSectionMaker(which);
  // A null maker covers a failed read, an unknown name and a known screen with no maker installed;
  // the last of these gets no message.
  if (!maker) {
    ApplyNameUse(surnames, surnamesBefore);
    ApplyNameUse(firstInitials, initialsBefore);
    pendingLoad = 0;
    CloseSaveFile();
    if (!read)
      ReportDamagedSave(fileName, "is damaged");
    else if (which == ResumeSection::kNone)
      ReportDamagedSave(fileName, "names no screen to resume on");
    return nullptr;
  }

  saveVersionRead = MapSaveVersion(save.version);
  counters = save.counters;
  SetLevel(save.levelId);
  // Set after SetLevel, so the saved file name stands whatever that call does to it.
  levelFile = save.levelFile;
  difficulty = save.difficulty;
  if (save.difficulty == 0) GameSettings::difficultyFactor = GameSettings::DifficultyNormal;
  if (save.difficulty == 1) GameSettings::difficultyFactor = GameSettings::DifficultyHard;
  GameSettings::gameSpeed = save.gameSpeed;
  encounteredTypes = save.encountered;
  ClearRoster();
  roster.swap(save.roster);
  // After the roster, whose units drew names of their own before their records named them.
  ApplyNameUse(surnames, save.surnamesUsed);
  ApplyNameUse(firstInitials, save.initialsUsed);

  // Must come before the bytes are moved in below, since it clears saveImage.
  CloseSaveFile();
  pendingLoad = 0;
  if (which == ResumeSection::kLevel) {
    // The battle reads its record from here when it loads.
    saveImage = std::move(bytes);
    saveFile.OpenMemory(saveImage.data(), static_cast<uint32_t>(saveImage.size()));
    saveFile.position = sectionStart;
    saveFileName = fileName;
    // Set before the maker runs, so a section can see from its constructor on that a record awaits
    // it.
    pendingLoad = 1;
  }
  GWGameSection* section = maker();
  // When the maker returns nothing, the pending battle record is dropped, but the campaign values
  // taken above stay in place.
  if (!section) {
    pendingLoad = 0;
    CloseSaveFile();
  }
  return section;
}

}  // namespace Vulmoth
