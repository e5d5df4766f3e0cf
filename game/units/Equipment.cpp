// Equipment: its JSON keys, its kind table and its reference in saves.
#include "game/units/Equipment.h"

#include "game/units/ItemFactories.h"
#include "game/units/ItemKeys.h"
#include "game/units/ItemRef.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFile;

// Each display name is the lookup name, the member key inside the JSON file and the name written
// to saves. Changing one here without the data file makes the item unloadable, and older saves
// holding the former name then load that slot as empty.
const ItemKind Equipment::kKinds[kKindCount] = {
    {1, "EquipmentFirstAidLarge.json", "Large First Aid Kit"},
    {2, "EquipmentFirstAidMedium.json", "Medium First Aid Kit"},
    {3, "EquipmentFirstAidSmall.json", "Small First Aid Kit"},
    {4, "EquipmentGasMask.json", "Gas Mask"},
    {5, "EquipmentVitalityJabLarge.json", "Large Vitality Jab"},
    {6, "EquipmentVitalityJabSmall.json", "Small Vitality Jab"},
    {7, "EquipmentPsychologyBookDreams.json", "Psychoanalysis Book Interpretation of Dreams"},
    {8, "EquipmentPsychologyBookHysteria.json", "Psychoanalysis Book Studies in Hysteria"},
    {9, "EquipmentHealthOfRlyeh.json", "Health of Rlyeh"},
};

namespace {
// Several keys share one field, so when a file gives more than one the last one read wins. Members
// arrive in ascending byte order: "Amount2", then "HEALINGSanitymax", then "HEALINGmax", which
// leaves the value of "HEALINGmax" in Amount2.
const ItemByteKey<Equipment> kByteKeys[] = {
    {"APCost", &Equipment::APCost},
    {"Range", &Equipment::Range},
    {"UsageCount", &Equipment::UsageCount},
    {"Amount0", &Equipment::Amount0},
    {"Amount1", &Equipment::Amount1},
    {"Amount2", &Equipment::Amount2},
    {"HEALINGmax", &Equipment::Amount2},
    {"HEALINGSanitymax", &Equipment::Amount2},
    {"HEALINGmin", &Equipment::Amount0},
    {"HEALINGSanitymin", &Equipment::Amount0},
    {"SanityCostMin", &Equipment::SanityCostMin},
    {"SanityCostMax", &Equipment::SanityCostMax},
};
}  // namespace

bool Equipment::ParseKey(const Json::Value& value, const char* key) {
  return ParseItemKey(*this, value, key, kByteKeys);
}

void Equipment::SaveRef(const Equipment* item, GWFile& file) {
  // An item named "None" could never be made again, and its bytes would not be read
  // back: it is saved as the empty slot it will load as.
  if (!item || item->displayName == kEmptyItemRef) {
    file.WriteString(kEmptyItemRef);
    return;
  }
  file.WriteString(item->displayName);
  // Two 4-byte words, six single bytes and a closing 4-byte word make 4 + 4 + 6 + 4 = 18, the
  // kRefBytes that LoadRef skips. A field added or removed here must change that constant too, or
  // everything after the reference is read from the wrong place.
  file.WriteU32(item->kind);
  file.WriteU32(item->fixedWord);
  file.WriteU8(item->UsageCount);
  file.WriteU8(item->Range);
  file.WriteU8(item->Amount0);
  file.WriteU8(item->Amount1);
  file.WriteU8(item->Amount2);
  file.WriteU8(item->APCost);
  file.WriteU32(item->Value);
}

bool Equipment::LoadRef(GWFile& file, Equipment*& out) {
  out = nullptr;
  std::string name;
  const ItemRefName read = ReadItemRefName(file, name);
  if (read == ItemRefName::kTruncated) return false;
  // An empty slot has no record behind its name, so skipping here would eat the bytes of whatever
  // follows.
  if (read == ItemRefName::kRead && name == kEmptyItemRef) return true;
  Equipment* item = read == ItemRefName::kRead ? FindEquipmentByName(name.c_str()) : nullptr;
  // Skipped for an unknown or overlong name as well, so the file stands at the next reference
  // either way. On a short file the new item is still owned here and is deleted, leaving `out`
  // null.
  if (!SkipItemRefRecord(file, kRefBytes)) {
    delete item;
    return false;
  }
  if (item) item->SetName(name.c_str());
  out = item;
  return true;
}

}  // namespace Vulmoth
