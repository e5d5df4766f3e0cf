// The engine type ids: the integer kind of every engine object. Asset files store them, and
// the asset loader's CreateAsset and FindAsset and every FindChild query take them, so the
// values never change. Ids 9, 10, 12, 16 to 18, 29 and 30 are not used.
#pragma once

#include <cstdint>

namespace GlimmerwickGfx {

enum GWTypeId : uint32_t {
  GW_TYPE_ANY = 0,           // asset loader queries only: any kind
  GW_TYPE_ANY_MATERIAL = 1,  // asset loader queries only: fixed or shader material
  GW_TYPE_FIXED_MATERIAL = 2,
  GW_TYPE_SHADER_MATERIAL = 3,
  GW_TYPE_PARAMETER = 4,
  GW_TYPE_TEXTURE = 5,
  GW_TYPE_BONE = 6,
  GW_TYPE_DUMMY = 7,
  GW_TYPE_TRIANGLE_MODEL = 8,
  GW_TYPE_CAMERA = 11,
  GW_TYPE_TEXT_PANEL_2D = 13,
  GW_TYPE_SPRITE_2D = 14,
  GW_TYPE_PARTICLE_SYSTEM = 15,
  GW_TYPE_ANIMATION_UV = 19,
  GW_TYPE_ANIMATION_TRS = 20,
  GW_TYPE_ANIMATION_PARAM = 21,
  GW_TYPE_ANIMATION_SET = 22,
  GW_TYPE_FONT = 23,
  GW_TYPE_MESH_SECTION = 24,
  GW_TYPE_VERTEX_STREAM_MODIFIER = 25,  // and its skinning subclasses
  GW_TYPE_VERTEX_BUFFER = 26,
  GW_TYPE_INDEX_BUFFER = 27,
  GW_TYPE_ANIMATION_SET_DATA = 28,
  GW_TYPE_TRIANGLE_MESH = 31,
  GW_TYPE_MATERIAL_LIST = 32,
  GW_TYPE_ANY_KEYFRAME_ANIMATION = 33,  // asset loader queries only: ids 19 to 21
  GW_TYPE_PARTICLE_SYSTEM_PLUGIN = 34,  // and every emitter plug-in class
  GW_TYPE_COUNT = 35                    // one past the last id: the loader's list count
};

// The kinds that are scene nodes: bones, dummies, models, cameras, text panels, sprites and
// particle systems. Only GWNode and its subclasses carry these ids, so node walks can tell a
// node by its id alone.
constexpr bool GWIsNodeType(uint32_t typeId) {
  return typeId < 32 &&
         ((1u << typeId) & ((1u << GW_TYPE_BONE) | (1u << GW_TYPE_DUMMY) | (1u << GW_TYPE_TRIANGLE_MODEL) |
                            (1u << GW_TYPE_CAMERA) | (1u << GW_TYPE_TEXT_PANEL_2D) |
                            (1u << GW_TYPE_SPRITE_2D) | (1u << GW_TYPE_PARTICLE_SYSTEM))) != 0;
}

}  // namespace GlimmerwickGfx
