// The icons of the squad screens and the mission results, drawn into Textures.pkg:
//   SQ_Icons.png  256 x 64 RGBA  four 64 x 64 cells, pale on clear: a tick, a cross, a
//                                question mark in a ring, an arrow pointing left
#include <map>
#include <string>

#include "tools/datagen/DataGen.h"
#include "tools/datagen/Picture.h"

namespace DataGen {

namespace {

std::string SquadIcons() {
  Image image = PaleIconSheet(256, 64);
  Painter p(image);
  const Colour pale = kIconPale;
  // The tick.
  p.Line(14, 34, 28, 48, 8, pale);
  p.Line(28, 48, 52, 16, 8, pale);
  // The cross.
  p.Line(80, 16, 112, 48, 8, pale);
  p.Line(112, 16, 80, 48, 8, pale);
  // The question mark: a hook over a stem and a dot, in a ring.
  p.Ring(160, 32, 25, 29, 0.0f, 6.2832f, pale);
  p.Ring(160, 25, 7, 12, 3.1416f, 6.9115f, pale);
  p.Line(162, 34, 160, 40, 5, pale);
  p.Disc(160, 48, 3.5f, pale);
  // The arrow.
  p.Line(204, 32, 244, 32, 8, pale);
  p.Polygon({196, 32, 218, 14, 218, 50}, pale);
  return EncodePng(image);
}

void WriteSquadPictures(Context& ctx) {
  std::map<std::string, std::string>& package = ctx.packageEntries["Textures"];
  package["SQ_Icons.png"] = SquadIcons();
  if (package["SQ_Icons.png"].empty()) ctx.Fail("Textures.pkg: SQ_Icons.png could not be encoded");
}

}  // namespace

DATAGEN_STEP(16, "squad screen pictures", WriteSquadPictures);

}  // namespace DataGen
