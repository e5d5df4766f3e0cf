// The base of every screen and of the battle: a named object with a frame clock, a
// one-shot timer, an optional child section, and the operations the application calls
// in a fixed order (Begin, Load once, OnEnter, then Tick and Render each frame).
#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/GWAnimationNotify.h"
#include "engine/framework/GWFrameClock.h"

namespace GlimmerwickFramework {

class GWFile;

class GWGameSection : public GlimmerwickGfx::GWAnimationNotify {
 public:
  // Flag values (values, not bit positions).
  static constexpr uint32_t kFlagBegun = 0x1;
  static constexpr uint32_t kFlagLoaded = 0x2;
  static constexpr uint32_t kFlagTimerArmed = 0x4;

  GWGameSection(const std::string& name, uint32_t flags);
  ~GWGameSection() override;

  uint32_t OnAnimationNotify(uint32_t, uint32_t, uint32_t, GlimmerwickGfx::GWAnimationSet*) override { return 0; }
  uint32_t OnAnimationEvent(uint32_t, uint32_t, uint32_t, GlimmerwickGfx::GWAnimation*) override { return 0; }
  virtual void Begin(uint32_t startTime);
  virtual void OnEnter(uint32_t) {}
  virtual void Unload();
  virtual void Load();
  // Consumes the input state; true when it handled the input (the base loop ignores it).
  virtual bool Update() = 0;
  virtual void Render() = 0;
  virtual void SetTimer(float ms, uint32_t event);
  virtual void OnTimer(uint32_t) {}
  virtual void LoadState(GWFile*) {}
  virtual void SaveState(GWFile*) {}
  virtual void Tick(uint32_t time);
  virtual void HookA(uint32_t, uint32_t) {}
  virtual void HookB(uint32_t) {}
  virtual uint8_t IsActive() const { return active; }
  virtual uint8_t IsVisible() const { return visible; }
  virtual uint8_t GetSpareFlag() const { return spareFlag; }
  virtual void SetVisible(uint8_t v) { visible = v; }
  virtual void SetActive(uint8_t a) { active = a; }

  float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::string name;
  uint32_t flags = 0;
  uint8_t visible = 1;
  uint8_t active = 1;
  uint8_t spareFlag = 0;
  float timer = -1.0f;
  uint32_t timerEvent = 0;
  GlimmerwickGfx::GWFrameClock frameClock;
  GWGameSection* parentSection = nullptr;
  GWGameSection* childSection = nullptr;

 private:
  void DetachFromApplication();
};

}  // namespace GlimmerwickFramework
