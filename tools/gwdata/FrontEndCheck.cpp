// The front end's part of "gwdata check": the difficulty screen, the game intro, the game
// complete screen, the loading screen and the guides find every asset node, text,
// picture and sound they need.
#include "game/frontend/FrontEndDataCheck.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {

void CheckFrontEnd(const Options&, std::vector<CheckProblem>& problems) {
  std::vector<Vulmoth::DataProblem> found;
  Vulmoth::CheckFrontEndScreens(found);
  for (const Vulmoth::DataProblem& p : found) problems.push_back({p.file, p.reason});
}

}  // namespace

GWDATA_CHECK("front end", CheckFrontEnd);

}  // namespace GWData
