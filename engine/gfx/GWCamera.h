// A scene node holding a perspective or orthographic projection, an eye, a target and an
// up vector, and the view and view-projection matrices derived from its world matrix. The
// renderer owns a 3D and a 2D camera; asset files and the battle bring their own. The field
// of view is an animatable parameter, so camera animations can zoom.
#pragma once
#include <cstdint>

#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParameter.h"
#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

constexpr uint8_t GW_PROJECTION_ORTHOGRAPHIC = 0;
constexpr uint8_t GW_PROJECTION_PERSPECTIVE = 1;

class GWCamera : public GWNode {
 public:
  // Perspective, fov pi/4, near 0.1, far 2000, aspect 1, rectangle (1, -1, -1, 1), up +Z;
  // the projection built from them.
  GWCamera();
  ~GWCamera() override;

  // A camera clone copies nothing.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // "fov" and "roll" both name the field of view; any other name none.
  GWParameter* GetParameter(const char* name) override;
  // The node's animation, then the field of view's; a changed field of view rebuilds the
  // projection. True.
  bool ApplyAnimation(uint32_t time, bool flag) override;
  // The added virtual operation: rebuilds the projection matrix.
  virtual void UpdateProjection();

  // A new type resets the rectangle to (1, -1, -1, 1); the current type changes nothing.
  static void SetProjectionType(GWCamera* camera, uint8_t type);
  // Stores the target, tilts the up vector towards it, and looks from the eye at it.
  static void SetTarget(GWCamera* camera, const GWVector3& point);
  // An up vector perpendicular to the view direction, tilted towards the target. With the
  // eye straight above or below the target there is none: the up vector stays as it was.
  static void UpdateUpVector(GWCamera* camera);
  // World transform brought up to date, view := its inverse, view-projection := view x
  // projection.
  static void UpdateViewMatrix(GWCamera* camera);
  // Perspective only: the stored angle, taken as the horizontal one, becomes the vertical
  // angle for a viewport of width x height.
  static void FitFieldOfView(GWCamera* camera, float width, float height);
  // Orthographic only: each edge moves away from the rectangle's centre by factor x its
  // distance from it.
  static void ZoomOrthographic(GWCamera* camera, float factor);
  // (pixels from the viewport's left, depth, minus pixels from its top) of a world point,
  // for the renderer's viewport.
  static void WorldToScreen(const GWCamera* camera, const GWVector3& point, GWVector3& out);
  // The AND of the clip outcodes of the box's eight corners: not zero when the box lies
  // wholly outside one clipping plane.
  static uint32_t ClassifyBox(const GWCamera* camera, const GWVector3& minimum, const GWVector3& maximum);
  // P += s (component-wise) x (dx X + dy Y), X and Y the first two rows of the local
  // matrix; Q := P - distance x the normalised third row.
  static void ComputePan(const GWCamera* camera, float dx, float dy, const GWVector3& s, GWVector3& P,
                         GWVector3& Q);

  float FieldOfView() const { return fov.GetFloat(0); }
  void SetFieldOfView(float radians) { fov.SetFloat(0, radians); }

  uint8_t unusedByte = 0;
  uint8_t projectionType = GW_PROJECTION_PERSPECTIVE;
  GWParameter fov;  // vertical field of view in radians
  float nearPlane = 0.1f;
  float farPlane = 2000.0f;
  float aspect = 1.0f;  // width / height
  float orthoTop = 1.0f;
  float orthoBottom = -1.0f;
  float orthoLeft = -1.0f;
  float orthoRight = 1.0f;
  GWVector3 boxMinimum;  // not read by the camera
  GWVector3 boxMaximum;
  float distance = 200.0f;  // from the eye to the point it looks at
  GWVector3 eye;
  GWVector3 target;
  GWVector3 up{0.0f, 0.0f, 1.0f};
  float viewportX = 0.0f;
  float viewportY = 0.0f;
  float viewportWidth = 480.0f;
  float viewportHeight = 320.0f;
  GWMatrix44 projection;
  GWMatrix44 view;
  GWMatrix44 viewProjection;
};

}  // namespace GlimmerwickGfx
