// Armour: its JSON keys, its kind table and its reference in saves.
#include "game/units/Armour.h"

#include "game/units/ItemFactories.h"
#include "game/units/ItemRef.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFile;

// Describes the armour kinds, fills a piece from its definition and carries it through saves.
// ParseKey sets one field for each known key. SaveRef writes the display name and then the
// numbers, while LoadRef makes the piece again from the name alone and steps over the numbers, so
// the name is what ties a save to a definition.
const ItemKind Armour::kKinds[kKindCount] = {
    {1, "ArmourBrewsterHelmet.json", "Brewster Helmet"},
    {2, "ArmourBrewsterBody.json", "Brewster Armor"},
    {3, "ArmourLeatherBody.json", "Leather Body"},
    {4, "ArmourLeatherHelmet.json", "Leather Helmet"},
    {5, "ArmourMyeonjeBaegabVest.json", "Myeonje Baegab Vest"},
    {6, "ArmourSteelBody.json", "Steel Body"},
    {7, "ArmourSteelHelmet.json", "Steel Helmet"},
    {8, "ArmourTankerHelmet.json", "Tanker Helmet"},
    {9, "ArmourChitin.json", "Chitin"},
    {10, "ArmourThickBlubber.json", "Thick Blubber"},
    {11, "ArmourThickSkin.json", "Thick Skin"},
    {12, "ArmourThinBlubber.json", "Thin Blubber"},
};

bool Armour::ParseKey(const Json::Value& value, const char* key) {
  if (!key) return false;
  if (KeyIs(key, "Name")) return TextIdOf(value, nameTextId);
  // Numbers pass through this local, so a value that IntegerOf refuses leaves the field as it was.
  int32_t n = 0;
  if (KeyIs(key, "AV")) {
    if (!IntegerOf(value, n)) return false;
    AV = static_cast<uint8_t>(n);
  } else if (KeyIs(key, "APcost")) {
    if (!IntegerOf(value, n)) return false;
    APcost = static_cast<uint8_t>(n);
  } else if (KeyIs(key, "Value")) {
    if (!IntegerOf(value, n)) return false;
    Value = static_cast<uint32_t>(n);
  } else if (KeyIs(key, "BodyHead")) {
    if (!IntegerOf(value, n)) return false;
    bodyHead = n == 0 ? 1 : 0;
  } else {
    return false;
  }
  return true;
}

void Armour::SaveRef(const Armour* armour, GWFile& file) {
  // A piece named "None" could never be made again, and its bytes would not be read
  // back: it is saved as the empty slot it will load as.
  if (!armour || armour->displayName == kEmptyItemRef) {
    file.WriteString(kEmptyItemRef);
    return;
  }
  file.WriteString(armour->displayName);
  // The bytes after the name are 4 + 1 + 1 + 1 + 4 = 11, which is kRefBytes. A field added here
  // must change that constant too, or LoadRef loses its place in the file.
  file.WriteU32(armour->armourId);
  file.WriteU8(armour->AV);
  file.WriteU8(armour->APcost);
  file.WriteU8(armour->bodyHead ? 1 : 0);
  file.WriteU32(armour->Value);
}

bool Armour::LoadRef(GWFile& file, Armour*& out) {
  out = nullptr;
  std::string name;
  const ItemRefName read = ReadItemRefName(file, name);
  if (read == ItemRefName::kTruncated) return false;
  // An empty slot was saved without numbers, so there is nothing to skip.
  if (read == ItemRefName::kRead && name == kEmptyItemRef) return true;
  Armour* armour = read == ItemRefName::kRead ? FindArmourByName(name.c_str()) : nullptr;
  // The numbers are skipped even when no piece was made, so that the next read starts after this
  // reference.
  if (!SkipItemRefRecord(file, kRefBytes)) {
    delete armour;
    return false;
  }
  if (armour) armour->SetName(name.c_str());
  out = armour;
  return true;
}

}  // namespace Vulmoth
