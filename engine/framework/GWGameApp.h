// The base of the one application object: owns the current section, carries out
// section switches at the start of a frame, runs the frame, and holds the input state
// that the window procedure fills and the sections consume.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWInput.h"

namespace GlimmerwickFramework {

class GWGameSection;

class GWGameApp {
 public:
  GWGameApp(const std::string& applicationName, const std::string& companyName, const std::string& shortName);
  GWGameApp();
  virtual ~GWGameApp();
  GWGameApp(const GWGameApp&) = delete;
  GWGameApp& operator=(const GWGameApp&) = delete;

  virtual void Start(GWGameSection* first);
  virtual void Tick();
  virtual void RequestQuit() { quit = 1; }
  virtual void ShowDebugText(const std::string&) {}
  virtual void PauseClock();
  virtual void ResumeClock();
  virtual void Suspend();
  virtual void Resume();

  // Requests a switch to `next`, carried out at the start of the next frame; `next`
  // becomes current at once. With deleteOld the section current now is deleted then.
  void ChangeSection(GWGameSection* next, bool deleteOld);
  // Takes a pointer record from the window procedure, flipping y to bottom-up.
  void SetInputEvent(const GWPointerEvent& e);

  // The one application object, or null.
  static GWGameApp* Get();

  uint8_t deleteOld = 0;
  GWGameSection* currentSection = nullptr;
  GWGameSection* previousSection = nullptr;
  std::string previousSectionName;
  GWKeyEvent keyQueue[kGWKeyQueueSize];
  uint32_t keyCount = 0;
  GWPointerEvent pointerEvent;
  uint32_t keyWritePosition = 0;
  uint32_t pointerPhase = GW_POINTER_IDLE;
  uint8_t version[3] = {1, 0, 0};
  std::string applicationName = "Unknown";
  std::string companyName = "Unknown";
  std::string shortName = "Unknown";
  uint8_t quit = 0;
  uint8_t switchPending = 0;
  uint32_t frameTime = 0;

 protected:
  // The system tick count; a test replaces it to drive frames with chosen times.
  virtual uint32_t ReadTickCount() const;
  // Carries out a pending switch; the frame that does it does nothing else.
  void CarryOutSwitch();

 private:
  // Puts a section on the list of those to delete at the next switch, once.
  void DeferDelete(GWGameSection* section);
  // Takes a section that is current again off that list.
  void KeepSection(GWGameSection* section);

  // Old sections whose deletion a later request overtook; deleted at the next switch.
  std::vector<GWGameSection*> deferredDeletes_;
};

}  // namespace GlimmerwickFramework
