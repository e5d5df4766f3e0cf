// A named engine object with entity flags and a pick colour: the base of everything that has
// a name in an asset file. It adds the hooks through which the asset loader resolves names,
// animation sets attach their entries, and each frame applies the attached animation.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

class GWAnimationSetData;
class GWParameter;

// Entity flags.
constexpr uint8_t GW_ENTITY_QUEUED = 0x1;    // registered in a render queue
constexpr uint8_t GW_ENTITY_ANIMATED = 0x2;  // animated this frame (cleared at each render)
constexpr uint8_t GW_ENTITY_PICKABLE = 0x4;  // drawn in a picking pass

class GWEntity : public GWRef {
 public:
  // Answers whether the renderer's last picking read-back holds a colour.
  using GWPickTest = bool (*)(uint8_t red, uint8_t green, uint8_t blue);

  // Empty name, entity flags 0, pick colour (0, 0, 0); the rest as GWRef.
  explicit GWEntity(uint32_t typeId);
  ~GWEntity() override;

  const char* GetName() const override;
  // Clone flags 0; the name when word 0 has GW_CLONE_NAME; the pick colour always; with
  // GW_CLONE_CHILDREN each child of the source re-created through the loader's CreateAsset
  // and copied, then added first, so the copy's children stand in reverse order. A child
  // the loader cannot create is skipped. Subclasses call this first.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Added virtual operations, in slot order.
  // Called by the loader after a file is loaded, to turn names into objects; nothing here.
  virtual void ResolveReferences(AssetFileLoadClass* loader);
  // The animatable parameter of that name; none here.
  virtual GWParameter* GetParameter(const char* name);
  // Attaches an animation-set entry; kinds that can be animated override it. Here the entry
  // is not kept, so no reference is taken on it.
  virtual void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags);
  // Applies the attached animation at a time in ms; flag set means off screen (evaluate
  // cheaply). Nothing here; true.
  virtual bool ApplyAnimation(uint32_t time, bool flag);

  // True when the pick colour is not (0, 0, 0) and the last picking read-back holds it.
  static bool IsPicked(const GWEntity* entity);
  // The renderer installs its colour test here; without one nothing is picked.
  static void SetPickTest(GWPickTest test);

  uint8_t entityFlags = 0;
  // Compared case-sensitively, byte for byte.
  std::string name;
  // Red, green, blue; (0, 0, 0) means the entity cannot be picked.
  uint8_t pickColour[3] = {0, 0, 0};
};

}  // namespace GlimmerwickGfx
