// The platform-neutral half of the renderer: the cache of fixed-function GL state (every
// state change goes through its setters, so GL hears only what differs), the picture
// geometry, the frame's clear, materials, the drawing of mesh sections, the batched 2D
// pass of sprites and text panels, and colour picking. GWRenderer adds the window and the
// context. All GL goes through the current GWGLDispatch. The class is spread over one
// source file per concern: GWBaseRenderer.cpp (set-up, geometry, the frame), and
// GWBaseRendererState.cpp, ...Picking.cpp, ...Materials.cpp, ...Models.cpp and ...2D.cpp.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "engine/gfx/GW2DBatch.h"
#include "engine/gfx/GWIndexBuffer.h"
#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWRasterState.h"
#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

class GWCamera;
class GWFixedMaterial;
class GWMaterial;
class GWNode;
class GWSprite2D;
class GWTexture;
class GWTriangleModel;

// Client arrays (the vertex-attribute mask bits the renderer enables arrays for).
constexpr uint32_t GW_ARRAY_VERTEX = 0x1;
constexpr uint32_t GW_ARRAY_NORMAL = 0x8;
constexpr uint32_t GW_ARRAY_TEXCOORD = 0x20;
constexpr uint32_t GW_ARRAY_COLOUR = 0x400;

// The layout scaled uniformly into the display and centred.
struct GWPictureGeometry {
  float offsetX = 0.0f;  // pixels, kept unrounded
  float offsetY = 0.0f;
  uint32_t viewportWidth = 480;
  uint32_t viewportHeight = 320;
  float unitFactor = 1.0f;  // 2D units per window pixel
  bool scaled = false;      // the viewport is smaller than the display
};
GWPictureGeometry GWComputePictureGeometry(uint32_t displayWidth, uint32_t displayHeight,
                                           uint32_t layoutWidth, uint32_t layoutHeight, float unitsPerPixel);

// Set when the viewport is smaller than the display (fonts read it).
extern bool g_PictureScaled;

// True when `name` occurs in the blank-separated `list` as a whole word.
bool GWExtensionListHas(const char* list, const char* name);

// Blending for a fixed material's flags and transparency.
struct GWBlendChoice {
  bool on = false;
  uint32_t source = GL_SRC_ALPHA;
  uint32_t destination = GL_ONE_MINUS_SRC_ALPHA;
};
GWBlendChoice GWChooseBlend(uint32_t materialFlags, bool transparent);

class GWBaseRenderer : private GWRasterState {
 public:
  // State groups in the set mask. A group's first set writes every member of it to GL.
  static constexpr uint32_t kStateBlend = 0x1;      // on/off and the factors
  static constexpr uint32_t kStateAlphaTest = 0x2;  // on/off, function and reference
  static constexpr uint32_t kStateDepthTest = 0x4;  // on/off and function
  static constexpr uint32_t kStateDepthWrite = 0x8;
  static constexpr uint32_t kStateCulling = 0x10;        // on/off and the cull face
  static constexpr uint32_t kStatePolygonOffset = 0x40;  // on/off, factor and units
  static constexpr uint32_t kStateColourMask = 0x80;
  static constexpr uint32_t kStateLighting = 0x400;
  static constexpr uint32_t kStateNormalise = 0x800;
  static constexpr uint32_t kStateFrontFace = 0x10000;
  static constexpr uint32_t kStateDither = 0x20000;

  static constexpr int kPickSize = 10;

  GWBaseRenderer();
  virtual ~GWBaseRenderer();
  GWBaseRenderer(const GWBaseRenderer&) = delete;
  GWBaseRenderer& operator=(const GWBaseRenderer&) = delete;

  // Virtual operations, in slot order.
  virtual void Shutdown() {}
  // Recomputes the 2D camera's view matrix; screens call it after moving that camera.
  virtual void UpdateCamera();
  virtual void Present() {}
  virtual bool HasExtension(const char*) const { return false; }
  virtual void Minimise() {}
  virtual void Restore() {}
  virtual void SetFullScreen(bool flag) { fullScreen = flag ? 1 : 0; }
  virtual bool IsFullScreen() const { return fullScreen != 0; }
  virtual uint32_t GetTextureExtensionCount() const { return 0; }
  virtual const char* GetTextureExtension(uint32_t index) const = 0;
  virtual void ReservedOperation(uint32_t, uint32_t) {}

  // Fixes the picture geometry for a display of W x H showing a layout of LW x LH at U 2D
  // units per layout pixel: viewport, offsets, k, the 2D extents and the scaled flag.
  void ApplyPictureGeometry(uint32_t W, uint32_t H, uint32_t LW, uint32_t LH, float U);
  // With a context current: the 2D batch buffers, the default GL state (the cache brought
  // in line with GL), the two cameras, no texture bound, and the buffers cleared.
  void InitDrawing();

