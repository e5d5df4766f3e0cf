// The animation of a material's texture coordinates: a TRS animation (translation,
// rotation and scale of the coordinates) with a fourth channel of byte-valued keys. The
// channel operations address the fourth channel when asked for channel 3; the channel
// count stays 3. What the byte means is up to the user of the animation.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/GWAnimationTRS.h"
#include "engine/gfx/GWKeyframe_ParamLinear.h"

namespace GlimmerwickGfx {

class GWAnimationUV : public GWAnimationTRS {
 public:
  static constexpr uint32_t kByteChannel = 3;

  // The byte of the fourth channel at the animation's play position.
  using ByteEvaluator = uint8_t (*)(const GWAnimationUV& animation);

  GWAnimationUV();
  ~GWAnimationUV() override;

  // Cloning a UV animation copies nothing.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  uint8_t GetChannelFlags(uint32_t channel) const override;
  void SetChannelFlags(uint8_t flags, uint32_t channel) override;
  void ClearChannelFlags(uint8_t flags, uint32_t channel) override;
  uint32_t GetInterpolation(uint32_t channel) const override;
  void SetInterpolation(uint32_t value, uint32_t channel) override;
  // The TRS choice for channels 0 to 2; the fourth channel: no keys, none; one key, its
  // byte; more keys while CHANNEL 0's interpolation is 1, the byte of the key in force;
  // otherwise none.
  void SelectEvaluators() override;
  // The TRS linking; then the fourth channel's keys are linked when its interpolation is
  // 1 or 4, and otherwise the box "cpp\GWAnimationUV,132" is shown and they stay apart.
  void LinkKeys() override;
  // As the animation base: no record, so that no node is ever driven by a UV animation.
  GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut) override;
  // Advances the animation to the time and builds its texture matrix from the three TRS
  // channels (translation, rotation and scale of the texture coordinates), as a TRS
  // animation builds a local matrix. *resultOut (when given) gets the listener's answer.
  // The matrix, or none before the first evaluation that ran.
  const GWMatrix44* EvaluateTextureMatrix(uint32_t time, uint32_t* resultOut);
  // The texture matrix of the last evaluation, or none.
  const GWMatrix44* TextureMatrix() const;

  // Channels 0 to 2 as a TRS animation; channel 3: its count becomes n, and the keys are
  // made only when its interpolation is 1 or 4.
  void AllocKeys(uint32_t channel, uint32_t n);
  // The fourth channel's byte at the play position; false (out unchanged) without an
  // evaluator.
  bool EvaluateByte(uint8_t& out) const;

  std::unique_ptr<GWKeyframe_ParamLinear[]> byteKeys;
  uint32_t byteKeyCount = 0;
  ByteEvaluator byteEvaluator = nullptr;
  uint32_t byteInterpolation = 0;
  uint8_t byteChannelFlags = 0;
};

}  // namespace GlimmerwickGfx
