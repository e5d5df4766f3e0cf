// A campaign save taken in the team management hub, built byte for byte as the save format
// gives it (little-endian, strings counted with their terminating zero), with roster
// records for the squad; and a reader of the same layout for the save the hub writes.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace HubSave {

inline std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
inline std::string F32(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
inline std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size() + 1)) + s + '\0'; }

constexpr int kSkills = 12;  // a roster entry's and a unit record's skills
constexpr const char* kEmptySlot = "None";

// A squad member as its roster record keeps it: the unit type id, its name, its values
// (base and current alike) and the display names of its items ("None" for an empty slot).
struct Member {
  uint32_t type = 1;
  std::string name = "Captain Zuve";
  int32_t maxHP = 30, intel = 60, dex = 62, str = 55, pow = 12, con = 50, ap = 6;
  int32_t skills[kSkills] = {25, 30, 10, 62, 48, 35, 30, 40, 55, 35, 0, 0};
  std::string weapons[2] = {kEmptySlot, kEmptySlot};
  std::string armour[2] = {kEmptySlot, kEmptySlot};
  std::string equipment[2] = {kEmptySlot, kEmptySlot};
};

// The hub after level 2 of the main campaign.
struct Campaign {
  // The level the hub follows; its continue leads on to the next.
  uint32_t levelId = 2;
  std::string levelFile = "LevelTheBattleOfPuddingLane.json";
  uint32_t experience = 300;
  uint32_t money = 450;
  uint32_t investigatorsLost = 1;
  std::vector<Member> roster;
};

// Fixed bytes after an item's name, by the kind of its slot.
constexpr uint32_t kWeaponRefBytes = 24, kArmourRefBytes = 11, kEquipmentRefBytes = 18;

inline std::string ItemRef(const std::string& name, uint32_t fixedBytes) {
  return name == kEmptySlot ? Str(name) : Str(name) + std::string(fixedBytes, '\0');
}

// The record of one member: its statistics and skills (base, then current), then its unit.
inline std::string RosterRecord(const Member& m, uint32_t uniqueId) {
  std::string r;
  const int32_t sanity = 5 * m.pow;
  for (int32_t v : {m.maxHP, m.intel, m.dex, m.str, m.pow, sanity})
    r += U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v));
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t v : m.skills) r += U32(static_cast<uint32_t>(v));
  r += U32(m.type) + Str(m.name) + U32(uniqueId);
  r += std::string(2, '\xFF');  // on no tile
  r += U32(0);                  // flags
  for (float v : {0.0f, 0.0f, 1.0f, 48.666f, 1.0f}) r += F32(v);
  r += '\0';  // not looping
  r += static_cast<char>(kSkills);
  for (int32_t v : m.skills) r += static_cast<char>(v);
  for (int i = 0; i < 16; ++i) r += F32(i % 5 == 0 ? 1.0f : 0.0f);  // the identity
  r += U32(0);                                                      // animation state
  // A byte each: SanityLossMin, SanityLossMax, PointsValue, XPValue, Value (low, high), STR,
  // DEX, INT, CON, POW, AP, the AP cost bonus, LOS, Guile, HP, MinHP, MaxHP, MP, SAN, the
  // insanity turns, RevivalTime, the AP penalty, GasEffect, the current equipment, armour
  // and weapon slots.
  for (int32_t v : {0,  0,       40, 0,       0, 0,      m.str, m.dex, m.intel, m.con, m.pow, m.ap, 0, 24,
                    30, m.maxHP, 0,  m.maxHP, 0, sanity, 0,     0,     0,       1,     0,     0,    0})
    r += static_cast<char>(v);
  for (const std::string& w : m.weapons) r += ItemRef(w, kWeaponRefBytes);
  for (const std::string& a : m.armour) r += ItemRef(a, kArmourRefBytes);
  for (const std::string& e : m.equipment) r += ItemRef(e, kEquipmentRefBytes);
  return r;
}

// Marks for more names than the lists have: a list keeps its own names, none of them used.
constexpr uint32_t kNameMarks = 64;