  // The frame's start: depth writes on and the depth test at less-or-equal (cached), then
  // the buffers cleared to the colour. When the picture does not fill the window the
  // bars outside the viewport are cleared to black.
  void BeginFrame(const float clearColour[4]);

  // The state cache. GL is called only when the cached value differs (or was never set).
  // The cached state is read through CachedState and the accessors below; nothing else
  // writes it.
  const GWRasterState& CachedState() const { return *this; }
  void SetBlend(bool on);
  void SetBlendFunc(uint32_t source, uint32_t destination);
  void SetAlphaTest(bool on);
  void SetAlphaFunc(uint32_t function, float reference);
  void SetDepthTest(bool on);
  void SetDepthFunc(uint32_t function);
  void SetDepthWrite(bool on);
  void SetCulling(bool on);
  void SetCullFace(uint32_t face);
  void SetFrontFace(uint32_t winding);
  void SetPolygonOffset(bool on, float factor, float units);
  void SetColourMask(bool r, bool g, bool b, bool a);
  void SetLighting(bool on);
  void SetNormalise(bool on);
  void SetDither(bool on);
  void SetMatrixMode(uint32_t mode);
  uint32_t MatrixMode() const { return matrixMode_; }
  void SetScissorTest(bool on);
  bool ScissorTest() const { return scissorTest_ != 0; }
  // glColor4f, remembered as the current colour.
  void SetColour(const float colour[4]);
  // The colour as bytes (pick colours), remembered as the current colour.
  void SetColourBytes(uint8_t r, uint8_t g, uint8_t b);
  const float* CurrentColour() const { return currentColour_; }
  // The picking flag, set by the caller for the length of a picking pass.
  void SetPicking(bool on) { picking = on ? 1 : 0; }
  bool Picking() const { return picking != 0; }

  // Colour picking: the caller sets the picking flag around the pass.
  bool BeginPick(float x, float y);
  void ReadPickPixels();
  bool AnyPixelPicked() const;
  bool IsColourPicked(uint8_t r, uint8_t g, uint8_t b) const;
  void EndPick();

  // The viewport as GL has it: the offsets truncated.
  void ApplyViewport();

  // Applies a fixed material through the cache: blending by its flags and transparency,
  // its colour, the texture of its current layer, polygon offset, depth and culling.
  // Any other material changes nothing.
  void ApplyMaterial(GWMaterial* material);
  // Binds a texture (none: texturing off, texture 0) unless it is the bound one.
  void BindTexture(GWTexture* texture);
  GWTexture* BoundTexture() const { return boundTexture_; }
  // GL's texture binding was changed behind the cache (an upload): the next bind goes to GL.
  void ForgetBoundTexture() { boundTextureKnown_ = 0; }
  // Unbinds whatever texture is bound, then gives the texture's GL name back.
  void DeleteTexture(GWTexture* texture);

  // Model-view: glPushMatrix and glMultMatrixf of the matrix; PopModelMatrix undoes it.
  void PushModelMatrix(const GWMatrix44& matrix);
  void PopModelMatrix();
  uint32_t ModelMatrixDepth() const { return modelMatrixDepth_; }
  void LoadModelViewMatrix(const GWMatrix44& matrix);
  void LoadProjectionMatrix(const GWMatrix44& matrix);

  // Points GL's arrays at the buffer's attributes unless it is the bound buffer.
  void BindVertexBuffer(GWVertexBuffer* buffer);
  GWVertexBuffer* BoundVertexBuffer() const { return boundVertexBuffer_; }
  // The index buffer the next section draw reads.
  void BindIndexBuffer(GWIndexBuffer* buffer) { boundIndexBuffer_ = buffer; }
  // Disables the enabled arrays not in the mask, then enables those of the mask not
  // enabled (GW_ARRAY_* bits).
  void SetClientArrays(uint32_t mask);
  uint32_t ClientArrays() const { return clientArrays_; }

  // Marks the model drawn, pushes its world matrix and binds its mesh's buffers; while
  // picking, a model that is not pickable is left alone.
  void BeginModel(GWTriangleModel* model);
  // Draws section i of the model's mesh (and the sections chained to it) with its
  // material, or flat in the model's pick colour while picking.
  void DrawSection(GWTriangleModel* model, uint32_t section, bool picking);
  // Depth on, front face anticlockwise, the current camera's matrices. True.
  bool Begin3D();
  // Front face clockwise, the 2D arrays and index buffer, the 2D camera's matrices.
  void Begin2D();
  // Turns the scissor test on with a sprite's rectangle (its half extents through its world
  // matrix, its offset left out) in window pixels: how children are clipped to it. In a
  // picking pass the rectangle is cut to the pick box.
  void ClipToSprite(const GWSprite2D* sprite);
  // Ends a clip: the scissor test off, or in a picking pass back to the pick box alone.
  void EndClip();
  // The 2D pass over sprites and text panels in drawing order: batches of up to 256
  // quads of one texture, colour and flags, clipped to their parents where asked. False
  // for an empty list.
  bool Draw2DNodes(uint32_t time, GWNode* const* nodes, uint32_t count, bool picking);

