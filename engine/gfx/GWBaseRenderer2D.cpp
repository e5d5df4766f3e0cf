// The batched 2D pass: sprites and text panels in drawing order, quads of one texture,
// colour and flags joined into strip draws of up to 256, clipped to their parents where
// asked; and the one writer of the batch's quads.
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"

namespace GlimmerwickGfx {

void GWFillQuadStripIndices(uint16_t* out, uint32_t quads) {
  uint32_t i = 0;
  for (uint32_t q = 0; q < quads; ++q) {
    const uint16_t v = static_cast<uint16_t>(4 * q);
    // Every quad after the first repeats its first index, and every quad repeats its
    // last: the degenerate triangles between them draw nothing.
    if (q > 0) out[i++] = v;
    out[i++] = v;
    out[i++] = static_cast<uint16_t>(v + 1);
    out[i++] = static_cast<uint16_t>(v + 2);
    out[i++] = static_cast<uint16_t>(v + 3);
    out[i++] = static_cast<uint16_t>(v + 3);
  }
}

void GWWrite2DQuad(uint8_t* vertices, uint32_t index, const GW2DCorner corners[4]) {
  constexpr uint32_t kFloatsPerVertex = kGW2DBatchStride / sizeof(float);
  float* out = reinterpret_cast<float*>(vertices) + static_cast<size_t>(index) * 4 * kFloatsPerVertex;
  for (int v = 0; v < 4; ++v) {
    float* vertex = out + v * kFloatsPerVertex;
    vertex[0] = corners[v].x;
    vertex[1] = 1.0f;
    vertex[2] = corners[v].z;
    vertex[3] = corners[v].u;
    vertex[4] = corners[v].v;
  }
}

void GWBaseRenderer::Write2DQuad(uint32_t index, const GW2DCorner corners[4]) {
  if (vertexBuffer2D.data && index < kGW2DBatchQuads) GWWrite2DQuad(vertexBuffer2D.data, index, corners);
}

void GWBaseRenderer::Bind2DBatch() {
  BindVertexBuffer(&vertexBuffer2D);
  boundIndexBuffer_ = &indexBuffer2D;
}

void GWBaseRenderer::DrawQuadStrip(uint32_t quads) {
  if (quads == 0 || !indexBuffer2D.data) return;
  // The strip indices reach no further than the batch's quads.
  if (quads > kGW2DBatchQuads) quads = kGW2DBatchQuads;
  boundIndexBuffer_ = &indexBuffer2D;
  GWGL().DrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(6 * quads - 1), GL_UNSIGNED_SHORT,
                      indexBuffer2D.data);
}

void GWBaseRenderer::CreateBatchBuffers() {
  if (vertexBuffer2D.data) return;
  if (!vertexBuffer2D.Allocate(kGW2DBatchVertices, kGW2DBatchStride) ||
      !indexBuffer2D.Allocate(kGW2DBatchIndices))
    return;
  vertexBuffer2D.SetAttribute(0, 0, 3, GL_FLOAT);
  vertexBuffer2D.SetAttribute(5, 12, 2, GL_FLOAT);
  GWFillQuadStripIndices(indexBuffer2D.data, kGW2DBatchQuads);
}

void GWBaseRenderer::Begin2D() {
  SetFrontFace(GL_CW);
  SetClientArrays(GW_ARRAY_VERTEX | GW_ARRAY_TEXCOORD);
  boundIndexBuffer_ = &indexBuffer2D;
  if (camera2D) {
    LoadProjectionMatrix(camera2D->projection);
    LoadModelViewMatrix(camera2D->view);
  }
}

// The quads written since the last draw, and what they share.
struct GWBaseRenderer::Batch {
  uint32_t quads = 0;
  GWSprite2D* sprite = nullptr;
  uint32_t texture = 0;
  float colour[4] = {0, 0, 0, 0};
  uint8_t flags = 0;
  bool picking = false;
};

bool GWBaseRenderer::Skipped2D(const GWSprite2D* sprite, bool pickingPass) const {
  const GWFixedMaterial* m = sprite->material;
  if (!m || m->opacity.GetFloat(0) == 0.0f || m->diffuseColour.GetFloat(3) == 0.0f) return true;
  if ((sprite->nodeFlags & GW_NODE_HIDDEN) || (sprite->spriteFlags & GW_SPRITE_NOT_DRAWN)) return true;
  const float* w = sprite->worldMatrix.m;
  if (w[0] == 0.0f || w[5] == 0.0f || w[10] == 0.0f) return true;
  return pickingPass && !(sprite->entityFlags & GW_ENTITY_PICKABLE);
}