// The save, no name of the lists used yet.
inline std::string Bytes(const Campaign& c = Campaign()) {
  std::string save = U32(0x00010204) + Str("TEAM_MANAGEMENT");
  for (uint32_t counter : {0u, 0u, c.experience, 5u, c.investigatorsLost, 900u, 100u, 0u, c.money, 0u})
    save += U32(counter);
  save += U32(c.levelId) + Str(c.levelFile) + U32(0) + F32(1.0f) + std::string(42, '\0');
  for (int list = 0; list < 2; ++list) save += U32(kNameMarks) + std::string(kNameMarks, '\0');
  save += U32(static_cast<uint32_t>(c.roster.size()));
  uint32_t id = 1;
  for (const Member& m : c.roster) save += RosterRecord(m, id++);
  return save;
}

// The save folder of the run's home under `dir`, made anew with the hub save as the main
// campaign's level-start save; returns the folder.
inline std::string WriteHubSave(const std::string& dir, const Campaign& c = Campaign()) {
  const std::string folder = dir + "/home/Documents/Tallowbrook Ltd";
  std::system(("rm -rf '" + dir + "/home'; mkdir -p '" + folder + "'").c_str());
  std::ofstream(folder + "/levelStart.data", std::ios::binary) << Bytes(c);
  return folder;
}

// What a campaign save holds of the campaign and each member, as far as it could be read.
struct Read {
  bool complete = false;  // every roster record read to its end
  std::string section;
  uint32_t experience = 0, money = 0, levelId = 0;
  struct Entry {
    std::string name;
    int32_t skillCurrent[kSkills] = {};
    std::string weapons[2], armour[2], equipment[2];
  };
  std::vector<Entry> roster;
};

class Reader {
 public:
  explicit Reader(const std::string& bytes) : b_(bytes) {}
  bool U32(uint32_t& v) {
    if (at_ > b_.size() || b_.size() - at_ < 4) return false;
    std::memcpy(&v, b_.data() + at_, 4);
    at_ += 4;
    return true;
  }
  bool Skip(size_t n) {
    if (at_ > b_.size() || b_.size() - at_ < n) return false;
    at_ += n;
    return true;
  }
  bool Byte(uint8_t& v) {
    if (at_ >= b_.size()) return false;
    v = static_cast<uint8_t>(b_[at_++]);
    return true;
  }
  bool Str(std::string& s) {
    uint32_t n = 0;
    if (!U32(n) || n == 0 || b_.size() - at_ < n) return false;
    s.assign(b_.data() + at_, n - 1);
    at_ += n;
    return true;
  }

 private:
  const std::string& b_;
  size_t at_ = 0;
};

inline bool ReadItem(Reader& r, uint32_t fixedBytes, std::string& name) {
  return r.Str(name) && (name == kEmptySlot || r.Skip(fixedBytes));
}

inline Read Parse(const std::string& bytes) {
  Read out;
  Reader r(bytes);
  uint32_t v = 0, counters[10] = {};
  std::string level;
  if (!r.U32(v) || !r.Str(out.section)) return out;
  for (uint32_t& c : counters)
    if (!r.U32(c)) return out;
  out.experience = counters[2];
  out.money = counters[8];
  uint32_t names = 0, count = 0;
  if (!r.U32(out.levelId) || !r.Str(level) || !r.Skip(8 + 42) || !r.U32(names) || !r.Skip(names) ||
      !r.U32(names) || !r.Skip(names) || !r.U32(count))
    return out;
  for (uint32_t i = 0; i < count; ++i) {
    Read::Entry e;
    uint32_t values[12 + 2 * kSkills];
    for (uint32_t& x : values)
      if (!r.U32(x)) return out;
    for (int k = 0; k < kSkills; ++k) e.skillCurrent[k] = static_cast<int32_t>(values[12 + kSkills + k]);
    uint8_t skills = 0;
    if (!r.U32(v) || !r.Str(e.name) || !r.Skip(4 + 2 + 4 + 5 * 4 + 1) || !r.Byte(skills) ||
        !r.Skip(skills + 64u + 4 + 27))
      return out;
    for (std::string& w : e.weapons)
      if (!ReadItem(r, kWeaponRefBytes, w)) return out;
    for (std::string& a : e.armour)
      if (!ReadItem(r, kArmourRefBytes, a)) return out;
    for (std::string& q : e.equipment)
      if (!ReadItem(r, kEquipmentRefBytes, q)) return out;
    out.roster.push_back(e);
  }
  out.complete = true;
  return out;
}

}  // namespace HubSave
