// Cameras: projections, the view matrices, fitting and zooming, screen positions, the box
// test and panning.
#include "engine/gfx/GWCamera.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTriangleModel.h"

namespace GlimmerwickGfx {

// Turns a camera's lens settings and placement into matrices, and uses them to place points on
// screen, test boxes and work out pans. Changes to the field of view or the orthographic rectangle
// are followed by UpdateProjection, which rebuilds only the projection. UpdateViewMatrix then
// combines it with the inverse of the world matrix. WorldToScreen and ClassifyBox read that
// combined matrix, so they see the camera as it was at the last UpdateViewMatrix.
GWCamera::GWCamera() : GWNode(GW_TYPE_CAMERA), fov("fov", GW_VALUE_FLOAT) {
  // A quarter of pi, 45 degrees; it has to be set before UpdateProjection below reads the field of
  // view.
  fov.SetFloat(0, 0.78539819f);
  boxMinimum = GWVector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  boxMaximum = GWVector3(FLT_MAX, FLT_MAX, FLT_MAX);
  UpdateProjection();
}

GWCamera::~GWCamera() = default;

void GWCamera::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

GWParameter* GWCamera::GetParameter(const char* n) {
  if (n && (std::strcmp(n, "fov") == 0 || std::strcmp(n, "roll") == 0)) return &fov;
  return nullptr;
}

bool GWCamera::ApplyAnimation(uint32_t time, bool flag) {
  GWNode::ApplyAnimation(time, flag);
  // The matrix is rebuilt only when the parameter reports a change; the node's own animation does
  // not affect the projection.
  if (fov.ApplyAnimation(time, flag)) UpdateProjection();
  return true;
}

void GWCamera::UpdateProjection() {
  float* m = projection.m;
  for (int i = 0; i < 16; ++i) m[i] = 0.0f;
  if (projectionType == GW_PROJECTION_PERSPECTIVE) {
    // tan(90° - fov/2) is the cotangent of half the vertical angle: 90 degrees gives 1, 45 degrees
    // about 2.41. Aspect must not be zero, and the planes must differ.
    const float f = std::tan(1.57079633f - FieldOfView() / 2.0f);
    const float r = 1.0f / (nearPlane - farPlane);
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (nearPlane + farPlane) * r;
    // Makes w equal to -z, so the visible side is negative z. With planes 1 and 101, z = -1 maps
    // to depth -1 and z = -101 to depth 1.
    m[11] = -1.0f;
    m[14] = 2.0f * nearPlane * farPlane * r;
    return;
  }
  // The vertical extent is the horizontal one divided by the aspect, about the
  // rectangle's vertical centre.
  const float c = (orthoTop + orthoBottom) / 2.0f;
  // With top 3, bottom 1 and aspect 2, the centre is 2 and the extent becomes 2.5 to 1.5.
  const float top = c + (orthoTop - c) / aspect;
  const float bottom = c + (orthoBottom - c) / aspect;
  const float L = orthoLeft, R = orthoRight;
  m[0] = 2.0f / (R - L);
  m[5] = 2.0f / (top - bottom);
  m[10] = 2.0f / (nearPlane - farPlane);
  m[12] = -(L + R) / (R - L);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = (farPlane + nearPlane) / (nearPlane - farPlane);
  m[15] = 1.0f;
}

void GWCamera::SetProjectionType(GWCamera* camera, uint8_t type) {
  // Setting the current type again keeps the rectangle; a real change resets it to -1..1 and so
  // discards any zoom.
  if (camera->projectionType == type) return;
  camera->projectionType = type;
  camera->orthoTop = 1.0f;
  camera->orthoBottom = -1.0f;
  camera->orthoLeft = -1.0f;
  camera->orthoRight = 1.0f;
  camera->UpdateProjection();
}

void GWCamera::SetTarget(GWCamera* camera, const GWVector3& point) {
  camera->target = point;
  // Must come before LookAt, which takes the new up vector. If no up vector can be derived, the
  // previous one is used.
  UpdateUpVector(camera);
  GWNode::LookAt(camera, camera->eye, camera->target, camera->up);
}

void GWCamera::UpdateUpVector(GWCamera* camera) {
  GWVector3 n = camera->eye - camera->target;
  const float length = n.Normalise();
  const float h = std::sqrt(n.x * n.x + n.y * n.y);
  // Straight above or below (or on) the target no direction is tilted towards it.
  if (!(length > 0.0f) || !(h > 0.0f)) return;
  const float k = n.z / h;
  GWVector3 u(k * n.x, k * n.y, h);
  if (n.z > 0.0f) {
    u.x = -u.x;
    u.y = -u.y;
  }
  camera->up = u;
}

void GWCamera::UpdateViewMatrix(GWCamera* camera) {
  camera->UpdateWorldTransform(nullptr);
  GWMatrix44::Inverse(camera->view, camera->worldMatrix);
  camera->viewProjection = camera->projection * camera->view;
}

void GWCamera::FitFieldOfView(GWCamera* camera, float width, float height) {
  if (camera->projectionType != GW_PROJECTION_PERSPECTIVE) return;
  const float fov = camera->FieldOfView();
  // Takes the current angle as horizontal and stores the matching vertical one: 90 degrees at 800
  // x 400 becomes about 53. A second call would convert that result again, so set the horizontal
  // angle anew before each fit.
  camera->SetFieldOfView(2.0f * std::atan2(height / 2.0f, (width / 2.0f) / std::tan(fov / 2.0f)));
  camera->UpdateProjection();
}

void GWCamera::ZoomOrthographic(GWCamera* camera, float f) {
  if (camera->projectionType != GW_PROJECTION_ORTHOGRAPHIC) return;
  // Both centres are taken before any edge moves. Each edge then shifts by f times its distance
  // from the centre: f = 0.5 turns -1..1 into -1.5..1.5, and a negative f zooms in. At -1 the
  // rectangle collapses and the projection would divide by zero.
  const float cy = (camera->orthoTop + camera->orthoBottom) / 2.0f;
  const float cx = (camera->orthoLeft + camera->orthoRight) / 2.0f;
  camera->orthoTop += f * (camera->orthoTop - cy);
  camera->orthoBottom += f * (camera->orthoBottom - cy);
  camera->orthoLeft += f * (camera->orthoLeft - cx);
  camera->orthoRight += f * (camera->orthoRight - cx);
  camera->UpdateProjection();
}

void GWCamera::WorldToScreen(const GWCamera* camera, const GWVector3& p, GWVector3& out) {
  float c[4];
  TransformPoint(c, p, camera->viewProjection);
  const GWRenderer* r = GWRenderer::Instance();
  const float W = static_cast<float>(r->viewportWidth);
  const float H = static_cast<float>(r->viewportHeight);
  const float w = camera->projectionType == GW_PROJECTION_PERSPECTIVE ? c[3] : 1.0f;
  const float x = (c[0] / w + 1.0f) * W * 0.5f;
  const float y = (1.0f - c[1] / w) * H * 0.5f;
  // Y is negated, so it runs from 0 at the top to -H at the bottom: the centre of an 800 x 600
  // viewport gives (400, -300).
  out = GWVector3(x, c[2] / w, -y);
}

uint32_t GWCamera::ClassifyBox(const GWCamera* camera, const GWVector3& lo, const GWVector3& hi) {
  uint32_t all = ~0u;
  for (int corner = 0; corner < 8; ++corner) {
    const GWVector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    float c[4];
    TransformPoint(c, p, camera->viewProjection);
    // A bit survives only if all eight corners have it. Zero therefore does not prove that the box
    // is in view, as different corners may fail different tests.
    all &= GWTriangleModel::ComputeOutcode(c);
  }
  return all;
}

void GWCamera::ComputePan(const GWCamera* camera, float dx, float dy, const GWVector3& s, GWVector3& P,
                          GWVector3& Q) {
  const float* m = camera->localMatrix.m;
  // P is moved in place along the camera's first two axes, with s scaling each world component; Q
  // is then derived from the moved P.
  P.x += s.x * (dx * m[0] + dy * m[4]);
  P.y += s.y * (dx * m[1] + dy * m[5]);
  P.z += s.z * (dx * m[2] + dy * m[6]);
  GWVector3 forward(m[8], m[9], m[10]);
  GWVector3::Normalised(forward, forward);
  Q = GWVector3(P.x - camera->distance * forward.x, P.y - camera->distance * forward.y,
                P.z - camera->distance * forward.z);
}

}  // namespace GlimmerwickGfx
