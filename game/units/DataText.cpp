// Filling in the texts of the text tables.
#include "game/units/DataText.h"

#include "engine/framework/GWTextDatabase.h"

namespace Vulmoth {

// Copies the format byte by byte and splices argument texts in as it goes, so a percent sign
// inside an argument is never read as a specifier: "%s: %d%%" with "Bob" and 5 gives "Bob: 5%".
std::string FormatDataText(const std::string& format, std::initializer_list<DataTextArg> args, size_t limit) {
  std::string out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size() && out.size() < limit; ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const char spec = format[i + 1];
    if (spec == '%') {
      out += '%';
      ++i;
    } else if ((spec == 's' || spec == 'd') && next != args.end()) {
      out += next->text;
      ++next;
      ++i;
    } else {
      // Only the percent sign goes out here; the next pass copies the character after it as plain
      // text, so "%5d" stays whole and uses up no argument.
      out += c;
    }
  }
  if (out.size() > limit) {
    // Never end inside a UTF-8 character.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

std::string FormatTextId(uint32_t id, std::initializer_list<DataTextArg> args) {
  using GlimmerwickFramework::GWTextDatabase;
  return FormatDataText(GWTextDatabase::GetString(id, GWTextDatabase::GetInstance()), args);
}

}  // namespace Vulmoth
