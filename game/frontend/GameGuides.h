// The six game guides: the field manual, the unit, weapon, armour and equipment guides
// and the grimoire. Five show tables built into the game; the unit guide shows the unit
// types the player has met, in a fixed order, and a placeholder for each one not met.
#pragma once
#include <cstdint>
#include <vector>

#include "game/frontend/BaseGuide.h"

namespace Vulmoth {

struct EncounteredTypes;

// A row of a built-in guide table.
struct GuideEntry {
  uint8_t column;
  uint8_t row;
  uint8_t unused;
  int8_t pageCount;
  uint32_t titleTextId;
  uint32_t descriptionTextId;  // -1: none
  uint32_t page1TextId;        // -1: none
  uint32_t page2TextId;        // read only for more than two pages
};

// A row of the unit guide.
struct UnitGuideEntry {
  uint8_t column;
  uint8_t row;
  uint8_t unused;
  int8_t pageCount;
  int16_t textId;
  int16_t page1TextId;
  int16_t page2TextId;
};

// How a table-driven guide makes an entry's text.
enum class GuideTextForm {
  // Title and description as one text; page 0 with a space between them.
  TitleAndDescription,
  // As TitleAndDescription, but page 0 shows the title alone.
  TitleThenTitleAlone,
  // The title, and the description after it when there is one.
  TitleAndOptionalDescription,
};

class TableGuide : public BaseGuide {
 public:
  TableGuide(const std::string& sectionName, uint32_t titleTextId, uint32_t atlasFileId,
             const GuideEntry* table, uint32_t count, GuideTextForm form);
  uint32_t EntryCount() const override { return count_; }
  std::vector<uint32_t> EntryTextIds(uint32_t entry) const override;
  const GuideEntry& Entry(uint32_t i) const { return table_[i < count_ ? i : 0]; }

 protected:
  Cell CellOf(uint32_t entry) const override;
  int32_t PageCount(uint32_t entry) const override;
  uint32_t PageTextId(uint32_t entry, uint32_t page) const override;
  void ShowEntryText(uint32_t entry) override;
  void ShowPageZero(uint32_t entry) override;

 private:
  const GuideEntry* table_;
  uint32_t count_;
  GuideTextForm form_;
};

class FieldManual : public TableGuide {
 public:
  FieldManual();
};
class WeaponGuide : public TableGuide {
 public:
  WeaponGuide();
};
class ArmourGuide : public TableGuide {
 public:
  ArmourGuide();
};
class EquipmentGuide : public TableGuide {
 public:
  EquipmentGuide();
};
class MagicGuide : public TableGuide {
 public:
  MagicGuide();
};

class UnitGuide : public BaseGuide {
 public:
  static constexpr uint32_t kEntryCount = 15;

  // Builds the rows from the unit types the application has met.
  UnitGuide();
  // The rows for a set of met types: the met ones first in the guide's order, then
  // placeholders.
  static std::vector<UnitGuideEntry> BuildEntries(const EncounteredTypes& met);

  uint32_t EntryCount() const override { return static_cast<uint32_t>(entries.size()); }
  std::vector<uint32_t> EntryTextIds(uint32_t entry) const override;

  std::vector<UnitGuideEntry> entries;

 protected:
  Cell CellOf(uint32_t entry) const override;
  int32_t PageCount(uint32_t entry) const override;
  uint32_t PageTextId(uint32_t entry, uint32_t page) const override;
  void ShowEntryText(uint32_t entry) override;
  void ShowPageZero(uint32_t entry) override;
  // The unit pictures' cells are as tall as the metrics say.
  float CellHeight() const override;
};

}  // namespace Vulmoth
