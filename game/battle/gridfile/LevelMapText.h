// The readable form of a level grid: a map of one character a tile and a legend for the
// tiles that carry more than their terrain. The data generator turns these sources into
// grid files, and gwdata prints a grid file back in the same form, so that a source and
// the file made from it read alike.
//
//   # comment lines start with '#' (never inside the map)
//   cell 115
//   map
//   ..~~..##
//   .12.A.B.
//                               <- an empty line ends the map
//   A ~ marker "Mustard Gas"
//   B . name "German Soldier" count 2 interval 1 trigger 6 0 radius 8
//
// Terrain characters, each a plain tile of that kind: '.' 0 normal ground, '~' 1 mud,
// '#' 2 blocked, '+' 3 raised cover, '=' 4 trench, '-' 5 trench without cover, '*' 6
// raised cover, '^' 7 raised ground. A digit is a normal ground tile named "Player Slot N"
// ('0' for slot 10). Any other character is a legend entry: its terrain (a terrain
// character or a number) and its attributes, each written only when it is not zero or
// empty: "flags 0x.." (the file's flags word), "marker "..."" (repeated, in order),
// "name "..."", "count N", "interval N", "stays N", "trigger X Y radius R" (with
// "present N" when the trigger word is neither 0 nor 1) and "at X Y" (stored coordinates
// that differ from the tile's place). Texts escape '"', '\' and bytes outside printable
// ASCII as \" \\ \xHH. A header line "ignored a b c d e f" gives the header's six spare
// words when any is not zero.
//
// Printing names the legend's tiles in the order they first appear, row by row, with the
// letters A to Z, then a to z, then the other printable characters; tiles alike share a
// character.
#pragma once
#include <string>

#include "game/battle/gridfile/LevelGridFile.h"

namespace Vulmoth {

// Parses a map source; false with a message naming the line when it is not one.
bool ParseLevelMap(const std::string& text, LevelGridFileData& out, std::string& error);
// The map source of a grid; false (with why) when the grid has more different tiles than
// there are legend characters.
bool FormatLevelMap(const LevelGridFileData& grid, std::string& out, std::string& error);

}  // namespace Vulmoth
