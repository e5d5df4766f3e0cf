// The guide page: its buttons, the entry's picture cell and text, and the way back.
#include "game/frontend/BaseGuide.h"

#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/CloneTemplateNode.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "game/frontend/GameGuideSelection.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWTextDatabase;

namespace Vulmoth {

// Drives a guide page that shows one entry at a time, with a picture cut from a shared atlas. Load
// builds the common page first and then the atlas, because SelectEntry does nothing until the
// atlas exists. After that Update passes the green byte of a hit button to Press, which moves
// currentEntry or currentPage and redraws through SelectEntry or ShowPage. Those two ask the
// guide's virtual methods for the cell, the page count and the texts.
void GuideCellCorners(uint32_t column, uint32_t row, float u, float v, float corners[4][2]) {
  const float c = static_cast<float>(column), r = static_cast<float>(row);
  // Rows count down from the top while the second coordinate grows upwards, hence the subtraction
  // from 1. Column 1, row 0 with u 0.25 and v 0.5 runs from 0.25 to 0.5 across and from 0.5 up to
  // 1.0.
  const float values[4][2] = {
      {c * u, 1.0f - (r + 1.0f) * v},
      {(c + 1.0f) * u, 1.0f - (r + 1.0f) * v},
      {(c + 1.0f) * u, 1.0f - r * v},
      {c * u, 1.0f - r * v},
  };
  for (int i = 0; i < 4; ++i) {
    corners[i][0] = values[i][0];
    corners[i][1] = values[i][1];
  }
}

BaseGuide::BaseGuide(const std::string& sectionName, uint32_t titleTextId, uint32_t atlasFileId)
    : MenuScreen(sectionName), titleTextId_(titleTextId), atlasFileId_(atlasFileId) {}

float BaseGuide::CellHeight() const { return UIMetrics::guideCellWidth; }

void BaseGuide::LoadPage() {
  LoadAssets({288, 135, 154, 136, 134, 128, 129, 287});
  FindFadeNodes();
  greyTemplate = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "greyed_button"));
  ShowWithChildren(greyTemplate, false);
  backButton = dynamic_cast<GWTextPanel2D*>(Button("gameguideX_back_button", kBackGreen));
  leftButton = dynamic_cast<GWTextPanel2D*>(Button("gameguideX_left_button", kLeftGreen));
  rightButton = dynamic_cast<GWTextPanel2D*>(Button("gameguideX_right_button", kRightGreen));
  // The veils are cloned from the template with the arrows as arguments, so both lookups have to
  // come first.
  rightGrey = CloneTemplateNode(greyTemplate, rightButton, &loader);
  leftGrey = CloneTemplateNode(greyTemplate, leftButton, &loader);
  moreTextButton = dynamic_cast<GWTextPanel2D*>(Button("gameguideX_moretext_button", kMoreTextGreen));
  mainImage = dynamic_cast<GWSprite2D*>(loader.FindAsset(GW_TYPE_SPRITE_2D, "gameguideX_main_image"));
  // The picture keeps the way its own material draws; only the texture will differ.
  imageMaterial = OwnMaterial(mainImage, "UnitMat", loader);
  mainTextBox =
      dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "gameguideX_main_textbox"));
  PlayBackground();
  currentEntry = 0;
  SelectEntry(0);
  ShowWithChildren(rightGrey, false);
  // Entry 0 has nothing before it, so the left arrow starts out veiled.
  ShowWithChildren(leftGrey, true);
  SetActive(false);
}

void BaseGuide::Load() {
  LoadPage();
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "gameguideX_title_text")),
           titleTextId_);
  const std::string& file = GlimmerwickFramework::GWFileDatabase::GetString(
      atlasFileId_, GlimmerwickFramework::GWFileDatabase::GetInstance());
  atlas = dynamic_cast<GWTexture*>(loader.CreateAsset(file.c_str(), GW_TYPE_TEXTURE, false, nullptr));
  if (imageMaterial && atlas) imageMaterial->SetTexture(0, atlas);
  currentEntry = 0;
  currentPage = 0;
  // The selection in LoadPage runs before the atlas is created, when the base SelectEntry returns
  // at once; this call is the one that shows the first entry.
  SelectEntry(0);
  GWGameSection::Load();
}

void BaseGuide::ShowReference(uint32_t textId) { ShowText(mainTextBox, textId); }

