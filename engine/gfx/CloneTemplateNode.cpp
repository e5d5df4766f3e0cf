// Template clones for screen layouts.
#include "engine/gfx/CloneTemplateNode.h"

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWSprite2D.h"

namespace GlimmerwickGfx {

namespace {

// The size fields belong to sprites and text panels; on any other kind there is nothing to
// copy, and writing them would write through the wrong type.
void CopyPlacementSize(GWNode* clone, GWNode* placement) {
  const auto is2D = [](const GWNode* n) {
    return n->typeId == GW_TYPE_SPRITE_2D || n->typeId == GW_TYPE_TEXT_PANEL_2D;
  };
  if (!is2D(clone) || !is2D(placement)) return;
  GWSprite2D* c = static_cast<GWSprite2D*>(clone);
  const GWSprite2D* p = static_cast<const GWSprite2D*>(placement);
  c->halfWidth = p->halfWidth;
  c->halfHeight = p->halfHeight;
}

}  // namespace

GWNode* CloneTemplateNode(GWNode* templateNode, GWNode* placement, AssetFileLoadClass* loader) {
  if (!templateNode || !placement || !loader) return nullptr;
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN;
  GWRef* created = loader->CreateAsset(templateNode->GetName(), templateNode->typeId, false, nullptr);
  GWNode* clone = GWNode::AsNode(created);
  // Anything else the loader made stays in its lists and goes with them.
  if (!clone) return nullptr;
  clone->CopyFrom(templateNode, &options, loader);
  clone->nodeFlags |= GW_NODE_HIDDEN | GW_NODE_DIRTY;
  clone->localMatrix = placement->worldMatrix;
  clone->UpdateWorldTransform(nullptr);
  CopyPlacementSize(clone, placement);
  const GWMatrix44& world = clone->worldMatrix;
  GWNode::SetPosition(clone, world.m[12], templateNode->worldMatrix.m[13], world.m[14]);
  clone->UpdateWorldTransform(nullptr);
  clone->entityFlags |= GW_ENTITY_PICKABLE;
  for (int i = 0; i < 3; ++i) clone->pickColour[i] = templateNode->pickColour[i];
  return clone;
}

}  // namespace GlimmerwickGfx
