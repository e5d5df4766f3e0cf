// An equipment item (first aid kits, vitality jabs, psychoanalysis books, the gas mask,
// the "Health of Rlyeh"): its numbers come from the JSON file of its kind; most kinds are
// used up by use. Also its reference inside unit records.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWFile.h"
#include "game/units/ItemKind.h"
#include "game/units/JsonStats.h"

namespace Vulmoth {

class Equipment : public JsonStats {
 public:
  static constexpr int kKindCount = 9;
  // The equipment kinds, kinds 1 to 9 in order.
  static const ItemKind kKinds[kKindCount];
  // Bytes that follow the name of a saved item.
  static constexpr uint32_t kRefBytes = 18;

  Equipment() = default;
  Equipment(const Equipment&) = default;
  Equipment& operator=(const Equipment&) = default;
  ~Equipment() override = default;

  // Keys, without regard to letter case: "Value", "APCost", "Name" (a text key),
  // "Range", "UsageCount", "Amount0" to "Amount2", "SanityCostMin", "SanityCostMax";
  // "HEALINGmin" and "HEALINGSanitymin" set Amount0, "HEALINGmax" and
  // "HEALINGSanitymax" Amount2.
  bool ParseKey(const Json::Value& value, const char* key) override;

  void SetName(const char* name) { displayName = name ? name : ""; }
  const char* GetName() const { return displayName.c_str(); }

  // The item's reference in a unit record: its display name, or "None" alone for an
  // empty slot, then kind, the fixed word, UsageCount, Range, the three amounts, APCost
  // and Value (the sanity costs are not saved).
  static void SaveRef(const Equipment* item, GlimmerwickFramework::GWFile& file);
  // Reads a reference and makes the item again by its name, from the current battle's
  // templates or else from its file: the values, UsageCount among them, are those of its
  // definition, not the record's. `out` is null for an empty slot or a name no kind
  // has. False when the file ends inside the reference.
  static bool LoadRef(GlimmerwickFramework::GWFile& file, Equipment*& out);

  int32_t nameTextId = 0;
  uint32_t kind = 0;
  uint32_t fixedWord = 12;  // kept, copied and saved; nothing reads it
  uint8_t UsageCount = 0;
  uint8_t SanityCostMin = 0;  // the data files give both; 0 when one does not
  uint8_t SanityCostMax = 0;
  uint8_t Range = 0;
  uint8_t Amount0 = 255;
  uint8_t Amount1 = 255;
  uint8_t Amount2 = 255;
  uint8_t APCost = 0;
  uint32_t Value = 0;
  std::string displayName;
  const Equipment* prototype = nullptr;  // not owned; nothing sets it yet
};

}  // namespace Vulmoth
