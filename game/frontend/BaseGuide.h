// The page every game guide is built on: one entry at a time, its picture cut from the
// guide's atlas and its text, arrows to the previous and the next entry (veiled at either
// end), a button to the entry's next page for entries of several pages, and a back
// button (and Escape) to the guide menu. A guide gives its entry table, atlas and title;
// the guides keep taking input while they leave.
#pragma once
#include <cstdint>
#include <vector>

#include "game/frontend/MenuScreen.h"

namespace GlimmerwickGfx {
class GWFixedMaterial;
class GWTexture;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

// The texture corners (lower left, lower right, upper right, upper left, as the sprite
// shows them) of the atlas cell (column, row), counted from the top left, for cells of
// u x v in texture coordinates.
void GuideCellCorners(uint32_t column, uint32_t row, float u, float v, float corners[4][2]);

class BaseGuide : public MenuScreen {
 public:
  // The pick colours' green bytes.
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kLeftGreen = 10;
  static constexpr uint8_t kRightGreen = 20;
  static constexpr uint8_t kMoreTextGreen = 30;

  // A guide of a section name, with its title text and the file-name id of its atlas.
  BaseGuide(const std::string& sectionName, uint32_t titleTextId, uint32_t atlasFileId);

  // The common page, then the guide's title and atlas, and its first entry.
  void Load() override;
  // Escape and the back button lead to the guide menu; the arrows step through the
  // entries and the more-text button through the entry's pages.
  bool Update() override;

  // Shows a page (from 0) of the current entry, when the entry has that page.
  virtual void ShowPage(uint32_t page);
  // Makes an entry (from 0) the shown one: its picture, its first text and page 0.
  virtual void SelectEntry(uint32_t entry);

  // Carries out the press of a pick colour's green byte, as a click on it does; false
  // for a colour of no button.
  bool Press(uint8_t green);

  // The number of entries (the last one's index is one less).
  virtual uint32_t EntryCount() const { return 0; }
  // The text ids an entry can show (its texts of every page), for the data checks.
  virtual std::vector<uint32_t> EntryTextIds(uint32_t) const { return {}; }
  uint32_t TitleTextId() const { return titleTextId_; }
  uint32_t AtlasFileId() const { return atlasFileId_; }

  uint32_t currentEntry = 0;
  uint32_t currentPage = 0;
  GlimmerwickGfx::GWSprite2D* greyTemplate = nullptr;
  GlimmerwickGfx::GWTextPanel2D* backButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* leftButton = nullptr;
  GlimmerwickGfx::GWNode* leftGrey = nullptr;
  GlimmerwickGfx::GWTextPanel2D* rightButton = nullptr;
  GlimmerwickGfx::GWNode* rightGrey = nullptr;
  GlimmerwickGfx::GWTextPanel2D* moreTextButton = nullptr;
  GlimmerwickGfx::GWSprite2D* mainImage = nullptr;
  GlimmerwickGfx::GWTextPanel2D* mainTextBox = nullptr;
  GlimmerwickGfx::GWFixedMaterial* imageMaterial = nullptr;
  GlimmerwickGfx::GWTexture* atlas = nullptr;

 protected:
  // What a guide's table gives of an entry.
  struct Cell {
    uint32_t column;
    uint32_t row;
  };
  virtual Cell CellOf(uint32_t) const { return {0, 0}; }
  virtual int32_t PageCount(uint32_t) const { return 1; }
  // The text id of an entry's page 1 or 2; -1 for none.
  virtual uint32_t PageTextId(uint32_t, uint32_t) const { return 0xFFFFFFFFu; }
  // The entry's text as choosing the entry shows it, and as its page 0 shows it.
  virtual void ShowEntryText(uint32_t) {}
  virtual void ShowPageZero(uint32_t) {}
  // The cell height in atlas pixels (the cell width unless a guide says otherwise).
  virtual float CellHeight() const;

  // Shows a text of the database by reference, or a text made of some, as the panel's own.
  void ShowReference(uint32_t textId);
  void ShowComposed(const std::vector<uint32_t>& textIds, const char* separator);

 private:
  void LoadPage();

  uint32_t titleTextId_;
  uint32_t atlasFileId_;
};

}  // namespace Vulmoth
