// A piece of armour: a head or body piece a unit wears, whose numbers come from the JSON
// file of its kind, and its reference inside unit records.
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWFile.h"
#include "game/units/ItemKind.h"
#include "game/units/JsonStats.h"

namespace Vulmoth {

class Armour : public JsonStats {
 public:
  static constexpr int kKindCount = 12;
  // The armour kinds, armour ids 1 to 12 in order.
  static const ItemKind kKinds[kKindCount];
  // Bytes that follow the name of a saved piece.
  static constexpr uint32_t kRefBytes = 11;

  Armour() = default;
  Armour(const Armour&) = default;
  Armour& operator=(const Armour&) = default;
  ~Armour() override = default;

  // Keys, without regard to letter case: "AV", "APcost", "Name" (a text key), "Value",
  // "BodyHead" (the flag is set by 0 and cleared by any other number).
  bool ParseKey(const Json::Value& value, const char* key) override;

  void SetName(const char* name) { displayName = name ? name : ""; }
  const char* GetName() const { return displayName.c_str(); }

  // The piece's reference in a unit record: its display name, or "None" alone for an
  // empty slot, then id, AV, APcost, the flag and Value.
  static void SaveRef(const Armour* armour, GlimmerwickFramework::GWFile& file);
  // Reads a reference and makes the piece again by its name, from the current battle's
  // templates or else from its file: the values are those of its definition, not the
  // record's. `out` is null for an empty slot or a name no kind has. False when the file
  // ends inside the reference.
  static bool LoadRef(GlimmerwickFramework::GWFile& file, Armour*& out);

  int32_t nameTextId = 0;
  uint32_t armourId = 0;
  uint8_t AV = 0;
  uint8_t APcost = 0;  // the data files give it; 0 when one does not
  uint8_t bodyHead = 0;
  uint32_t Value = 0;
  std::string displayName;
};

}  // namespace Vulmoth
