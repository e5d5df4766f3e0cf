// Triangle models: the owned mesh and the clip-space outcode.
#include "engine/gfx/GWTriangleModel.h"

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

}  // namespace GlimmerwickGfx
