// Whether a loaded scene holds what the effects need: for every effect played under a
// dummy, the dummy, a particle system of each entry's name below it, and the material each
// entry's plug-in draws with. Used by the data checks.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickGfx {
class AssetLoaderClass;
}

namespace PSys {

// Adds one line per thing missing from the loader's objects; true when nothing is.
bool CheckEffectScene(GlimmerwickGfx::AssetLoaderClass& loader, std::vector<std::string>& problems);

}  // namespace PSys