  // The 2D batch, for what draws its own quads through it (text panels, fonts).
  // Whether the batch buffers exist (they are made by InitDrawing).
  bool Has2DBatch() const { return vertexBuffer2D.data && indexBuffer2D.data; }
  // Binds the batch's vertex buffer (again, after another buffer was bound) and its
  // strip indices.
  void Bind2DBatch();
  // Writes the corners as quad `index` of the batch.
  void Write2DQuad(uint32_t index, const GW2DCorner corners[4]);
  // Draws the first `quads` quads of the bound vertex buffer as one strip of the batch's
  // indices.
  void DrawQuadStrip(uint32_t quads);

  // The renderer that exists now, if any (engine objects tell it they go).
  static GWBaseRenderer* Active();
  // A buffer about to be freed: the renderer must stop taking it for the bound one.
  static void ForgetBuffer(const void* buffer);

  GWCamera* currentCamera = nullptr;  // the one Begin3D uses
  GWCamera* camera3D = nullptr;
  GWCamera* camera2D = nullptr;
  float viewportOffsetX = 0.0f;
  float viewportOffsetY = 0.0f;
  uint8_t pickBuffer[kPickSize * kPickSize * 4] = {};
  float pickX = 0.0f;  // window pixels, origin at the bottom left
  float pickY = 0.0f;
  // The sprite batch: position (3 floats at 0) and texture coordinates (2 floats at 12)
  // in 32-byte vertices, and the strip indices of 256 quads.
  GWVertexBuffer vertexBuffer2D;
  GWIndexBuffer indexBuffer2D;
  // "___Sprite2DMaterial", given to every new sprite.
  GWFixedMaterial* spriteMaterial = nullptr;
  float halfExtent2DX = 240.0f;  // viewport width x 0.5
  float halfExtent2DY = 160.0f;
  float farLimit2DX = 480.0f;  // (viewport width + offset x) x k
  float farLimit2DY = 320.0f;
  float viewportAspect = 1.5f;
  uint32_t viewportWidth = 480;
  uint32_t viewportHeight = 320;
  uint32_t bitsPerPixel = 32;
  float unitFactor = 1.0f;  // k: 2D units per window pixel
  uint8_t fullScreen = 0;
  uint32_t displayWidth = 0;
  uint32_t displayHeight = 0;
  // The game's screens read it to swap their pan axes; this build never rotates.
  uint32_t rotatedDisplay = 0;

 private:
  struct Batch;
  void CreateBatchBuffers();
  void CreateCameras();
  bool Skipped2D(const GWSprite2D* sprite, bool picking) const;
  void FlushBatch(Batch& batch);
  // The pick box's lower-left corner: the point minus 5, not below 0.
  void PickOrigin(int& x, int& y) const;
  // Whether a clip rectangle is in force (beyond the pick box of a picking pass).
  bool ClipOn() const { return pickBoxOn_ ? clipped_ : scissorTest_ != 0; }
  void WriteCap(uint32_t cap, bool on);
  // What ApplyMaterial gives GL every time, recorded in the cache: polygon offset on with
  // factor and units, or off; depth writes on; the depth test on at less-or-equal, or off.
  void WritePolygonOffset(bool on, float factor, float units);
  void WriteDepthWriteOn();
  void WriteDepthTest(bool on);

  // The cache beside the raster state.
  GWVertexBuffer* boundVertexBuffer_ = nullptr;
  GWIndexBuffer* boundIndexBuffer_ = nullptr;
  uint32_t matrixMode_ = 0;  // 0: not known
  uint32_t modelMatrixDepth_ = 0;
  uint32_t clientArrays_ = 0;
  GWTexture* boundTexture_ = nullptr;
  uint8_t boundTextureKnown_ = 0;  // 0: matches no texture, the next bind goes to GL
  float currentColour_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  uint8_t scissorTest_ = 0;
  uint8_t scissorKnown_ = 0;
  // Between BeginPick and EndPick: nothing may draw outside the pick box.
  bool pickBoxOn_ = false;
  // A sprite's clip rectangle is the scissor box.
  bool clipped_ = false;
};

}  // namespace GlimmerwickGfx