void BaseGuide::ShowComposed(const std::vector<uint32_t>& textIds, const char* separator) {
  if (!mainTextBox) return;
  const GWTextDatabase* texts = GWTextDatabase::GetInstance();
  std::string text;
  for (size_t i = 0; i < textIds.size(); ++i) {
    // The separator goes only between texts: three ids give two separators, and an empty list
    // gives an empty text.
    if (i) text += separator;
    text += GWTextDatabase::GetString(textIds[i], texts);
  }
  mainTextBox->SetText(text.c_str());
}

void BaseGuide::SelectEntry(uint32_t entry) {
  // Without an atlas the text is left unchanged too, not just the picture.
  if (!atlas || entry >= EntryCount()) return;
  // An atlas that did not load has no size to cut cells from: the picture keeps its
  // corners.
  if (mainImage && atlas->inverseWidth > 0.0f && atlas->inverseHeight > 0.0f) {
    const Cell cell = CellOf(entry);
    // The inverse sizes turn atlas pixels into texture coordinates: a cell 128 wide with an
    // inverse width of 1/512 gives u = 0.25.
    GuideCellCorners(cell.column, cell.row, UIMetrics::guideCellWidth * atlas->inverseWidth,
                     CellHeight() * atlas->inverseHeight, mainImage->uv);
  }
  ShowEntryText(entry);
  ShowWithChildren(moreTextButton, PageCount(entry) != 1);
  // Only the page is reset here. currentEntry is left to the callers, which must set it because
  // ShowPage and the more-text button read it.
  currentPage = 0;
}

void BaseGuide::ShowPage(uint32_t page) {
  // The count is compared as signed, so a count of 0 or below has no page at all; a count of 3
  // lets pages 0 to 2 through.
  if (currentEntry >= EntryCount() || PageCount(currentEntry) <= static_cast<int32_t>(page)) return;
  if (page == 0) {
    ShowPageZero(currentEntry);
    return;
  }
  // PageTextId gives texts for pages 1 and 2 only, so a higher page leaves the shown text as it
  // is.
  if (page > 2) return;
  const uint32_t id = PageTextId(currentEntry, page);
  if (id != 0xFFFFFFFFu) ShowReference(id);
}

bool BaseGuide::Press(uint8_t green) {
  VulmothApp* app = App();
  // With no entries this stays 0 instead of wrapping round to the largest unsigned value, which
  // would let the right arrow step on.
  const uint32_t last = EntryCount() ? EntryCount() - 1 : 0;
  switch (green) {
    case kBackGreen:
      if (app) app->PlaySound(3);
      Leave(new GameGuideSelection(), true);
      return true;
    case kRightGreen:
      if (app) app->PlaySound(2);
      // With three entries, last is 2: a press at entry 1 lifts the left veil, shows entry 2 and
      // veils the right arrow. A further press only plays the sound and veils the arrow again.
      if (currentEntry < last) {
        ShowWithChildren(leftGrey, false);
        // Incremented before the call, so currentEntry already holds the new entry while
        // SelectEntry runs.
        SelectEntry(++currentEntry);
      }
      if (currentEntry == last) ShowWithChildren(rightGrey, true);
      return true;
    case kLeftGreen:
      if (app) app->PlaySound(2);
      if (currentEntry > 0) {
        ShowWithChildren(rightGrey, false);
        SelectEntry(--currentEntry);
      }
      if (currentEntry == 0) ShowWithChildren(leftGrey, true);
      return true;
    case kMoreTextGreen:
      if (app) app->PlaySound(3);
      // Steps to the next page and wraps after the last: with three pages, 0, 1, 2 and back to 0.
      // An entry of one page stays on 0.
      currentPage = static_cast<int32_t>(currentPage) + 1 < PageCount(currentEntry) ? currentPage + 1 : 0;
      ShowPage(currentPage);
      return true;
    default:
      return false;
  }
}

bool BaseGuide::Update() {
  // A child section that handles the frame keeps its input from the guide's own buttons.
  if (childSection && childSection->Update()) return true;
  bool escape = false;
  if (TakeKey(escape)) {
    // Escape leaves without a sound; any other key is only dropped.
    if (escape) Leave(new GameGuideSelection(), true);
    return true;
  }
  GWSprite2D* chosen = PickButton({backButton, rightButton, leftButton, moreTextButton});
  // Press runs only when a button was hit, and its result tells the caller whether the frame was
  // handled.
  const bool pressed = chosen && Press(chosen->pickColour[1]);
  // Cleared after the pick has been made, and whether or not it hit a button.
  ClearInput();
  return pressed;
}

}  // namespace Vulmoth