void GWBaseRenderer::FlushBatch(Batch& batch) {
  if (batch.quads == 0) return;
  if (!batch.picking) {
    ApplyMaterial(batch.sprite->material);
  } else {
    const uint8_t* c = batch.sprite->pickColour;
    SetColourBytes(c[0], c[1], c[2]);
  }
  DrawQuadStrip(batch.quads);
  batch.quads = 0;
  batch.sprite = nullptr;
}

void GWBaseRenderer::ClipToSprite(const GWSprite2D* p) {
  if (!p) return;
  const float k = unitFactor;
  const float* m = p->worldMatrix.m;
  const float hw = p->halfWidth, hh = p->halfHeight;
  const float x0 = (m[12] - hw * m[0] - hh * m[4]) / k;
  const float x1 = (m[12] + hw * m[0] + hh * m[4]) / k;
  const float z0 = (m[14] - hw * m[1] - hh * m[5]) / k;
  const float z1 = (m[14] + hw * m[1] + hh * m[5]) / k;
  SetScissorTest(true);
  const GLint w = static_cast<GLint>(x1 - x0);
  const GLint h = static_cast<GLint>(z1 - z0);
  // The bars beside a letterboxed picture come before the viewport in window pixels.
  GLint left = static_cast<GLint>(x0) + static_cast<GLint>(viewportOffsetX);
  GLint bottom =
      static_cast<GLint>(static_cast<float>(viewportHeight) + z0) + static_cast<GLint>(viewportOffsetY);
  GLint right = left + (w > 0 ? w : 0);
  GLint top = bottom + (h > 0 ? h : 0);
  if (pickBoxOn_) {
    // A picking pass draws nothing outside its box, clipped or not.
    int px, py;
    PickOrigin(px, py);
    left = std::max(left, px);
    bottom = std::max(bottom, py);
    right = std::min(right, px + kPickSize);
    top = std::min(top, py + kPickSize);
  }
  GWGL().Scissor(left, bottom, std::max(right - left, 0), std::max(top - bottom, 0));
  clipped_ = true;
}

void GWBaseRenderer::EndClip() {
  if (!pickBoxOn_) {
    SetScissorTest(false);
  } else if (clipped_) {
    int px, py;
    PickOrigin(px, py);
    SetScissorTest(true);
    GWGL().Scissor(px, py, kPickSize, kPickSize);
  }
  clipped_ = false;
}

