// Probe kinds for the loader and dispatcher tests: dummies and bones that log their
// deletion, and a record kind that is not a node. A ProbeKinds object puts their factory
// rows in place of the built-in ones and restores those when it goes.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWDummy.h"

namespace AssetTest {

// "delete <name>" lines, oldest first.
std::vector<std::string>& DeleteLog();

class ProbeDummy : public GlimmerwickGfx::GWDummy {
 public:
  ~ProbeDummy() override;
  // Released when the dummy is deleted (a node holding another object of its loader).
  GlimmerwickGfx::GWRef* held = nullptr;
};

class ProbeBone : public GlimmerwickGfx::GWBone {
 public:
  ~ProbeBone() override;
};

// A named object that is not a node, under a kind id the engine leaves to records.
class ProbeRecord : public GlimmerwickGfx::GWEntity {
 public:
  static constexpr uint32_t kTypeId = GlimmerwickGfx::GW_TYPE_ANIMATION_PARAM;
  ProbeRecord() : GWEntity(kTypeId) {}
  ~ProbeRecord() override;
};

class ProbeKinds {
 public:
  ProbeKinds();
  ~ProbeKinds();

 private:
  GlimmerwickGfx::AssetFactoryRow saved_[3];
};

}  // namespace AssetTest
