// A section that records every call the application makes on it, and an application
// whose tick count the test sets.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWGameSection.h"

class TestApp : public GlimmerwickFramework::GWGameApp {
 public:
  uint32_t now = 1000;
  // Runs one frame at time t.
  void FrameAt(uint32_t t) {
    now = t;
    Tick();
  }

 protected:
  // Frames take their time from here, so a test sets a frame's exact length: stamps 5000 and 5016
  // give 16 ms.
  uint32_t ReadTickCount() const override { return now; }
};

class RecordingSection : public GlimmerwickFramework::GWGameSection {
 public:
  RecordingSection(const std::string& n, std::vector<std::string>* log) : GWGameSection(n, 8), log_(log) {}
  // Writes to the log too, so the log must outlive the section.
  ~RecordingSection() override { Add("~"); }
  void Begin(uint32_t t) override {
    Add("Begin");
    GWGameSection::Begin(t);
  }
  void Load() override {
    Add("Load");
    GWGameSection::Load();
    if (onLoad) onLoad();
  }
  void OnEnter(uint32_t) override { Add("OnEnter"); }
  void Tick(uint32_t t) override {
    // Logged before the base call, so that an Update or OnTimer it leads to comes after "Tick" in
    // the log.
    Add("Tick");
    GWGameSection::Tick(t);
  }
  bool Update() override {
    Add("Update");
    if (onUpdate) onUpdate();
    return true;
  }
  // Reads the flag at the time of the call: a section drawn before its Begin logs
  // "Render(unbegun)".
  void Render() override { Add(std::string("Render") + ((flags & kFlagBegun) ? "" : "(unbegun)")); }
  void OnTimer(uint32_t event) override { Add("OnTimer " + std::to_string(event)); }

  std::function<void()> onUpdate;
  std::function<void()> onLoad;

 private:
  // Tests compare whole entries such as "A.OnTimer 7", so changing this format breaks them.
  void Add(const std::string& what) { log_->push_back(name + "." + what); }
  std::vector<std::string>* log_;
};
