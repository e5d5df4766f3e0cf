// Pieces the screens outside battle share beyond their frame: showing a node with what it
// carries, the loading text table in place of the front-end one, a track of their own,
// and a material of a node's own.
#pragma once
#include <cstdint>

namespace GlimmerwickFramework {
struct GWSound;
}
namespace GlimmerwickGfx {
class AssetLoaderClass;
class GWFixedMaterial;
class GWNode;
class GWSprite2D;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

// Clears or sets the hidden flag of the node and of every node below it (an icon under a
// button), not of the nodes beside it; nothing for none.
void ShowWithChildren(GlimmerwickGfx::GWNode* node, bool shown);

// Empties the front-end text table and loads the loading one.
void UseLoadingTexts();
// Empties the loading text table.
void ForgetLoadingTexts();

// The streamed track of a file-name id, playing looped; a record without sound when the
// file cannot be read.
GlimmerwickFramework::GWSound* PlayTrack(uint32_t fileId);

// The newest resume file of a campaign in the "SaveGames" mount: its last turn, else its
// last objective, else its level start; null when it has none.
const char* NewestResumeFile(uint32_t campaign);

// A fixed material of the given name made through the loader as a copy of the node's (so
// that it draws the same way), which the node takes in place of its own; none without a
// node.
GlimmerwickGfx::GWFixedMaterial* OwnMaterial(GlimmerwickGfx::GWSprite2D* node, const char* name,
                                             GlimmerwickGfx::AssetLoaderClass& loader);

// Every text panel of the loader whose name is a key of the text tables shows that text,
// over what it was given.
void LocalisePanels(GlimmerwickGfx::AssetLoaderClass& loader);

}  // namespace Vulmoth
