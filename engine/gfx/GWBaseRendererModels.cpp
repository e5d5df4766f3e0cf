// Drawing models: a model's matrix and buffers, its mesh sections with their materials or
// flat pick colours and the stream modifiers around each draw, and the 3D pass's set-up.
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifier.h"

namespace GlimmerwickGfx {

void GWBaseRenderer::BeginModel(GWTriangleModel* model) {
  if (!model || !model->mesh) return;
  if (picking && !(model->entityFlags & GW_ENTITY_PICKABLE)) return;
  model->drawFlags |= GW_MODEL_DRAWN;
  // Skinning leaves world positions in the vertices: the model's own matrix would place
  // the skin a second time (it already follows the skeleton root).
  static const GWMatrix44 kIdentity;
  PushModelMatrix(model->mesh->IsSkinned() ? kIdentity : model->worldMatrix);
  boundIndexBuffer_ = &model->mesh->indexBuffer;
  BindVertexBuffer(&model->mesh->vertexBuffer);
}

void GWBaseRenderer::DrawSection(GWTriangleModel* model, uint32_t i, bool p) {
  if (!model || !model->mesh) return;
  GWTriangleMesh* mesh = model->mesh;
  GWMeshSection* section = mesh->Section(i);
  // A mesh without vertices would have GL read its arrays from nowhere.
  if (!section || !boundIndexBuffer_ || !boundIndexBuffer_->data || !mesh->vertexBuffer.data) return;
  const bool flat = picking && p;
  if (!flat) {
    ApplyMaterial(mesh->materialList ? mesh->materialList->Entry(i) : nullptr);
  } else {
    if (!(model->entityFlags & GW_ENTITY_PICKABLE)) return;
    SetBlend(false);
    BindTexture(nullptr);
    SetColourBytes(model->pickColour[0], model->pickColour[1], model->pickColour[2]);
  }
  for (GWMeshSection* s = section; s; s = s->next) {
    // An index range past the end of the buffer would have GL read beyond it.
    if (uint64_t{s->firstIndex} + s->indexCount > boundIndexBuffer_->indexCount) continue;
    const uint32_t depth = modelMatrixDepth_;
    for (GWVertexStreamModifier* m : mesh->streamModifiers) {
      if (!m) break;
      m->Apply(mesh, s, i);
    }
    GWGL().DrawElements(s->primitiveMode, static_cast<GLsizei>(s->indexCount), GL_UNSIGNED_SHORT,
                        boundIndexBuffer_->data + s->firstIndex);
    if (flat) {
      // No after-draw step in a picking pass, so what the modifiers pushed (a one-bone
      // mesh's bone matrix) is taken off here: otherwise every pass would leave a matrix
      // on the stack and the model's own pop would take the wrong one.
      while (modelMatrixDepth_ > depth) PopModelMatrix();
      continue;
    }
    for (GWVertexStreamModifier* m : mesh->streamModifiers) {
      if (!m) break;
      m->AfterDraw(mesh, s, i);
    }
  }
}

bool GWBaseRenderer::Begin3D() {
  SetDepthWrite(true);
  SetDepthTest(true);
  SetDepthFunc(GL_LEQUAL);
  SetFrontFace(GL_CCW);
  if (currentCamera) {
    GWCamera::UpdateViewMatrix(currentCamera);
    LoadProjectionMatrix(currentCamera->projection);
    LoadModelViewMatrix(currentCamera->view);
  }
  return true;
}

}  // namespace GlimmerwickGfx
