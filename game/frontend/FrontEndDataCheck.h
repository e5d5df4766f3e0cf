// Whether the data holds what the difficulty screen, the game intro, the game complete
// screen, the loading screen and the six guides need: every asset file they load, with
// the nodes they look up in it; every text they show, in each language; the loading
// screen's pictures and the guides' atlases; and their tracks and sounds. Used by the
// data checks; the data must be mounted.
#pragma once
#include <string>
#include <vector>

namespace Vulmoth {

struct DataProblem {
  std::string file;
  std::string reason;
};

// Adds one problem per thing missing; true when nothing is. A table or file that cannot
// be read at all is left to the checks of its kind.
bool CheckFrontEndScreens(std::vector<DataProblem>& problems);

}  // namespace Vulmoth
