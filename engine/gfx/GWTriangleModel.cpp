// Triangle models: the owned mesh and the clip-space outcode.
#include "engine/gfx/GWTriangleModel.h"

#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWTriangleMesh.h"

namespace GlimmerwickGfx {

GWTriangleModel::GWTriangleModel() : GWNode(GW_TYPE_TRIANGLE_MODEL), mesh(new GWTriangleMesh()) {
  mesh->backLink = this;
}

GWTriangleModel::~GWTriangleModel() {
  GWRef::Release(mesh);
  mesh = nullptr;
}

uint32_t GWTriangleModel::ComputeOutcode(const float c[4]) {
  const float x = c[0], y = c[1], z = c[2], w = c[3];
  uint32_t code = 0;
  if (x > w) code |= 0x1;
  if (y > w) code |= 0x2;
  if (z > w) code |= 0x4;
  if (x < -w) code |= 0x8;
  if (y < -w) code |= 0x10;
  if (z < -w) code |= 0x20;
  return code;
}

bool GWTriangleModel::IsInFrustum(GWTriangleModel* model, const GWCamera* camera) {
  if (!model || !camera) return false;
  // World first, then the camera: the view-projection applied after the world matrix.
  const GWMatrix44 M = camera->viewProjection * model->worldMatrix;
  const GWVector3& lo = model->boxMinimum;
  const GWVector3& hi = model->boxMaximum;
  uint32_t all = ~0u;
  for (int corner = 0; corner < 8; ++corner) {
    const GWVector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    float c[4];
    TransformPoint(c, p, M);
    all &= ComputeOutcode(c);
  }
  model->frustumResult = all;
  return all == 0;
}

}  // namespace GlimmerwickGfx
