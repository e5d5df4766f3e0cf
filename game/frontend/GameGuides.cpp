// The guides' tables, the way each makes an entry's text, and the unit guide's rows.
#include "game/frontend/GameGuides.h"

#include "game/shell/VulmothApp.h"

namespace Vulmoth {

namespace {

// Supplies the entries and texts of the six guides. Five of them are constant tables read through
// TableGuide, which differ in their rows and in the text form they pass; UnitGuide builds its list
// from the unit types met so far. Both kinds answer by entry index with a cell, a page count and
// text ids, and show text through ShowReference or ShowComposed. kNone stands for an absent text
// in those answers, so it has to be tested before an id is used.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Rows of one page with no page-1 text; the page-2 id is 0 or -1 as the tables have it.
constexpr GuideEntry Row(uint8_t column, uint8_t row, uint32_t title, uint32_t description,
                         uint32_t page2 = 0) {
  // A page-2 id of 0 is harmless in these rows, because TableGuide::PageTextId reads that field
  // only when an entry has more than two pages.
  return {column, row, 0, 1, title, description, kNone, page2};
}

const GuideEntry kWeaponEntries[] = {
    Row(0, 0, 0x20027, 0xB), Row(1, 0, 0x2000A, 0x4), Row(2, 0, 0x2002F, 0xF, kNone), Row(3, 0, 0x20008, 0x3),
    Row(0, 1, 0x20004, 0x2), Row(1, 1, 0x20012, 0x5), Row(2, 1, 0x2001A, 0x8),        Row(3, 1, 0x20018, 0x7),
    Row(0, 2, 0x20021, 0xA), Row(1, 2, 0x2002D, 0xE), Row(2, 2, 0x20002, 0x1),        Row(3, 2, 0x2001C, 0x9),
    Row(0, 3, 0x20014, 0x6), Row(1, 3, 0x20029, 0xC), Row(2, 3, 0x2002A, 0xD),
};

const GuideEntry kArmourEntries[] = {
    Row(0, 0, 0x200D0, 0x53),        Row(1, 0, 0x200CA, 0x50), Row(2, 0, 0x200C8, 0x4F),
    Row(3, 0, 0x200D5, 0x55, kNone), Row(0, 1, 0x200CE, 0x52), Row(1, 1, 0x200D2, 0x54),
    Row(2, 1, 0x200CC, 0x51),        Row(3, 1, 0x200D7, 0x56),
};

// An entry's index is its place in the table, not its cell: entry 0 here sits at column 0, row 1,
// and entry 2 at column 0, row 0.
const GuideEntry kEquipmentEntries[] = {
    Row(0, 1, 0x200B2, 0x40), Row(1, 1, 0x200B8, 0x43), Row(0, 0, 0x200BE, 0x46), Row(1, 0, 0x200C0, 0x47),
    Row(2, 0, 0x200C2, 0x48), Row(3, 0, 0x200BC, 0x45), Row(2, 1, 0x200B6, 0x42), Row(3, 1, 0x200B4, 0x41),
};

const GuideEntry kMagicEntries[] = {
    Row(0, 0, 0x2006A, 0x28), Row(2, 0, 0x20066, 0x27, kNone), Row(3, 0, 0x20064, 0x26),
    Row(0, 1, 0x20060, 0x25), Row(1, 1, 0x20062, 0x24),        Row(1, 0, 0x200BA, 0x44),
};

// No row here has a description, so this table needs the text form that allows for a missing one.
const GuideEntry kFieldManualEntries[] = {
    Row(1, 0, 0x40000, kNone), Row(3, 0, 0x3A, kNone), Row(1, 1, 0x40001, kNone),
    Row(0, 1, 0x3B, kNone),    Row(0, 0, 0x38, kNone), Row(2, 0, 0x39, kNone),
};

template <size_t N>
constexpr uint32_t CountOf(const GuideEntry (&)[N]) {
  // The count comes from the array's type, so a row added to a table is counted without further
  // change; a plain pointer would not compile here.
  return static_cast<uint32_t>(N);
}

// The unit guide's rows in its fixed order: the unit types whose meeting shows each.
struct UnitRow {
  // Both ends of the range are included: 14 to 18 lets any of five types show the same row.
  uint8_t firstType;
  uint8_t lastType;
  UnitGuideEntry entry;
};
constexpr UnitGuideEntry UnitEntry(uint8_t column, uint8_t row, int16_t textId, int16_t page2 = 0) {
  // Ids are signed here, and a negative one means no text; the methods of UnitGuide turn it into
  // kNone or leave it out.
  return {column, row, 0, 1, textId, -1, page2};
}
const UnitRow kUnitRows[UnitGuide::kEntryCount] = {
    {1, 1, UnitEntry(0, 0, 0x21)},     {13, 13, UnitEntry(1, 0, 0x14)}, {4, 4, UnitEntry(2, 0, 0x15)},
    {2, 2, UnitEntry(3, 0, 0x20, -1)}, {3, 3, UnitEntry(0, 1, 0x1B)},   {14, 18, UnitEntry(1, 1, 0x19)},
    {20, 24, UnitEntry(2, 1, 0x1E)},   {26, 29, UnitEntry(3, 1, 0x11)}, {25, 25, UnitEntry(0, 2, 0x1C)},
    {36, 36, UnitEntry(1, 2, 0x1A)},   {37, 37, UnitEntry(2, 3, 0x12)}, {39, 39, UnitEntry(2, 2, 0x1D)},
    {31, 33, UnitEntry(3, 2, 0x17)},   {35, 35, UnitEntry(0, 3, 0x1F)}, {34, 34, UnitEntry(1, 3, 0x13)},
};
// Fills each place whose unit has not been met. Its cell, column 3, row 3, is used by none of the
// rows above.
constexpr UnitGuideEntry kUnmetEntry = UnitEntry(3, 3, 0x16);

}  // namespace

// Only the pointer to the table is kept, so the table must outlive the guide; the ones in this
// file are static.
TableGuide::TableGuide(const std::string& sectionName, uint32_t titleTextId, uint32_t atlasFileId,
                       const GuideEntry* table, uint32_t count, GuideTextForm form)
    : BaseGuide(sectionName, titleTextId, atlasFileId), table_(table), count_(count), form_(form) {}

BaseGuide::Cell TableGuide::CellOf(uint32_t entry) const { return {Entry(entry).column, Entry(entry).row}; }

int32_t TableGuide::PageCount(uint32_t entry) const { return Entry(entry).pageCount; }

// Page 0 has no id of its own here and gives kNone. Without the page count test, a one-page row
// with a page-2 id of 0 would report text 0 as its page 2.
uint32_t TableGuide::PageTextId(uint32_t entry, uint32_t page) const {
  if (page == 1) return Entry(entry).page1TextId;
  return page == 2 && Entry(entry).pageCount > 2 ? Entry(entry).page2TextId : kNone;
}

// The title comes first and is not tested; absent texts are skipped. Weapon entry 0 gives 0x20027
// and 0xB, field manual entry 0 only 0x40000.
std::vector<uint32_t> TableGuide::EntryTextIds(uint32_t entry) const {
  const GuideEntry& e = Entry(entry);
  std::vector<uint32_t> ids{e.titleTextId};
  for (uint32_t id : {e.descriptionTextId, PageTextId(entry, 1), PageTextId(entry, 2)})
    if (id != kNone) ids.push_back(id);
  return ids;
}

// Only the optional form tests for a missing description. Under the other forms both ids are
// passed on as they are, so each row of their tables must have a description.
void TableGuide::ShowEntryText(uint32_t entry) {
  const GuideEntry& e = Entry(entry);
  if (form_ == GuideTextForm::TitleAndOptionalDescription && e.descriptionTextId == kNone)
    ShowComposed({e.titleTextId}, "");
  else
    ShowComposed({e.titleTextId, e.descriptionTextId}, "");
}

// Differs from ShowEntryText chiefly for TitleThenTitleAlone, where page zero shows the title by
// itself and the description appears only in the entry text.
void TableGuide::ShowPageZero(uint32_t entry) {
  const GuideEntry& e = Entry(entry);
  if (form_ == GuideTextForm::TitleThenTitleAlone)
    ShowReference(e.titleTextId);
  else if (form_ == GuideTextForm::TitleAndOptionalDescription && e.descriptionTextId == kNone)
    ShowComposed({e.titleTextId}, "");
  else
    ShowComposed({e.titleTextId, e.descriptionTextId}, " ");
}

FieldManual::FieldManual()
    : TableGuide("FE_FIELD_MANUAL", 0x3F, 143, kFieldManualEntries, CountOf(kFieldManualEntries),
                 GuideTextForm::TitleAndOptionalDescription) {}

WeaponGuide::WeaponGuide()
    : TableGuide("FE_WEAPON_GUIDE", 0x20057, 167, kWeaponEntries, CountOf(kWeaponEntries),
                 GuideTextForm::TitleAndDescription) {}

ArmourGuide::ArmourGuide()
    : TableGuide("FE_ARMOUR_GUIDE", 0x2005A, 133, kArmourEntries, CountOf(kArmourEntries),
                 GuideTextForm::TitleAndDescription) {}

EquipmentGuide::EquipmentGuide()
    : TableGuide("FE_EQUIPMENT_GUIDE", 0x20059, 142, kEquipmentEntries, CountOf(kEquipmentEntries),
                 GuideTextForm::TitleThenTitleAlone) {}

MagicGuide::MagicGuide()
    : TableGuide("FE_MAGIC_GUIDE", 0x22, 159, kMagicEntries, CountOf(kMagicEntries),
                 GuideTextForm::TitleAndDescription) {}

// Starts with every place unmet, then packs the met rows at the front in table order. With only
// types 1 and 15 met, place 0 gets text 0x21, place 1 gets 0x19 from the 14 to 18 row, and the
// rest stay unmet. An index therefore does not identify a unit type. Each table row writes at most
// once, so next cannot run past the end.
std::vector<UnitGuideEntry> UnitGuide::BuildEntries(const EncounteredTypes& met) {
  std::vector<UnitGuideEntry> rows(kEntryCount, kUnmetEntry);
  size_t next = 0;
  for (const UnitRow& r : kUnitRows) {
    bool seen = false;
    // The second test keeps the index inside the met array even if a row's range reaches beyond
    // it.
    for (uint32_t type = r.firstType; type <= r.lastType && type < EncounteredTypes::kCount; ++type)
      seen = seen || met.met[type] != 0;
    if (seen) rows[next++] = r.entry;
  }
  return rows;
}

// The list is made once, at construction, so types met afterwards need a new guide to show.
// Without an app, a default record of met types is used.
UnitGuide::UnitGuide() : BaseGuide("FE_UNIT_GUIDE", 0x18, 165) {
  const VulmothApp* app = App();
  entries = BuildEntries(app ? app->encounteredTypes : EncounteredTypes{});
}

// An index past the list falls back to the top left cell instead of reading out of bounds.
BaseGuide::Cell UnitGuide::CellOf(uint32_t entry) const {
  return entry < entries.size() ? Cell{entries[entry].column, entries[entry].row} : Cell{0, 0};
}

int32_t UnitGuide::PageCount(uint32_t entry) const {
  return entry < entries.size() ? entries[entry].pageCount : 1;
}

// The range test comes before the list is indexed. The row for type 2 has -1 as its page-2 id,
// which comes back as kNone.
uint32_t UnitGuide::PageTextId(uint32_t entry, uint32_t page) const {
  if (entry >= entries.size() || page == 0 || page > 2) return kNone;
  const int16_t id = page == 1 ? entries[entry].page1TextId : entries[entry].page2TextId;
  return id < 0 ? kNone : static_cast<uint32_t>(id);
}

// The entry's own text comes before its pages; an index past the list gives an empty result.
std::vector<uint32_t> UnitGuide::EntryTextIds(uint32_t entry) const {
  std::vector<uint32_t> ids;
  if (entry < entries.size() && entries[entry].textId >= 0)
    ids.push_back(static_cast<uint32_t>(entries[entry].textId));
  for (uint32_t page : {1u, 2u})
    if (PageTextId(entry, page) != kNone) ids.push_back(PageTextId(entry, page));
  return ids;
}

// Nothing is shown for an index past the list or a negative id.
void UnitGuide::ShowEntryText(uint32_t entry) {
  if (entry < entries.size() && entries[entry].textId >= 0)
    ShowReference(static_cast<uint32_t>(entries[entry].textId));
}

// A unit row has a single text id for the entry, so page zero shows the same text.
void UnitGuide::ShowPageZero(uint32_t entry) { ShowEntryText(entry); }

float UnitGuide::CellHeight() const { return UIMetrics::guideCellHeight; }

}  // namespace Vulmoth
