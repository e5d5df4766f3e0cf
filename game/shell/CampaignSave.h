// The campaign save: the campaign at one moment (its counters, level, difficulty, the
// name lists' use, the roster) and then the state of the section it was taken in, which
// is also the section a load resumes on. Little-endian; strings counted with their
// terminating zero.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "game/shell/VulmothApp.h"

namespace GlimmerwickFramework {
class GWGameSection;
}

namespace Vulmoth {

// What a campaign save holds before the section's state, read into a record of its own
// so that a save is taken whole or not at all.
struct CampaignSave {
  CampaignSave() = default;
  CampaignSave(const CampaignSave&) = delete;
  CampaignSave& operator=(const CampaignSave&) = delete;
  // Deletes the units of entries still held (those of a save that was not taken).
  ~CampaignSave();

  uint32_t version = VulmothApp::kSaveVersion;
  std::string sectionName;
  CampaignCounters counters;
  uint32_t levelId = 0;
  std::string levelFile;
  uint32_t difficulty = 0;
  float gameSpeed = 1.0f;
  EncounteredTypes encountered;
  std::vector<uint8_t> surnamesUsed;
  std::vector<uint8_t> initialsUsed;
  std::vector<RosterEntry> roster;  // their units owned by this record
};

// The version a save's version word is kept as: three versions of earlier builds count
// as 0x00010201, any other stays as it is.
uint32_t MapSaveVersion(uint32_t stored);

// Writes everything before the section's state: the application's campaign as it stands
// and `sectionName`.
void WriteCampaignSave(GlimmerwickFramework::GWFile& file, const VulmothApp& app,
                       const std::string& sectionName);

// Reads everything before the section's state, leaving the file there. Roster units are
// made as a roster's are; an entry whose unit type no build has is read and left out.
// False when the file ends inside what it reads, or a count or length reaches past the
// end.
bool ReadCampaignSave(GlimmerwickFramework::GWFile& file, CampaignSave& out);

// The warning box of a save that is not loaded: the file's name and why ("is damaged").
void ReportDamagedSave(const std::string& fileName, const char* why);

// The sections a campaign save can resume on, by the name it was saved under.
enum class ResumeSection { kNone, kFrontEnd, kLevelDiff, kTeamManagement, kLevel };
ResumeSection ResumeSectionByName(const std::string& name);

// Makes the section a load resumes on (the application already holds the loaded
// campaign; for the battle the save file waits at its record).
using ResumeSectionMaker = GlimmerwickFramework::GWGameSection* (*)();
// The main menu is made by default. The difficulty screen, the team management hub and
// the resumed battle have no maker until their sections install one; a save naming a
// section without a maker is not loaded.
void SetResumeSectionMaker(ResumeSection which, ResumeSectionMaker maker);
ResumeSectionMaker GetResumeSectionMaker(ResumeSection which);

}  // namespace Vulmoth
