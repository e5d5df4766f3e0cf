// The particle manager: its single instance, the pool and its two lists, the active system
// list, the per-frame update and draw (gathering, the depth sort, runs of one material and
// batches of quads), overlap chains, and the effect-table operations.
#include "engine/gfx/GWParticleManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWEffectTableEntry.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWGfxFrameHost.h"
#include "engine/gfx/GWParticleEmitter.h"
#include "engine/gfx/GWParticleLayer.h"
#include "engine/gfx/GWParticleRandom.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWParticleSystemNotify.h"
#include "engine/gfx/GWParticleSystemPlugin.h"

namespace GlimmerwickGfx {

namespace {

// Runs particle effects from a fixed pool whose particles move between an active and a free list.
// The effect-table calls bind named systems to plug-ins, list them and start or stop their
// emitters. Update then lets the playing systems' plug-ins do their work, moves and ages the
// active particles, and rebuilds the boxes and depth keys. Render depends on those results: it
// culls by the boxes, chains overlapping systems, gathers their draw lists into one array, sorts
// it from far to near and draws it in runs. Particles point at their system, so a system gives its
// particles back before it leaves the list.
GWParticleManager* g_Manager = nullptr;

// A static inside a function exists from the first call on, so a manager created during static
// initialisation can register too. The constructor adds its address and the destructor takes it
// out.
std::vector<const GWParticleManager*>& LiveManagers() {
  static std::vector<const GWParticleManager*> live;
  return live;
}

// Chains never hold a loop (each link goes to a system without one), but a walk is bounded
// all the same.
constexpr uint32_t kMaxChainSteps = 4096;

// Rounds toward minus infinity, where C++ division rounds toward zero: for -7 / 4, q starts at -1
// with remainder -3, the signs differ, and the answer is -2. Negative clock values thus fall into
// the right window. The caller must keep b away from 0.
int64_t FloorDivide(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// What makes particles draw together: the same texture and material flags. A particle
// without a material fits only a run of its like, which is not drawn.
struct RunKey {
  bool hasMaterial = false;
  const GWTexture* texture = nullptr;
  uint32_t flags = 0;
  bool operator==(const RunKey& o) const {
    return hasMaterial == o.hasMaterial && texture == o.texture && flags == o.flags;
  }
};

// Compares by what is drawn, not by material object: two layers with different materials but the
// same texture and flags get equal keys and share a run. It reads through the particle's layer, so
// DrawSorted calls it only for particles that still have a system.
RunKey KeyOf(const GWParticle* p) {
  RunKey key;
  const GWFixedMaterial* m = p->layer ? p->layer->material : nullptr;
  if (m) {
    key.hasMaterial = true;
    key.texture = m->CurrentTexture();
    key.flags = m->materialFlags;
  }
  return key;
}

}  // namespace

GWParticleManager* GWParticleManager::Instance() {
  if (!g_Manager) {
    g_Manager = new GWParticleManager();
    GWInstallGfxFrameHost();
  }
  return g_Manager;
}

// Takes ownership of the manager and deletes the one before. Passing the current manager must
// return early, or it would be deleted while staying installed. The destructor sets g_Manager to
// null, so the assignment has to follow the delete.
void GWParticleManager::SetInstance(GWParticleManager* manager) {
  if (manager == g_Manager) return;
  delete g_Manager;
  g_Manager = manager;
  if (manager) GWInstallGfxFrameHost();
}

void GWParticleManager::DestroyInstance() { SetInstance(nullptr); }

// Only compares addresses and reads nothing through the pointer, so a caller may ask about a
// manager that has already been destroyed.
bool GWParticleManager::Exists(const GWParticleManager* manager) {
  if (!manager) return false;
  const auto& live = LiveManagers();
  return std::find(live.begin(), live.end(), manager) != live.end();
}

GWParticleManager::GWParticleManager() {
  LiveManagers().push_back(this);
  // These byte offsets must agree with what DrawBatch writes: floats 0 to 2 are the position,
  // floats 3 and 4 (from byte 12) the texture coordinates, and bytes 20 to 23 the colour.
  vertexBuffer.SetAttribute(0, 0, 3, GL_FLOAT);
  vertexBuffer.SetAttribute(5, 12, 2, GL_FLOAT);
  vertexBuffer.SetAttribute(10, 20, 4, GL_UNSIGNED_BYTE);
  // Position, texture coordinates and colour: 24 bytes, padded to a multiple of 16.
  const uint32_t stride = (GWVertexBuffer::ComputeStride(vertexBuffer.format) + 15u) & ~15u;
  // The 24 bytes of a vertex become (24 + 15) & ~15 = 32, so 8 bytes at the end of a vertex stay
  // unused and the writer has to step by the stride.
  vertexBuffer.Allocate(kVertexCapacity, stride);
}

GWParticleManager::~GWParticleManager() {
  // Systems outlive the manager only at teardown; they must not reach back into it.
  while (GWParticleSystem* system = activeSystems) {
    // RemoveSystem unlinks the head, which is what makes this loop end.
    RemoveSystem(system, false);
    if (system->manager == this) system->manager = nullptr;
  }
  auto& live = LiveManagers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (g_Manager == this) g_Manager = nullptr;
}

// ---- Systems and particles -------------------------------------------------------------

void GWParticleManager::AddSystem(GWParticleSystem* system) {
  // Listing a system twice would overwrite its next pointer and could close the list into a loop,
  // so both the flag and the list itself are checked.
  if (!system || (system->systemFlags & GW_PSYS_LISTED) || IsListed(system)) return;
  system->manager = this;
  if (!activeSystems) {
    system->next = nullptr;
    activeSystems = system;
  } else {
    // A new system goes in behind the head, which keeps its place: adding C to A, B gives A, C, B.
    system->next = activeSystems->next;
    activeSystems->next = system;
  }
  system->systemFlags |= GW_PSYS_LISTED;
}

bool GWParticleManager::IsListed(const GWParticleSystem* system) const {
  for (const GWParticleSystem* s = activeSystems; s; s = s->next)
    if (s == system) return true;
  return false;
}

// Walks the address of the link instead of the system, so the head needs no case of its own. For a
// system that is not listed the walk ends at null and only its next pointer is cleared.
void GWParticleManager::Unlink(GWParticleSystem* system) {
  GWParticleSystem** link = &activeSystems;
  while (*link && *link != system) link = &(*link)->next;
  if (*link) *link = system->next;
  system->next = nullptr;
}

void GWParticleManager::RemoveSystem(GWParticleSystem* system, bool releaseMaterials) {
  if (!system) return;
  // Comes first, because active particles hold a plain pointer to the system and Update and
  // DrawBatch follow it.
  FreeParticles(system);
  if (releaseMaterials) system->ReleaseData();
  // Needs the system still in the list: the walk stops at it after clearing the mark on its own
  // chain target. Unlinking earlier would let the walk run to the end and miss that target.
  for (GWParticleSystem* s = activeSystems; s; s = s->next) {
    if (s->chainLink) s->chainLink->systemFlags &= ~GW_PSYS_LINKED;
    if (s == system) break;
  }
  system->chainLink = nullptr;
  // Cuts the links that lead here from other systems, since DrawSorted would otherwise follow a
  // chain into a removed system.
  for (GWParticleSystem* s = activeSystems; s; s = s->next)
    if (s->chainLink == system) s->chainLink = nullptr;
  Unlink(system);
  system->systemFlags &= ~GW_PSYS_RUN_TIME_MASK;
}

// Pops systems from the head, so no search is needed. A link to an already popped system may
// remain for a moment, but it is cleared when its holder is popped in turn.
void GWParticleManager::RemoveAllSystems() {
  while (GWParticleSystem* system = activeSystems) {
    FreeParticles(system);
    if (system->chainLink) system->chainLink->systemFlags &= ~GW_PSYS_LINKED;
    system->chainLink = nullptr;
    activeSystems = system->next;
    system->next = nullptr;
    system->systemFlags &= ~GW_PSYS_RUN_TIME_MASK;
  }
}

// before must be the particle's direct predecessor in the active list, or null when the particle
// is the head. The system pointer is cleared last because the live count is lowered through it;
// afterwards null tells the draw code that the particle was freed.
void GWParticleManager::ReleaseParticle(GWParticle* particle, GWParticle* before) {
  (before ? before->next : activeParticles) = particle->next;
  particle->next = freeParticles;
  freeParticles = particle;
  if (particle->system && particle->system->liveCount > 0) --particle->system->liveCount;
  if (liveCount > 0) --liveCount;
  ++freeCount;
  particle->system = nullptr;
}

void GWParticleManager::FreeParticles(GWParticleSystem* system) {
  if (!system || liveCount == 0) return;
  GWParticle* before = nullptr;
  for (GWParticle* p = activeParticles; p && system->liveCount > 0;) {
    // Read before the release, which points the particle's next into the free list. before moves
    // on only past particles that stay, so it remains the predecessor of the following one.
    GWParticle* next = p->next;
    if (p->system == system)
      ReleaseParticle(p, before);
    else
      before = p;
    p = next;
  }
}

// Reuses freed particles first, then takes untouched pool slots by raising highWater, and returns
// null when both run out. Age, size, colour and the other fields still hold what the last use
// left, so the caller must set them.
GWParticle* GWParticleManager::AllocParticle(GWParticleSystem* system) {
  // A system at its maximum takes no more: the maximum is the most it may hold at once.
  if (!system || system->liveCount >= system->maxParticles) return nullptr;
  GWParticle* p = nullptr;
  if (freeParticles) {
    p = freeParticles;
    freeParticles = p->next;
  } else if (highWater < kPoolSize) {
    p = &pool[highWater++];
  } else {
    return nullptr;
  }
  p->next = activeParticles;
  activeParticles = p;
  p->system = system;
  // Whoever holds particles of this manager must be able to give them back.
  if (!system->manager) system->manager = this;
  ++system->liveCount;
  ++liveCount;
  --freeCount;
  return p;
}

// ---- The frame's advance ---------------------------------------------------------------

void GWParticleManager::Update(GWCamera* view, float seconds, float clockTicks, uint32_t rate) {
  lastClock = clockTicks;
  lastSeconds = seconds;
  camera = view;
  frameRate = rate;

  for (GWParticleSystem* s = activeSystems; s; s = s->next) {
    if ((s->nodeFlags & GW_NODE_HIDDEN) || !s->plugin || !(s->systemFlags & GW_PSYS_PLAYING)) continue;
    s->UpdateWorldTransform(nullptr);
    s->boxMinimum = GWVector3();
    s->boxMaximum = GWVector3();
    s->plugin->UpdateSystem(s, clockTicks, seconds);
  }

  // Ages and delays count in ticks while motion counts in seconds. At 4800 ticks a second a step
  // of 0.05 seconds is 240 ticks.
  const float ticks = seconds * kTicksPerSecond;
  GWParticle* before = nullptr;
  for (GWParticle* p = activeParticles; p;) {
    GWParticle* next = p->next;
    GWParticleSystem* s = p->system;
    // A delay of 100 with steps of 80 ticks leaves 20, so the particle waits; the next step leaves
    // -60 and it is updated, ageing by the full 80.
    p->birthDelay -= ticks;
    if (p->birthDelay > 0.0f || !s) {
      before = p;
      p = next;
      continue;
    }
    // The age is tested before it grows. With a lifetime of 100 and steps of 80, the passes see
    // ages 0, 80 and 160: the first two update the particle and the third releases it.
    if (!(p->age > p->lifetime)) {
      // Hiding a system freezes its particles in place, but the ageing below still runs, so they
      // can die unseen.
      if (!(s->nodeFlags & GW_NODE_HIDDEN)) {
        p->acceleration = GWVector3();
        // A system whose plug-in has gone moves nothing (its particles still age out).
        if (s->plugin) s->plugin->UpdateParticle(p, clockTicks, seconds);
        // A fully transparent or sizeless particle does not move, gains no speed, keeps its old
        // depth key and adds nothing to the box.
        if (p->colour[3] > 0 && p->size > 0.0f) {
          // The velocity is advanced first and the position then uses the new value: from rest, an
          // acceleration of 10 over 0.1 seconds gives a velocity of 1 and a move of 0.1.
          p->velocity.x += p->acceleration.x * seconds;
          p->velocity.y += p->acceleration.y * seconds;
          p->velocity.z += p->acceleration.z * seconds;
          p->position.x += p->velocity.x * seconds;
          p->position.y += p->velocity.y * seconds;
          p->position.z += p->velocity.z * seconds;
          float depth = 0.0f;
          if (view) {
            float c[4];
            TransformPoint(c, p->position, view->viewProjection);
            // The perspective divide. On the camera plane c[3] is 0 and the result may be infinite
            // or not a number, which CompareParticleDepth allows for.
            depth = c[2] / c[3];
          }
          // The factor scales the keys of one system, so it can shift its particles in the order
          // against those of other systems.
          p->depthKey = depth * s->depthFactor;
          const float h = p->size * 0.5f;
          s->boxMinimum.x = std::min(s->boxMinimum.x, p->position.x - h);
          s->boxMinimum.y = std::min(s->boxMinimum.y, p->position.y - h);
          s->boxMinimum.z = std::min(s->boxMinimum.z, p->position.z - h);
          s->boxMaximum.x = std::max(s->boxMaximum.x, p->position.x + h);
          s->boxMaximum.y = std::max(s->boxMaximum.y, p->position.y + h);
          s->boxMaximum.z = std::max(s->boxMaximum.z, p->position.z + h);
        }
      }
      p->age += ticks;
      before = p;
    } else {
      ReleaseParticle(p, before);
      GWParticleSystemPlugin* plugin = s->plugin;
      const GWParticleEmitter* first =
          plugin && plugin->GetEmitterCount() > 0 ? plugin->GetEmitter(0) : nullptr;
      // A system leaves the list when its last particle dies and its first emitter has stopped;
      // the state of further emitters is not asked. RestartEffectTable lists it again.
      if (s->liveCount == 0 && first && (first->flags & GW_EMITTER_STOPPED)) {
        s->systemFlags &= ~GW_PSYS_PLAYING;
        // Its live count is 0: the particle list is not walked, so `before` stays valid.
        RemoveSystem(s, false);
      }
    }
    p = next;
  }
}

// ---- The frame's draw ------------------------------------------------------------------

void GWParticleManager::BuildBillboardBases(const GWCamera* view) {
  // The first pair is the camera's right and up axes in world space, taken from the rotation part
  // of the view matrix, so those quads face the viewer. The other three pairs lie in the XY, YZ
  // and XZ planes, in the order of the index DrawBatch picks.
  const float* v = view->view.m;
  const GWVector3 axes[4][2] = {
      {GWVector3(v[0], v[4], v[8]), GWVector3(v[1], v[5], v[9])},
      {GWVector3(-1, 0, 0), GWVector3(0, -1, 0)},
      {GWVector3(0, -1, 0), GWVector3(0, 0, 1)},
      {GWVector3(0, 0, 1), GWVector3(1, 0, 0)},
  };
  for (int b = 0; b < 4; ++b) {
    const GWVector3& R = axes[b][0];
    const GWVector3& U = axes[b][1];
    // -R - U, R - U, R + U, -R + U.
    const float sr[4] = {-1, 1, 1, -1};
    const float su[4] = {-1, -1, 1, 1};
    // Stored by component: four x values, four y, four z, then ones, so corner c is read at c, 4 +
    // c and 8 + c. In base 1 corner 0 is -R - U = (1, 1, 0).
    float* out = billboardBases[b];
    for (int c = 0; c < 4; ++c) {
      out[c] = sr[c] * R.x + su[c] * U.x;
      out[4 + c] = sr[c] * R.y + su[c] * U.y;
      out[8 + c] = sr[c] * R.z + su[c] * U.z;
      out[12 + c] = 1.0f;
    }
  }
}

// Appends b to the end of the chain that starts at a. Boxes that merely touch count as
// overlapping. If a overlaps both b and c, the chain becomes a, b, c even when b and c are apart.
void GWParticleManager::ChainOverlappingSystems(GWParticleSystem* b, GWParticleSystem* a) {
  if (!a || !b || a == b) return;
  const bool overlap = a->boxMinimum.x <= b->boxMaximum.x && b->boxMinimum.x <= a->boxMaximum.x &&
                       a->boxMinimum.y <= b->boxMaximum.y && b->boxMinimum.y <= a->boxMaximum.y &&
                       a->boxMinimum.z <= b->boxMaximum.z && b->boxMinimum.z <= a->boxMaximum.z;
  if (!overlap) return;
  GWParticleSystem* last = a;
  for (uint32_t steps = 0; last->chainLink; ++steps) {
    if (last->chainLink == b || steps >= kMaxChainSteps) return;
    last = last->chainLink;
  }
  // The mark means that some chain already leads to b; a second link would put it in two chains.
  if (b->systemFlags & GW_PSYS_LINKED) return;
  b->systemFlags |= GW_PSYS_LINKED;
  last->chainLink = b;
}

void GWParticleManager::Render(GWCamera* view) {
  if (!activeSystems || !view) return;
  BuildBillboardBases(view);
  for (GWParticleSystem* s = activeSystems; s; s = s->next) {
    s->systemFlags &= ~(GW_PSYS_GATHERED | GW_PSYS_FRAME_SPARE);
    if (s->liveCount == 0) continue;
    const bool inside = GWCamera::ClassifyBox(view, s->boxMinimum, s->boxMaximum) == 0;
    if (inside && !(s->nodeFlags & GW_NODE_HIDDEN)) {
      s->systemFlags &= ~GW_PSYS_CULLED;
      if (s->chainLink) s->chainLink->systemFlags &= ~GW_PSYS_LINKED;
    } else {
      s->systemFlags |= GW_PSYS_CULLED;
    }
  }
  // Demanding that a candidate has no link of its own keeps chains free of loops: what is appended
  // is always an end and cannot lead back.
  auto chainable = [](const GWParticleSystem* s) {
    return s->liveCount > 0 && !(s->systemFlags & GW_PSYS_CULLED) && !s->chainLink;
  };
  // a is tested once, before the inner loop. The first match gives it a link, yet later matches
  // must still be able to join its chain.
  for (GWParticleSystem* a = activeSystems; a; a = a->next) {
    if (!chainable(a)) continue;
    for (GWParticleSystem* b = activeSystems; b; b = b->next)
      if (chainable(b)) ChainOverlappingSystems(b, a);
  }
  sortCount = 0;
  DrawSorted();
}

// Appends the particles of the system's draw lists to the sort array; the system must have a
// plug-in. On false, lists already appended stay and are still drawn, but the system is not marked
// as gathered.
bool GWParticleManager::Gather(GWParticleSystem* system) {
  GWParticleSystemPlugin* plugin = system->plugin;
  for (uint32_t i = 0; i < plugin->GetLayerCount(); ++i) {
    const GWParticleLayer* layer = plugin->GetLayer(i);
    if (!layer || layer->drawIndex >= system->drawListCount) continue;
    const GWParticleSystem::DrawList& list = system->drawLists[layer->drawIndex];
    if (list.count == 0) continue;
    // The array is never filled to its last slot: with a capacity of 100 and 90 entries in it, a
    // list of 9 fits and a list of 10 is refused.
    if (sortCount + list.count >= kSortCapacity) return false;
    for (uint32_t k = 0; k < list.count; ++k) sortArray[sortCount++] = list.particles[k];
  }
  system->systemFlags |= GW_PSYS_GATHERED;
  return true;
}

// Takes pointers to array elements, as qsort would pass them. The greater key comes first, so
// blending runs from far to near, and null entries go to the end.
int GWParticleManager::CompareParticleDepth(const void* a, const void* b) {
  const GWParticle* p = *static_cast<const GWParticle* const*>(a);
  const GWParticle* q = *static_cast<const GWParticle* const*>(b);
  if (!p || !q) return (p ? 0 : 1) - (q ? 0 : 1);
  // A key without a value (a point on the camera plane) sorts as the nearest.
  const float kp = std::isnan(p->depthKey) ? -INFINITY : p->depthKey;
  const float kq = std::isnan(q->depthKey) ? -INFINITY : q->depthKey;
  // Both keys are real numbers or infinities by now. A value that is not a number would compare
  // equal to all others and break the consistent order std::sort requires.
  if (kp > kq) return -1;
  if (kp < kq) return 1;
  return 0;
}

void GWParticleManager::DrawSorted() {
  for (GWParticleSystem* s = activeSystems; s; s = s->next) {
    if (!s->plugin || (s->systemFlags & GW_PSYS_CULLED) || s->liveCount == 0) continue;
    // When the array is full the gathering ends, and systems further down the list are not drawn
    // in this frame.
    if (!(s->systemFlags & GW_PSYS_GATHERED) && !Gather(s)) break;
    bool full = false;
    uint32_t steps = 0;
    // Chained systems are gathered right after the one that leads to them, so when space runs
    // short, systems that overlap tend to get in together. The sort that follows decides the order
    // on screen.
    for (GWParticleSystem* c = s->chainLink; c && steps < kMaxChainSteps; c = c->chainLink, ++steps) {
      if ((c->systemFlags & GW_PSYS_GATHERED) || !c->plugin) continue;
      if (!Gather(c)) {
        full = true;
        break;
      }
    }
    if (full) break;
  }
  if (sortCount == 0) return;
  // std::sort with the strict weak order: qsort may allocate a buffer each frame.
  std::sort(sortArray, sortArray + sortCount,
            [](const GWParticle* a, const GWParticle* b) { return CompareParticleDepth(&a, &b) < 0; });

  uint32_t i = 0;
  // A run covers neighbours only. Keys A, A, B, A give three runs, because joining the last A to
  // the first two would draw it before the farther B.
  while (i < sortCount) {
    const uint32_t start = i;
    bool keyed = false;
    RunKey run;
    for (; i < sortCount; ++i) {
      const GWParticle* p = sortArray[i];
      // Freed since the update: its layer may belong to a plug-in that has gone, so it is
      // not read; the particle fits any run and DrawBatch passes over it.
      if (!p->system) continue;
      const RunKey key = KeyOf(p);
      if (!keyed) {
        run = key;
        keyed = true;
      } else if (!(key == run)) {
        // i stays on the particle that did not fit, so it opens the next run. The first particle
        // with a key is always accepted, so the outer loop moves forward.
        break;
      }
    }
    if (keyed && run.hasMaterial) DrawBatch(sortArray, start, i);
  }
}

void GWParticleManager::DrawBatch(GWParticle** sorted, uint32_t start, uint32_t end) {
  GWBaseRenderer* r = GWBaseRenderer::Active();
  if (!r || !sorted || !vertexBuffer.data || !r->Has2DBatch()) return;
  const GWParticle* first = nullptr;
  // The particles of a run share one key, so the first one still in use can answer for the run.
  for (uint32_t k = start; k < end && !first; ++k)
    if (sorted[k]->system) first = sorted[k];
  if (!first || !first->layer) return;

  uint8_t* const base = vertexBuffer.data;
  uint8_t* write = base;
  uint32_t n = 0;
  const GWParticleSystem* previous = nullptr;
  const GWParticle* lastDrawn = nullptr;
  float cw = 0, ch = 0, uo = 0, vo = 0;
  const float* corners = billboardBases[0];
  uint8_t c[4] = {0, 0, 0, 0};

  // Draws the n quads written so far and starts again at the front of the buffer. It must run only
  // after a quad was written, since it reads lastDrawn. Clearing previous makes the next quad load
  // its system's values again.
  auto flush = [&]() {
    r->BindVertexBuffer(&vertexBuffer);
    r->ApplyMaterial(lastDrawn->layer ? lastDrawn->layer->material : nullptr);
    r->DrawQuadStrip(n);
    n = 0;
    write = base;
    previous = nullptr;
  };

  // Corner order of a quad's four vertices in the strip, and their corner coordinates.
  static const int kCorner[4] = {3, 2, 0, 1};  // -R + U, R + U, -R - U, R - U
  static const float kS[4] = {0, 1, 0, 1};
  static const float kT[4] = {0, 0, 1, 1};
  static const float kSpinA[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
  static const float kSpinB[4] = {-0.5f, -0.5f, 0.5f, 0.5f};

  for (uint32_t k = start; k < end; ++k) {
    GWParticle* p = sorted[k];
    if (!p->system) {
      p->age = 2.0f * p->lifetime;
      continue;
    }
    if (p->system != previous) {
      const GWParticleSystem* s = p->system;
      // Turns the cell from texels into fractions of the texture: in a texture 256 wide, a cell 64
      // wide at 128 gives cw = 0.25 and uo = 0.5, so s covers 0.5 to 0.75.
      const float su = 1.0f / s->textureWidth, sv = 1.0f / s->textureHeight;
      cw = s->cellWidth * su;
      ch = s->cellHeight * sv;
      uo = s->cellLeft * su;
      vo = s->cellTop * sv;
      const uint32_t f = s->systemFlags;
      // The first plane flag found wins, in the order XY, YZ, XZ; with none the quad faces the
      // camera.
      const int b = (f & GW_PSYS_PLANE_XY) ? 1 : (f & GW_PSYS_PLANE_YZ) ? 2 : (f & GW_PSYS_PLANE_XZ) ? 3 : 0;
      corners = billboardBases[b];
      for (int i = 0; i < 4; ++i) c[i] = p->colour[i];
      previous = s;
    }
    if (p->flags & GW_PARTICLE_COLOUR) {
      for (int i = 0; i < 4; ++i) c[i] = p->colour[i];
    } else {
      // Alpha is taken from the particle itself even when its colour is not, so particles of one
      // system can fade separately.
      c[3] = p->colour[3];
    }
    const bool spin = (p->flags & GW_PARTICLE_SPIN) != 0;
    // The spin turns the texture coordinates about the middle of the cell, not the quad. At angle
    // 0 the cosine is -1, so the first vertex gets (1, 1) where an unspun quad has (0, 0).
    const float theta = p->angle + kGWParticlePi;
    const float cosT = spin ? std::cos(theta) : 1.0f, sinT = spin ? std::sin(theta) : 0.0f;
    for (int v = 0; v < 4; ++v) {
      const int corner = kCorner[v];
      float* out = reinterpret_cast<float*>(write);
      // The corners lie at plus and minus one along the axes, so a size of 2 gives a quad 4 units
      // wide.
      out[0] = corners[corner] * p->size + p->position.x;
      out[1] = corners[4 + corner] * p->size + p->position.y;
      out[2] = corners[8 + corner] * p->size + p->position.z;
      float s = kS[v], t = kT[v];
      if (spin) {
        s = kSpinA[v] * cosT - kSpinB[v] * sinT + 0.5f;
        t = kSpinA[v] * sinT + kSpinB[v] * cosT + 0.5f;
      }
      out[3] = uo + cw * s;
      out[4] = -(vo + ch * t);
      for (int i = 0; i < 4; ++i) write[20 + i] = c[i];
      write += vertexBuffer.stride;
    }
    lastDrawn = p;
    // The write position goes back to the start only in flush, so the buffer must hold at least
    // four vertices for each of kQuadsPerDraw quads.
    if (++n == kQuadsPerDraw) flush();
  }
  // A run may end in particles freed since the update: what was written is still drawn.
  if (n > 0) flush();
}

// ---- Effect tables ---------------------------------------------------------------------

void GWParticleManager::StartEffectTable(GWNode* node, GWEffectTableEntry* table,
                                         GWParticleSystemNotify* notify) {
  if (!table) return;
  // A table ends at the entry whose system name is null.
  for (GWEffectTableEntry* e = table; e->systemName; ++e) {
    if (!e->plugin) continue;
    GWRef* found = node ? node->FindChild(e->systemName, GW_TYPE_PARTICLE_SYSTEM) : nullptr;
    auto* system = static_cast<GWParticleSystem*>(found);
    // On a repeated start the entry may find another system or none; the old one must then forget
    // the entry before the pointer to it is replaced.
    if (e->system && e->system != system) e->system->RemoveBoundEntry(e);
    e->system = system;
    if (!system) continue;
    system->AddBoundEntry(e);
    // A system that already has a manager is only bound to the entry; its plug-in, listener and
    // materials stay as they are.
    if (system->manager) continue;
    system->effectTable = table;
    system->notify = notify;
    system->manager = this;
    GWParticleSystem::SetPlugin(system, e->plugin);
    system->CreateData();
    AddSystem(system);
    // node cannot be null here, since a system was found through it.
    AssetFileLoadClass* loader = node->owner;
    if (!loader) continue;
    for (uint32_t i = 0; i < e->plugin->GetLayerCount(); ++i) {
      GWParticleLayer* layer = e->plugin->GetLayer(i);
      if (!layer) continue;
      // Particles draw through the fixed pipeline: a material of another kind is no use.
      auto* material =
          dynamic_cast<GWFixedMaterial*>(loader->FindAsset(GW_TYPE_ANY_MATERIAL, layer->materialName));
      // When no fitting material is found, the layer keeps the one it has.
      if (material) layer->SetMaterial(material);
    }
  }
}

void GWParticleManager::RestartEffectTable(GWEffectTableEntry* table) {
  if (!table) return;
  for (GWEffectTableEntry* e = table; e->systemName; ++e) {
    GWParticleSystem* system = e->system;
    if (!system) continue;
    system->systemFlags |= GW_PSYS_PLAYING;
    const int64_t t = TruncToInt(lastClock);
    const int64_t step = system->tickStep;
    // Puts the start base in the middle of the window that holds the last update's clock: t = 1000
    // with a step of 160 gives 6 * 160 + 80 = 1040. Without a positive step the clock itself is
    // used.
    system->startBase =
        step > 0 ? static_cast<float>(FloorDivide(t, step) * step + step / 2) : static_cast<float>(t);
    GWParticleSystemPlugin* plugin = system->plugin;
    if (!plugin) continue;
    for (uint32_t i = 0; i < plugin->GetEmitterCount(); ++i) {
      if (GWParticleEmitter* emitter = plugin->GetEmitter(i)) {
        emitter->flags &= ~(GW_EMITTER_RESTART_CLEARED | GW_EMITTER_STOPPED);
        emitter->spare = 0.0f;
        // No window of this play is processed yet. The start base is the window of the last
        // update, so the next update is usually a window later: without this the first
        // window of the play (the window of the restart) would count as done and its
        // particles would never come.
        emitter->lastWindow = 0;
      }
    }
    // The system's manager may have been destroyed since, so it is looked up before use. The
    // particles must go back to the lists of the manager they came from.
    GWParticleManager* owner = Exists(system->manager) ? system->manager : this;
    owner->FreeParticles(system);
    // A system that had played to its end was taken off the list, and Update would not reach it
    // without this.
    if (!(system->systemFlags & GW_PSYS_LISTED)) owner->AddSystem(system);
    if (system->notify)
      system->notify->OnParticleSystemEvent(static_cast<uint32_t>(t), GW_PARTICLE_EVENT_RESTARTED,
                                            system->effectTable);
  }
}

// Stops emission only: living particles go on until they age out, and the listener is told at
// once, not when the last one dies.
void GWParticleManager::StopEffectTable(GWEffectTableEntry* table) {
  if (!table) return;
  for (GWEffectTableEntry* e = table; e->systemName; ++e) {
    GWParticleSystem* system = e->system;
    if (!system || !system->plugin) continue;
    GWParticleSystemPlugin* plugin = system->plugin;
    for (uint32_t i = 0; i < plugin->GetEmitterCount(); ++i) {
      if (GWParticleEmitter* emitter = plugin->GetEmitter(i)) emitter->flags |= GW_EMITTER_STOPPED;
    }
    if (system->notify)
      system->notify->OnParticleSystemEvent(0, GW_PARTICLE_EVENT_STOPPED, system->effectTable);
  }
}

// Removes the particles at once but leaves the systems listed and their emitters as they were, so
// emission may continue.
void GWParticleManager::ClearEffectTable(GWEffectTableEntry* table) {
  if (!table) return;
  for (GWEffectTableEntry* e = table; e->systemName; ++e)
    if (e->system) FreeParticles(e->system);
}

// Undoes the binding on both sides, so neither the entry nor the system keeps a pointer to the
// other. Materials stay with the layers.
void GWParticleManager::DetachEffectTable(GWEffectTableEntry* table) {
  if (!table) return;
  for (GWEffectTableEntry* e = table; e->systemName; ++e) {
    GWParticleSystem* system = e->system;
    if (!system) continue;
    RemoveSystem(system, false);
    system->RemoveBoundEntry(e);
    e->system = nullptr;
  }
}

}  // namespace GlimmerwickGfx
