// Payload decoding of the configuring chunks, field by field in file order.
#include "engine/gfx/AssetChunkPayloads.h"

#include "engine/gfx/AssetFileChunkFile.h"

namespace GlimmerwickGfx {

bool ReadMaterialPayload(AssetFileChunkFile& file, uint32_t& position, AssetMaterialPayload& out) {
  out.flags = file.ReadInt(position);
  return !file.ReadFailed();
}

// The return value tells whether the bytes were there, hasValue whether the kind is one that
// carries a value. A caller needs both before it uses the record.
bool ReadParameterPayload(AssetFileChunkFile& file, uint32_t& position, GWValueRecord& out, bool& hasValue) {
  out = GWValueRecord();
  hasValue = true;
  out.kind = file.ReadInt(position);
  switch (out.kind) {
    case GW_VALUE_INT:
      out.words[0] = file.ReadInt(position);
      break;
    case GW_VALUE_FLOAT:
      out.SetFloat(0, file.ReadFloat(position));
      break;
    case GW_VALUE_VECTOR3:
    case GW_VALUE_VECTOR4: {
      float v[4] = {0, 0, 0, 0};
      if (out.kind == GW_VALUE_VECTOR3)
        file.ReadVector3(position, v);
      else
        file.ReadVector4(position, v);
      // Sets all four floats; for a three-float vector the last is 0.
      for (int i = 0; i < 4; ++i) out.SetFloat(i, v[i]);
      break;
    }
    case GW_VALUE_BYTE:
      out.words[0] = file.ReadByte(position);
      break;
    default:
      // An unlisted kind is not a failed read: nothing after the kind is consumed and the function
      // can still return true.
      hasValue = false;
      break;
  }
  return !file.ReadFailed();
}

bool ReadCameraPayload(AssetFileChunkFile& file, uint32_t& position, AssetCameraPayload& out) {
  out.projection = file.ReadInt(position);
  out.aspect = file.ReadFloat(position);
  out.fieldOfView = file.ReadFloat(position);
  out.nearPlane = file.ReadFloat(position);
  out.farPlane = file.ReadFloat(position);
  // One test covers all five reads, so on false some fields may not hold file data.
  return !file.ReadFailed();
}

bool ReadTextPanelPayload(AssetFileChunkFile& file, float version, uint32_t& position,
                          AssetTextPanelPayload& out) {
  out.scale = file.ReadFloat(position);
  out.flags = file.ReadInt(position);
  file.ReadString(position, out.font);
  file.ReadString(position, out.assetText);
  file.ReadString(position, out.text);
  // Files below version 1.1 end at the text, so trying to read a material there would make a
  // complete payload look short.
  out.hasMaterial = version >= 1.1f;
  // Cleared in either case, so a reused record does not keep an earlier panel's material name.
  out.material.clear();
  if (out.hasMaterial) file.ReadString(position, out.material);
  return !file.ReadFailed();
}

bool ReadSpritePayload(AssetFileChunkFile& file, uint32_t& position, AssetSpritePayload& out) {
  // The file spends a whole integer on the flags, of which the low byte is kept: 0x1FF becomes
  // 0xFF.
  out.flags = static_cast<uint8_t>(file.ReadInt(position) & 0xff);
  file.ReadVector2(position, out.offset);
  file.ReadVector2(position, out.halfSize);
  // Corners are stored as consecutive pairs, so corner 2 fills uv[4] and uv[5].
  for (int corner = 0; corner < 4; ++corner) file.ReadVector2(position, out.uv + 2 * corner);
  file.ReadString(position, out.material);
  return !file.ReadFailed();
}

bool ReadParticlePayload(AssetFileChunkFile& file, uint32_t& position, AssetParticlePayload& out) {
  out.volumeKind = file.ReadInt(position);
  // The array's size decides how many floats are read; changing it would shift every field after
  // it.
  for (float& e : out.extents) e = file.ReadFloat(position);
  out.maxParticles = file.ReadInt(position);
  out.depthFactor = file.ReadFloat(position);
  out.flags = file.ReadInt(position);
  out.secondFlags = file.ReadInt(position);
  out.cellLeft = file.ReadFloat(position);
  out.cellTop = file.ReadFloat(position);
  file.ReadVector4(position, out.texture);
  // These last two fields take one byte each, not four like the numbers before them.
  out.stepsPerSecond = file.ReadByte(position);
  out.tickStep = file.ReadByte(position);
  return !file.ReadFailed();
}

}  // namespace GlimmerwickGfx
