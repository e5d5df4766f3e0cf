// The particle service: one manager for the whole program, advanced once a frame by the
// render queue's Update and drawn by its Render after the scene's meshes. It keeps its own
// clock in ticks (4800 a second), advanced by the frame's seconds times a clock speed the
// game sets; nothing moves while the speed is 0. The pool, the systems and their drawing
// live here too.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

class GWCamera;

class GWParticleManager {
 public:
  static constexpr float kTicksPerSecond = 4800.0f;

  // The manager, made on first use with clock 0 and clock speed 0.
  static GWParticleManager* Instance();
  // Makes `manager` the one Instance returns, deleting the one there was (a test installs
  // a double this way); null leaves none, so the next Instance makes a new one.
  static void SetInstance(GWParticleManager* manager);
  // Deletes the manager (the application's teardown).
  static void DestroyInstance();

  GWParticleManager();
  virtual ~GWParticleManager();
  GWParticleManager(const GWParticleManager&) = delete;
  GWParticleManager& operator=(const GWParticleManager&) = delete;

  // The frame's advance: seconds is the frame's seconds times the clock speed (0 while the
  // section's clock is paused), clockTicks the manager's clock before this frame's advance;
  // the frame rate is kept.
  virtual void Update(GWCamera* camera, float seconds, float clockTicks, uint32_t frameRate);
  // The frame's draw, after the scene's opaque and transparent entries, never while picking.
  virtual void Render(GWCamera* camera);

  float clock = 0.0f;       // ticks
  float clockSpeed = 0.0f;  // 1 at normal game speed
  uint32_t frameRate = 0;
};

}  // namespace GlimmerwickGfx
