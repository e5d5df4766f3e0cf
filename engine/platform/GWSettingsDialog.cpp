// The settings dialog drawn with SDL's 2D renderer and SDL_ttf (DejaVu Sans). Two list
// boxes and an OK button on the dialog's grey-green background.
#include "engine/platform/GWSettingsDialog.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace GlimmerwickPlatform {
namespace {
// Runs a small modal window with its own event loop until OK, Enter or closing ends it. Each pass
// redraws everything and then blocks for one event, which the lists turn into a new selection or
// scroll position. The list boxes point at the caller's strings and at the fields of its choice,
// so a click changes the choice at once. After a false return it may therefore hold new
// selections, and the caller must go by the result.
constexpr int kWidth = 240, kHeight = 490;
constexpr int kRow = 22;
constexpr int kModeRows = 6;
const SDL_Color kBackground{207, 215, 214, 255};
const SDL_Color kInk{20, 24, 28, 255};
const SDL_Color kField{255, 255, 255, 255};
const SDL_Color kSelection{51, 102, 153, 255};
const SDL_Color kDisabled{150, 156, 158, 255};

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

// Owns nothing: items and selected point at data that must outlive the box. Only the scroll
// position is its own.
struct ListBox {
  SDL_Rect box;
  const std::vector<std::string>* items;
  int* selected;
  int first = 0;  // first visible row
  int rows;
};

class Dialog {
 public:
  // False means there is no window to show. A missing font is no failure: Text then draws nothing,
  // and the boxes and the button still work.
  bool Open(const std::string& caption) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    if (TTF_WasInit() || TTF_Init() == 0) {
      ttf_ = true;
      // The first path that opens wins; if none does, the font stays null.
      for (const char* p : kFontPaths) {
        if ((font_ = TTF_OpenFont(p, 13)) != nullptr) break;
      }
      for (const char* p : kFontPaths) {
        if ((titleFont_ = TTF_OpenFont(p, 22)) != nullptr) break;
      }
    }
    return true;
  }

  // Also cleans up after an Open that stopped halfway, hence the null checks. Fonts must close
  // before SDL_ttf quits, and the renderer goes before its window.
  ~Dialog() {
    if (font_) TTF_CloseFont(font_);
    if (titleFont_) TTF_CloseFont(titleFont_);
    if (ttf_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  void Fill(const SDL_Rect& r, SDL_Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
  }
  void Frame(const SDL_Rect& r, SDL_Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawRect(renderer_, &r);
  }
  void Text(TTF_Font* font, const std::string& s, int x, int y, SDL_Color c, bool centre = false) {
    if (!font || s.empty()) return;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), c);
    if (!surf) return;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    // When centred, x is the middle of the text: at x 120 a text 100 wide starts at 70.
    SDL_Rect dst{centre ? x - surf->w / 2 : x, y, surf->w, surf->h};
    if (tex) SDL_RenderCopy(renderer_, tex, nullptr, &dst);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(surf);
  }

  void DrawList(const ListBox& l) {
    Fill(l.box, kField);
    Frame(l.box, kInk);
    for (int row = 0; row < l.rows; ++row) {
      const int i = l.first + row;
      // A list shorter than its box leaves the remaining rows blank.
      if (i >= static_cast<int>(l.items->size())) break;
      // The row is inset by one pixel on each side so that the selection does not paint over the
      // frame.
      SDL_Rect r{l.box.x + 1, l.box.y + 1 + row * kRow, l.box.w - 2, kRow};
      const bool sel = i == *l.selected;
      if (sel) Fill(r, kSelection);
      Text(font_, (*l.items)[static_cast<size_t>(i)], r.x + 6, r.y + 3, sel ? kField : kInk);
    }
  }