bool GWBaseRenderer::Draw2DNodes(uint32_t time, GWNode* const* nodes, uint32_t count, bool pickingPass) {
  if (!nodes || count == 0) return false;
  if (!vertexBuffer2D.data || !indexBuffer2D.data) return true;  // nothing to draw with before Init
  Begin2D();
  BindVertexBuffer(&vertexBuffer2D);
  Batch batch;
  batch.picking = pickingPass;
  auto isSprite = [](const GWNode* n) {
    return n && (n->typeId == GW_TYPE_SPRITE_2D || n->typeId == GW_TYPE_TEXT_PANEL_2D);
  };

  if (pickingPass) {
    SetBlend(false);
    BindTexture(nullptr);
  } else {
    for (uint32_t i = 0; i < count; ++i)
      if (isSprite(nodes[i]) && !(nodes[i]->nodeFlags & GW_NODE_HIDDEN))
        nodes[i]->ApplyAnimation(time, false);
    for (uint32_t i = 0; i < count; ++i)
      if (nodes[i] && !nodes[i]->parent) nodes[i]->UpdateWorldTransform(nullptr);
  }

  // The window in 2D units, bars included: a quad wholly outside it is not drawn.
  const float k = unitFactor;
  const float nearX = -viewportOffsetX * k;
  const float nearY = -viewportOffsetY * k;
  const GWNode* lastClipParent = nullptr;

  for (uint32_t i = 0; i < count; ++i) {
    if (!isSprite(nodes[i])) continue;
    GWSprite2D* sprite = static_cast<GWSprite2D*>(nodes[i]);
    if (Skipped2D(sprite, pickingPass)) continue;

    if (sprite->typeId == GW_TYPE_TEXT_PANEL_2D) {
      FlushBatch(batch);
      static_cast<GWTextPanel2D*>(sprite)->Render(pickingPass);
      // The panel ends its own clip rectangle again.
      if (!ClipOn()) lastClipParent = nullptr;
      boundVertexBuffer_ = nullptr;
      BindVertexBuffer(&vertexBuffer2D);
      boundIndexBuffer_ = &indexBuffer2D;
      continue;
    }

    // Every scissor change first draws what was batched under the old rectangle.
    if (sprite->spriteFlags & GW_SPRITE_CLIP_TO_PARENT) {
      const GWRef* parent = sprite->parent;
      if (parent != lastClipParent) {
        if (parent && parent->typeId == GW_TYPE_SPRITE_2D) {
          FlushBatch(batch);
          ClipToSprite(static_cast<const GWSprite2D*>(parent));
          lastClipParent = static_cast<const GWNode*>(parent);
        } else {
          lastClipParent = nullptr;
        }
      }
    } else {
      if (ClipOn()) {
        FlushBatch(batch);
        EndClip();
      }
      lastClipParent = nullptr;
    }

    // The quad in the sprite's local X-Z plane: corner 0 at the least x and z.
    const float lx0 = sprite->offsetX - sprite->halfWidth, lx1 = sprite->offsetX + sprite->halfWidth;
    const float lz0 = sprite->offsetY - sprite->halfHeight, lz1 = sprite->offsetY + sprite->halfHeight;
    const float* w = sprite->worldMatrix.m;
    const float local[4][2] = {{lx0, lz0}, {lx1, lz0}, {lx0, lz1}, {lx1, lz1}};  // strip order
    float pos[4][2];
    float minX = 0, maxX = 0, minNZ = 0, maxNZ = 0;
    for (int v = 0; v < 4; ++v) {
      pos[v][0] = local[v][0] * w[0] + local[v][1] * w[8] + w[12];
      pos[v][1] = local[v][0] * w[2] + local[v][1] * w[10] + w[14];
      const float nz = -pos[v][1];
      if (v == 0 || pos[v][0] < minX) minX = pos[v][0];
      if (v == 0 || pos[v][0] > maxX) maxX = pos[v][0];
      if (v == 0 || nz < minNZ) minNZ = nz;
      if (v == 0 || nz > maxNZ) maxNZ = nz;
    }
    if (maxX < nearX || minX > farLimit2DX || maxNZ < nearY || minNZ > farLimit2DY) continue;

    // Strip order takes corners 0, 1, 3, 2. Mirroring swaps the left and right texture
    // coordinates and keeps the positions, so the winding (and culling) stays.
    const bool mirrored = (sprite->spriteFlags & GW_SPRITE_MIRRORED) != 0;
    static const int kStripCorner[4] = {0, 1, 3, 2};
    static const int kMirrorCorner[4] = {1, 0, 3, 2};

    const GWFixedMaterial* material = sprite->material;
    const GWTexture* texture = material->CurrentTexture();
    const uint32_t textureName = texture ? texture->glName : 0;
    float colour[4];
    material->GetDiffuseColour(colour);
    const uint8_t flags = sprite->spriteFlags & ~GW_SPRITE_CLIP_TO_PARENT;
    // Sprites without a texture never share a batch.
    const bool joins = batch.quads > 0 && !pickingPass && batch.quads < kGW2DBatchQuads && textureName != 0 &&
                       textureName == batch.texture && flags == batch.flags && colour[0] == batch.colour[0] &&
                       colour[1] == batch.colour[1] && colour[2] == batch.colour[2] &&
                       colour[3] == batch.colour[3];
    if (!joins) FlushBatch(batch);

    // A material's UV animation moves, turns or scales the texture under the quad: each
    // corner (u, v, 0, 1) goes through its texture matrix.
    const GWMatrix44* uvMatrix = pickingPass ? nullptr : material->TextureMatrix();
    GW2DCorner corners[4];
    for (int v = 0; v < 4; ++v) {
      const int corner = mirrored ? kMirrorCorner[kStripCorner[v]] : kStripCorner[v];
      float u = sprite->uv[corner][0], t = sprite->uv[corner][1];
      if (uvMatrix) {
        const float* m = uvMatrix->m;
        const float mu = u * m[0] + t * m[4] + m[12];
        t = u * m[1] + t * m[5] + m[13];
        u = mu;
      }
      corners[v] = {pos[v][0], pos[v][1], u, t};
    }
    GWWrite2DQuad(vertexBuffer2D.data, batch.quads, corners);
    if (batch.quads == 0) {
      batch.texture = textureName;
      batch.flags = flags;
      for (int c = 0; c < 4; ++c) batch.colour[c] = colour[c];
    }
    batch.sprite = sprite;
    ++batch.quads;
    if (pickingPass) FlushBatch(batch);
  }
  FlushBatch(batch);
  // A clip rectangle does not outlive the pass.
  if (ClipOn()) EndClip();
  return true;
}

}  // namespace GlimmerwickGfx
