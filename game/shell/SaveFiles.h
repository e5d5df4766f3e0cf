// Writing a file of the save folder so that an interrupted write never costs the last
// good copy: the bytes go to a temporary file that is flushed and then renamed over
// the old one.
#pragma once
#include <functional>
#include <string>

#include "engine/framework/GWFile.h"

namespace Vulmoth {

// Writes `name` in the "SaveGames" mount through `write`; true when every write, the
// flush and the rename succeeded. On failure the previous file is left as it was.
bool WriteSaveFile(const std::string& name, const std::function<void(GlimmerwickFramework::GWFile&)>& write);

}  // namespace Vulmoth