  void Draw(ListBox& languages, ListBox& modes, const SDL_Rect& ok, bool okEnabled) {
    Fill(SDL_Rect{0, 0, kWidth, kHeight}, kBackground);
    SDL_Rect title{14, 12, kWidth - 28, 120};
    Fill(title, SDL_Color{60, 66, 58, 255});
    Frame(title, kInk);
    Text(titleFont_, "The Marrowfen", kWidth / 2, 52, SDL_Color{226, 214, 178, 255}, true);
    Text(font_, "Language", 16, languages.box.y - 20, kInk);
    DrawList(languages);
    Text(font_, "Display mode", 16, modes.box.y - 20, kInk);
    DrawList(modes);
    Fill(ok, okEnabled ? SDL_Color{236, 238, 236, 255} : kBackground);
    Frame(ok, okEnabled ? kInk : kDisabled);
    Text(font_, "OK", ok.x + ok.w / 2, ok.y + 5, okEnabled ? kInk : kDisabled, true);
    SDL_RenderPresent(renderer_);
  }

  TTF_Font* font_ = nullptr;
  TTF_Font* titleFont_ = nullptr;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ttf_ = false;
};

// The right and bottom edges are outside, so rectangles that touch never share a pixel.
bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Clicks select a row; the wheel scrolls a list longer than its box.
bool ListEvent(ListBox& l, const SDL_Event& e, int mouseX, int mouseY) {
  if (!Inside(l.box, mouseX, mouseY)) return false;
  const int count = static_cast<int>(l.items->size());
  if (e.type == SDL_MOUSEWHEEL) {
    // Turning the wheel away from the user gives a positive y and moves towards the start. With 10
    // items and 6 rows, first stays within 0 to 4; a list that fits stays at 0.
    l.first = std::clamp(l.first - e.wheel.y, 0, std::max(0, count - l.rows));
    return false;
  }
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    // The one pixel taken off is the frame. In a box at y 164, a click at y 200 gives 35 / 22 = 1,
    // the second visible row.
    const int i = l.first + (mouseY - l.box.y - 1) / kRow;
    // Clicks on blank rows below the last item fail the count test and change nothing.
    if (i >= 0 && i < count && i != *l.selected) {
      *l.selected = i;
      return true;
    }
  }
  return false;
}
}  // namespace

bool GWShowSettingsDialog(const std::string& caption, const std::vector<std::string>& languages,
                          const std::vector<std::string>& modes, GWSettingsChoice& choice) {
  // Being local, the dialog closes its window on every return below.
  Dialog dialog;
  if (!dialog.Open(caption)) return false;
  ListBox langBox{SDL_Rect{14, 164, kWidth - 28, 5 * kRow + 2}, &languages, &choice.language, 0, 5};
  ListBox modeBox{SDL_Rect{14, 308, kWidth - 28, kModeRows * kRow + 2}, &modes, &choice.mode, 0, kModeRows};
  const int modeCount = static_cast<int>(modes.size());
  // Scrolls so that the initial mode is visible. With 10 modes and mode 8 selected, first is 3 and
  // rows 3 to 8 show, the selection at the bottom. A mode of -1 clamps to 0.
  modeBox.first = std::clamp(choice.mode - kModeRows + 1, 0, std::max(0, modeCount - kModeRows));
  const SDL_Rect ok{kWidth / 2 - 45, kHeight - 38, 90, 26};
  // The wheel case reads no position from its event, so the last one seen decides which list
  // scrolls.
  int mouseX = 0, mouseY = 0;
  for (;;) {
    // Worked out again on each pass, so picking a mode enables OK at the next redraw. With mode -1
    // it stays disabled even when the list has rows.
    const bool okEnabled = choice.mode >= 0 && choice.mode < modeCount;
    dialog.Draw(langBox, modeBox, ok, okEnabled);
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) return false;
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        break;
      case SDL_MOUSEMOTION:
        mouseX = e.motion.x;
        mouseY = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
        mouseX = e.button.x;
        mouseY = e.button.y;
        if (okEnabled && e.button.button == SDL_BUTTON_LEFT && Inside(ok, mouseX, mouseY)) return true;
        ListEvent(langBox, e, mouseX, mouseY);
        ListEvent(modeBox, e, mouseX, mouseY);
        break;
      case SDL_MOUSEWHEEL:
        ListEvent(langBox, e, mouseX, mouseY);
        ListEvent(modeBox, e, mouseX, mouseY);
        break;
      case SDL_KEYDOWN:
        if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && okEnabled) return true;
        break;
      default: break;
    }
  }
}

}  // namespace GlimmerwickPlatform
