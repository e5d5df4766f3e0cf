// Small steps the battle interface takes on its nodes again and again: showing and hiding
// single nodes or whole trees, pick colours, texts by id or as numbers, materials.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"

namespace Vulmoth {
namespace HUDNodes {

using GlimmerwickGfx::GWNode;

// A node tree: the node, everything below it and its later siblings with theirs (the
// interface's panels are roots, so only the panel).
inline void ShowTree(GWNode* node) {
  if (node) GWNode::ClearFlagsRecursive(node, GlimmerwickGfx::GW_NODE_HIDDEN);
}
inline void HideTree(GWNode* node) {
  if (node) GWNode::SetFlagsRecursive(node, GlimmerwickGfx::GW_NODE_HIDDEN);
}
// The node's own hidden flag.
inline void Show(GWNode* node) {
  if (node) node->nodeFlags &= ~GlimmerwickGfx::GW_NODE_HIDDEN;
}
inline void Hide(GWNode* node) {
  if (node) node->nodeFlags |= GlimmerwickGfx::GW_NODE_HIDDEN;
}
inline bool IsHidden(const GWNode* node) { return !node || (node->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN); }

inline void MakePickable(GlimmerwickGfx::GWEntity* e, uint8_t r, uint8_t g, uint8_t b) {
  if (!e) return;
  e->entityFlags |= GlimmerwickGfx::GW_ENTITY_PICKABLE;
  e->pickColour[0] = r;
  e->pickColour[1] = g;
  e->pickColour[2] = b;
}
inline void SetPickable(GlimmerwickGfx::GWEntity* e, bool on) {
  if (!e) return;
  if (on)
    e->entityFlags |= GlimmerwickGfx::GW_ENTITY_PICKABLE;
  else
    e->entityFlags &= ~GlimmerwickGfx::GW_ENTITY_PICKABLE;
}

// The panel shows the database's string for the id by reference.
inline void ShowTextId(GlimmerwickGfx::GWTextPanel2D* panel, uint32_t id) {
  using GlimmerwickFramework::GWTextDatabase;
  if (panel) panel->SetTextRef(GWTextDatabase::GetString(id, GWTextDatabase::GetInstance()).c_str());
}
inline void ShowNumber(GlimmerwickGfx::GWTextPanel2D* panel, int32_t n) {
  if (!panel) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  panel->SetText(text);
}
inline void SetText(GlimmerwickGfx::GWTextPanel2D* panel, const char* text) {
  if (panel) panel->SetText(text);
}
inline void SetMaterial(GlimmerwickGfx::GWSprite2D* sprite, GlimmerwickGfx::GWFixedMaterial* material) {
  if (sprite && material) sprite->SetMaterial(material);
}

}  // namespace HUDNodes
}  // namespace Vulmoth
