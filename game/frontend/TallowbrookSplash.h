// The maker's splash screen, the first section of a normal start.
#pragma once
#include "engine/framework/GWGameSection.h"

namespace Vulmoth {

class TallowbrookSplash : public GlimmerwickFramework::GWGameSection {
 public:
  TallowbrookSplash();
  void Begin(uint32_t startTime) override;
  bool Update() override;
  void Render() override;
};

}  // namespace Vulmoth
