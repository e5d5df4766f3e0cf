// A particle system: a scene node (type id 15) that an asset file places under an effect's
// dummy node and configures (emission volume, particle limit, quad orientation, texture
// cell). Its plug-in decides what it emits; the particle manager owns its particles and
// lists it while it plays. The system owns one draw list per plug-in layer, which each
// update fills with the particles to draw.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

class GWParticleManager;
class GWParticleSystemNotify;
class GWParticleSystemPlugin;
struct GWEffectTableEntry;
struct GWParticle;

// Emission volumes.
constexpr uint32_t GW_VOLUME_SPHERE = 1;     // the sphere surface of radius extents x
constexpr uint32_t GW_VOLUME_BOX = 2;        // the box of half sizes extents
constexpr uint32_t GW_VOLUME_DISC = 3;       // radius extents x
constexpr uint32_t GW_VOLUME_RECTANGLE = 4;  // flat, half sizes extents x and y

// System flags. From the asset file, the quad orientation (tested in this order; none:
// camera-facing):
constexpr uint32_t GW_PSYS_PLANE_XY = 0x2;
constexpr uint32_t GW_PSYS_PLANE_YZ = 0x4;
constexpr uint32_t GW_PSYS_PLANE_XZ = 0x8;
// Run-time state:
constexpr uint32_t GW_PSYS_CULLED = 0x10;
constexpr uint32_t GW_PSYS_GATHERED = 0x20;
constexpr uint32_t GW_PSYS_PLAYING = 0x40;
constexpr uint32_t GW_PSYS_LISTED = 0x100;       // on the manager's active list
constexpr uint32_t GW_PSYS_LINKED = 0x200;       // in another system's overlap chain
constexpr uint32_t GW_PSYS_FRAME_SPARE = 0x400;  // cleared with the frame bits, set nowhere
// Cleared when the system is removed and when it is copied.
constexpr uint32_t GW_PSYS_RUN_TIME_MASK = 0x770;

class GWParticleSystem : public GWNode {
 public:
  static constexpr uint32_t kDefaultTickStep = 320;

  struct DrawList {
    GWParticle** particles = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
  };

  // Box volume, extents 0, maximum 0, depth factor 1, 15 steps a second, tick step 320;
  // no plug-in, draw lists, manager, table or notify.
  GWParticleSystem();
  // Leaves its manager first (its particles go back to the pool) and unbinds the table
  // entries that name it, so nothing keeps pointing at it; then releases the plug-in (which
  // releases its layer materials when it goes) and frees the draw lists.
  ~GWParticleSystem() override;

  // For each layer record of the plug-in: releases the layer's material.
  void ReleaseData() override;
  // The node part, then the world box, manager, volume, extents, maximum, depth factor,
  // flags without the run-time bits, second flag word and texture size and cell; start base
  // and live count 0; the source's plug-in. The table, notify, chain link and the two step
  // fields are not copied (the copy keeps 320).
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Takes a reference on the plug-in (or none) and releases the old one. With a plug-in,
  // makes one empty draw list per plug-in layer, each with room for the maximum particle
  // count (at most the pool's 1024). A change of plug-in returns the system's live
  // particles to the pool first: they point at records of the old one.
  static void SetPlugin(GWParticleSystem* system, GWParticleSystemPlugin* plugin);

  // The table entries bound to the system (StartEffectTable and DetachEffectTable keep this
  // up to date), so that a system that goes first can unbind them.
  void AddBoundEntry(GWEffectTableEntry* entry);
  void RemoveBoundEntry(GWEffectTableEntry* entry);

  GWParticleSystem* next = nullptr;  // in the manager's active list
  // The bounds of the moving particles, rebuilt each update from the origin.
  GWVector3 boxMinimum;
  GWVector3 boxMaximum;
  DrawList* drawLists = nullptr;
  uint8_t drawListCount = 0;
  GWParticleManager* manager = nullptr;
  GWEffectTableEntry* effectTable = nullptr;  // the table it was started from
  GWParticleSystemNotify* notify = nullptr;
  uint32_t volumeKind = GW_VOLUME_BOX;
  GWVector3 extents;
  // The most live particles the system may hold at once.
  uint32_t maxParticles = 0;
  // The centre of the emission window in which the system was last restarted.
  float startBase = 0.0f;
  float depthFactor = 1.0f;  // multiplies its particles' depth keys
  uint32_t systemFlags = 0;
  uint8_t stepsPerSecond = 15;           // stored, not used
  uint32_t tickStep = kDefaultTickStep;  // the length of one emission window in ticks
  uint32_t secondFlags = 0;              // stored and copied, not read
  uint32_t liveCount = 0;
  GWParticleSystemPlugin* plugin = nullptr;  // referenced
  float textureWidth = 0.0f;
  float textureHeight = 0.0f;
  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  float cellLeft = 0.0f;
  float cellTop = 0.0f;
  GWParticleSystem* chainLink = nullptr;  // the next system of its overlap chain

 private:
  void FreeDrawLists();
  std::vector<GWEffectTableEntry*> boundEntries_;
};

}  // namespace GlimmerwickGfx
