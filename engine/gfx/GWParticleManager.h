// The particle service: one manager for the whole program, holding the pool of 1024
// particles that every particle system shares, the list of active systems and the vertex
// storage for drawing. The render queue's Update advances it once a frame and its Render
// draws it after the scene's meshes (never while picking). It keeps its own clock in ticks
// (4800 a second), advanced by the frame's seconds times a clock speed the game sets;
// nothing moves while the speed is 0. Effects are played through effect tables: started
// once under an effect's dummy node, then restarted, stopped, cleared or detached as a
// whole. Nothing here allocates per particle or per frame.
#pragma once
#include <cstdint>

#include "engine/gfx/GWParticle.h"
#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

class GWCamera;
class GWNode;
class GWParticleSystem;
class GWParticleSystemNotify;
struct GWEffectTableEntry;

class GWParticleManager {
 public:
  static constexpr float kTicksPerSecond = 4800.0f;
  static constexpr uint32_t kPoolSize = 1024;
  static constexpr uint32_t kSortCapacity = 1024;
  static constexpr uint32_t kVertexCapacity = 6144;
  static constexpr uint32_t kVertexStride = 32;  // position, texture coordinates, colour; padded
  static constexpr uint32_t kQuadsPerDraw = 255;

  // The manager, made on first use with clock 0 and clock speed 0.
  static GWParticleManager* Instance();
  // Makes `manager` the one Instance returns, deleting the one there was (a test installs
  // a double this way); null leaves none, so the next Instance makes a new one.
  static void SetInstance(GWParticleManager* manager);
  // Deletes the manager (the application's teardown).
  static void DestroyInstance();
  // True while the manager exists (systems and holders torn down after it ask).
  static bool Exists(const GWParticleManager* manager);

  // Pool records unlinked, empty lists, 1024 free, the vertex format set up.
  GWParticleManager();
  // Takes every system off the list (their particles freed) and forgets it.
  virtual ~GWParticleManager();
  GWParticleManager(const GWParticleManager&) = delete;
  GWParticleManager& operator=(const GWParticleManager&) = delete;

  // The frame's advance: seconds is the frame's seconds times the clock speed (0 while the
  // section's clock is paused), clockTicks the manager's clock before this frame's advance;
  // the frame rate is kept.
  virtual void Update(GWCamera* camera, float seconds, float clockTicks, uint32_t frameRate);
  // The frame's draw, after the scene's opaque and transparent entries, never while picking.
  virtual void Render(GWCamera* camera);

  // Lists the system (second place, or first in an empty list) and records this manager
  // in it; nothing for none or one listed already.
  void AddSystem(GWParticleSystem* system);
  // Frees the system's particles, optionally releases its layer materials, takes it out of
  // every overlap chain and off the list, and clears its run-time bits. It keeps its
  // manager, table and notify.
  void RemoveSystem(GWParticleSystem* system, bool releaseMaterials);
  // Takes every system off the list, freeing their particles; materials stay.
  void RemoveAllSystems();
  // True when the system is on the active list (whatever its flags say).
  bool IsListed(const GWParticleSystem* system) const;
  // Returns the system's live particles to the pool; its flags and draw lists stay.
  void FreeParticles(GWParticleSystem* system);
  // A particle for the system linked at the head of the active list, or none when the
  // system holds its maximum or the pool is used up. Its fields keep their old values.
  GWParticle* AllocParticle(GWParticleSystem* system);

  // Draws the gathered particles far to near in runs of one texture and material flags.
  void DrawSorted();
  // Draws sorted[start, end) in batches of at most 255 quads.
  void DrawBatch(GWParticle** sorted, uint32_t start, uint32_t end);
  // qsort-style order of particle pointers: the greater depth key first. A strict weak
  // order: equal keys are equal, NaN keys count as the nearest, null pointers go last.
  static int CompareParticleDepth(const void* a, const void* b);
  // Appends b to a's overlap chain when their boxes overlap and b is in no chain yet.
  static void ChainOverlappingSystems(GWParticleSystem* b, GWParticleSystem* a);

  // Binds the table's systems under the node without making them play: each entry with a
  // plug-in gets the particle-system node of its name under node; a system no manager has
  // yet records the table, notify and this manager, takes the plug-in, is listed, and its
  // layers' materials are resolved in the asset loader that owns node.
  void StartEffectTable(GWNode* node, GWEffectTableEntry* table, GWParticleSystemNotify* notify);
  // Every bound system plays from the emission window of the manager clock: emitters
  // restarted (with no window processed yet, so the next update emits from that window
  // on), live particles gone, listed again, event 1 to its notify.
  void RestartEffectTable(GWEffectTableEntry* table);
  // Stops every emitter of the bound systems (their particles finish their lives) and sends
  // event 3 to each system's notify.
  static void StopEffectTable(GWEffectTableEntry* table);
  // The bound systems' live particles vanish at once; they go on emitting.
  void ClearEffectTable(GWEffectTableEntry* table);
  // Takes the bound systems off the list and unbinds the entries.
  void DetachEffectTable(GWEffectTableEntry* table);

  // State.
  GWParticleSystem* activeSystems = nullptr;
  // Four bases of a unit quad's corners: x of the four corners, then y, then z, then four
  // 1s. 0 camera-facing, 1 the XY plane, 2 the YZ plane, 3 the XZ plane.
  float billboardBases[4][16] = {};
  GWParticle* sortArray[kSortCapacity] = {};
  uint32_t sortCount = 0;
  float lastClock = 0.0f;    // ticks, as last passed to Update
  float lastSeconds = 0.0f;  // seconds of the last update
  GWParticle pool[kPoolSize];
  GWParticle* activeParticles = nullptr;
  GWParticle* freeParticles = nullptr;
  uint32_t liveCount = 0;
  uint32_t freeCount = kPoolSize;
  // Records ever taken from the pool's untouched tail.
  uint32_t highWater = 0;
  GWVertexBuffer vertexBuffer;
  GWCamera* camera = nullptr;  // of the last update
  float clock = 0.0f;          // ticks
  float clockSpeed = 0.0f;     // 1 at normal game speed
  uint32_t frameRate = 0;

 private:
  void BuildBillboardBases(const GWCamera* view);
  // Appends the system's draw lists to the sort array; false when they would fill it.
  bool Gather(GWParticleSystem* system);
  void ReleaseParticle(GWParticle* particle, GWParticle* before);
  void Unlink(GWParticleSystem* system);
};

}  // namespace GlimmerwickGfx
