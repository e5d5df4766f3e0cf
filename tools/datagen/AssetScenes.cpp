// Asset files from readable scene sources: a "<name>.scene.json" file under data/mounts or
// data/packages becomes "<name>.gfxMob" in the same place (loose file or package entry),
// written through the engine's chunk writer.
//
// A scene is a JSON object (comments allowed) with an "objects" array in file order; a
// parent comes before its children. Every object has "kind" and "name"; optional keys:
//   "parent"    name of an earlier object (none: a root)
//   "id"        the object's id (default: a hash of file and name, large and stable)
//   "flags"     node flags; "hidden": true adds the hidden flag
//   "position"  [x, y, z]; "rotationZ" degrees about Z; "scale" [x, y, z]
//   "lookAt"    [x, y, z]: the node at its position looks at that point (Z up)
// and, by kind:
//   dummy, bone      (a bone's inverse bind matrix is the inverse of its world matrix)
//   camera           "projection" (0 perspective), "aspect", "fov", "near", "far"
//   material         "flags" (material flags), "textures": [texture file names]
//   sprite           "spriteFlags", "offset" [x, y], "halfSize" [w, h] (2D units, 10 a
//                    layout pixel), "uv" [8 numbers: the (u, v) of the corners lower left,
//                    lower right, upper right, upper left as the sprite shows on screen],
//                    "material"
//   textpanel        the sprite keys for its rectangle, and "textScale", "panelFlags",
//                    "font", "text", "material"
// 2D nodes sit in the plane y = 0: x from 0 to 10240 to the right, z from 0 at the top
// down to -6000.
//   parameter        "owner" (an earlier object's name), "valueType" (3, 5, 11, 14, 24),
//                    "value" (a number or an array)
//   model            "mesh": a generated shape (SceneMeshes.cpp), an object with "shape"
//                    "box" ("size" [x, y, z], "colour" [r, g, b, a]), "strip" ("length",
//                    "width", "segments", "bones": [names of bones of the same file]) or
//                    "parts" (coloured boxes, each on a bone of the file written before
//                    the model, or all in the model's space), "land" (the boxes of a
//                    level's ground from its map source: "grid" names the map under
//                    data/packages/LevelData or data/mounts/LevelData, "palette" may
//                    recolour its terrains; LandParts.h), and "material" (the name of a
//                    material of the file, or none); without "mesh" the model draws
//                    nothing
//   trsanimation     "length" (ms; default the last key's time), and the channels
//                    "translation", "rotation", "scale", each an object with
//                    "interpolation" (default 1), "flags" (channel flags, default 16:
//                    interpolate) and "keys": an array of [time, x, y, z] for translation
//                    and scale, [time, x, y, z, w] for rotation (a unit quaternion; the
//                    writer stores w negated, as the format wants). A channel left out has
//                    no keys. Key times are whole ms below 65536, in ascending order.
//   uvanimation      the trsanimation keys (rotations stored as given) and "uv": the
//                    fourth channel, "interpolation" (default 1), "flags" (default 0),
//                    "keys": [time, valueType, value...] with 1 value for types 3, 5 and
//                    24, 3 for 11 and 4 for 14
//   paramanimation   "length", "target" (the parameter it drives: "opacityValue" or
//                    "diffuseColour" on materials), "valueType" (3, 5, 11, 14, 24; default
//                    5), "interpolation" (default 1), "flags" (default 16), "keys":
//                    [time, value...] with as many values as the type has
//   animationset     "entries": an array of {"animation": an earlier animation's name,
//                    "target": the name of the node, material or parameter it drives,
//                    "targetKind": that target's kind (dummy, bone, sprite, material...)}
//   particlesystem   "volume" (1 sphere, 2 box (default), 3 disc, 4 rectangle), "extents"
//                    [x, y, z] (half sizes, or the radius in x), "maxParticles" (1 to 1024,
//                    default 64), "depthFactor" (default 1), "systemFlags" (quad plane: 0
//                    facing the camera, 2 XY, 4 YZ, 8 XZ), "secondFlags", "textureSize"
//                    [width, height] and "cell" [left, top, width, height] in pixels of the
//                    layer texture (both needed, sizes above 0), "stepsPerSecond" (default
//                    15), "tickStep" (0 to 255; default 0, which keeps the engine's 320)
// The materials of particle layers are named "<atlas>.<layer>" ("test_particles.smoke"),
// the name the plug-ins ask the scene's loader for.
// Names are at most 47 bytes and unique in their file, but for parameters: theirs is the
// name of the owner's parameter they set.
#include <json/json.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/gfx/AssetAnimationPayloads.h"
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkPayloads.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTypeId.h"
#include "engine/gfx/GWValueRecord.h"
#include "tools/datagen/DataGen.h"
#include "tools/datagen/LandParts.h"
#include "tools/datagen/SceneMeshes.h"

namespace DataGen {
namespace {

using GlimmerwickGfx::AssetChunkWriter;
using GlimmerwickGfx::GWMatrix44;
using GlimmerwickGfx::GWVector3;

constexpr size_t kMaxName = 47;
constexpr size_t kMaxObjects = 256;
constexpr float kPi = 3.14159265358979323846f;

// JSON reads that never throw: a value of the wrong type is an error of the source.
struct Reader {
  Context& ctx;
  std::string where;
  bool good = true;

  void Fail(const std::string& what) {
    ctx.Fail(where + ": " + what);
    good = false;
  }
  float Number(const Json::Value& o, const char* key, float fallback) {
    const Json::Value& v = o[key];
    if (v.isNull()) return fallback;
    if (!v.isNumeric()) {
      Fail(std::string("\"") + key + "\" must be a number");
      return fallback;
    }
    return v.asFloat();
  }
  uint32_t Count(const Json::Value& o, const char* key, uint32_t fallback) {
    const Json::Value& v = o[key];
    if (v.isNull()) return fallback;
    if (!v.isUInt()) {
      Fail(std::string("\"") + key + "\" must be a whole number of 0 or more");
      return fallback;
    }
    return v.asUInt();
  }
  std::string Text(const Json::Value& o, const char* key, const std::string& fallback) {
    const Json::Value& v = o[key];
    if (v.isNull()) return fallback;
    if (!v.isString()) {
      Fail(std::string("\"") + key + "\" must be a string");
      return fallback;
    }
    return v.asString();
  }
  // An array of exactly n numbers into out; false (out untouched) when the key is absent.
  bool Numbers(const Json::Value& o, const char* key, float* out, unsigned n) {
    const Json::Value& v = o[key];
    if (v.isNull()) return false;
    if (!v.isArray() || v.size() != n) {
      Fail(std::string("\"") + key + "\" must be an array of " + std::to_string(n) + " numbers");
      return false;
    }
    for (unsigned i = 0; i < n; ++i) {
      if (!v[i].isNumeric()) {
        Fail(std::string("\"") + key + "\" must hold numbers only");
        return false;
      }
      out[i] = v[i].asFloat();
    }
    return true;
  }
};

uint32_t StableId(const std::string& file, const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : file + ":" + name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  // Never 0, which files use for "no owner".
  return h ? h : 1;
}

GWMatrix44 LocalMatrix(Reader& r, const Json::Value& o) {
  float position[3] = {0, 0, 0}, scale[3] = {1, 1, 1}, target[3];
  r.Numbers(o, "position", position, 3);
  r.Numbers(o, "scale", scale, 3);
  GWMatrix44 m;
  if (r.Numbers(o, "lookAt", target, 3)) {
    GlimmerwickGfx::GWDummy probe;
    GlimmerwickGfx::GWNode::LookAt(&probe, GWVector3(position[0], position[1], position[2]),
                                   GWVector3(target[0], target[1], target[2]), GWVector3(0, 0, 1));
    return probe.localMatrix;
  }
  m.SetRotationZ(r.Number(o, "rotationZ", 0.0f) * kPi / 180.0f);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m.m[4 * row + col] *= scale[row];
  m.SetTranslation(GWVector3(position[0], position[1], position[2]));
  return m;
}

struct Written {
  uint32_t id;
  GWMatrix44 world;
  uint32_t type;
};

uint32_t KindId(const std::string& kind) {
  static const std::map<std::string, uint32_t> kKinds = {
      {"dummy", GlimmerwickGfx::GW_TYPE_DUMMY},
      {"bone", GlimmerwickGfx::GW_TYPE_BONE},
      {"camera", GlimmerwickGfx::GW_TYPE_CAMERA},
      {"material", GlimmerwickGfx::GW_TYPE_FIXED_MATERIAL},
      {"sprite", GlimmerwickGfx::GW_TYPE_SPRITE_2D},
      {"textpanel", GlimmerwickGfx::GW_TYPE_TEXT_PANEL_2D},
      {"parameter", GlimmerwickGfx::GW_TYPE_PARAMETER},
      {"model", GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL},
      {"trsanimation", GlimmerwickGfx::GW_TYPE_ANIMATION_TRS},
      {"uvanimation", GlimmerwickGfx::GW_TYPE_ANIMATION_UV},
      {"paramanimation", GlimmerwickGfx::GW_TYPE_ANIMATION_PARAM},
      {"animationset", GlimmerwickGfx::GW_TYPE_ANIMATION_SET},
      {"particlesystem", GlimmerwickGfx::GW_TYPE_PARTICLE_SYSTEM},
  };
  auto it = kKinds.find(kind);
  return it == kKinds.end() ? 0 : it->second;
}

// Key times are kept in 16 bits by the format: a later time would wrap to an earlier one.
constexpr uint32_t kMaxKeyTime = 65535;

// Components of a value of the type in a key; 0 for a type keys cannot hold.
unsigned ValueComponents(uint32_t valueType) {
  using namespace GlimmerwickGfx;
  switch (valueType) {
    case GW_VALUE_INT:
    case GW_VALUE_FLOAT:
    case GW_VALUE_BYTE:
      return 1;
    case GW_VALUE_VECTOR3:
      return 3;
    case GW_VALUE_VECTOR4:
      return 4;
    default:
      return 0;
  }
}

// A key's value of the type from the numbers at v[from...]: whole numbers for integers and
// bytes, floats otherwise.
void KeyValue(Reader& r, const std::string& what, const Json::Value& v, unsigned from, uint32_t valueType,
              GlimmerwickGfx::AssetKeyPayload& key) {
  using namespace GlimmerwickGfx;
  const unsigned n = ValueComponents(valueType);
  for (unsigned i = 0; i < n; ++i) {
    const Json::Value& c = v[from + i];
    if (valueType == GW_VALUE_INT || valueType == GW_VALUE_BYTE) {
      const bool fits = valueType == GW_VALUE_INT ? c.isInt() : (c.isUInt() && c.asUInt() <= 255);
      if (!fits) {
        r.Fail(what + (valueType == GW_VALUE_INT
                           ? ": an integer key value must be a whole number"
                           : ": a byte key value must be a whole number from 0 to 255"));
        return;
      }
      key.words[0] = static_cast<uint32_t>(c.asInt());
    } else {
      GWValueRecord record;
      record.SetFloat(0, c.asFloat());
      key.words[i] = record.words[0];
    }
  }
}

// One channel object (o[key], or o itself without a key) into a channel block.
// components: the numbers after the time in a key; 0 for typed keys, which give their
// value type after the time. fixedType: the value type of every key (parameter
// animations), or 0. lastTime: raised to the channel's last key time.
bool ReadChannel(Reader& r, const Json::Value& o, const char* key, unsigned components, uint32_t fixedType,
                 uint32_t defaultFlags, GlimmerwickGfx::AssetChannelPayload& out, uint32_t& lastTime) {
  const Json::Value& c = key ? o[key] : o;
  if (c.isNull()) return true;
  const std::string what = key ? std::string("\"") + key + "\"" : std::string("the animation");
  if (!c.isObject()) {
    r.Fail(what + " must be an object with \"keys\"");
    return false;
  }
  out.interpolation = r.Count(c, "interpolation", 1);
  out.flags = r.Count(c, "flags", defaultFlags);
  const Json::Value& keys = c["keys"];
  if (!keys.isArray() || keys.empty()) {
    r.Fail(what + " needs \"keys\", an array of at least one key");
    return false;
  }
  out.count = keys.size();
  out.hasKeys = true;
  uint32_t previous = 0;
  for (Json::ArrayIndex i = 0; i < keys.size() && r.good; ++i) {
    const Json::Value& k = keys[i];
    GlimmerwickGfx::AssetKeyPayload payload;
    uint32_t valueType = fixedType;
    unsigned first = 1;
    if (!components && !fixedType) {
      if (!k.isArray() || k.size() < 2 || !k[1].isUInt()) {
        r.Fail(what + ": a key is [time, valueType, value...]");
        return false;
      }
      valueType = k[1].asUInt();
      first = 2;
    }
    const unsigned n = components ? components : ValueComponents(valueType);
    if (!n) {
      r.Fail(what + ": key value type " + std::to_string(valueType) + " must be 3, 5, 11, 14 or 24");
      return false;
    }
    if (!k.isArray() || k.size() != first + n || !k[0].isUInt()) {
      r.Fail(what + ": a key must be an array of a time and " + std::to_string(n) + " value(s)");
      return false;
    }
    for (Json::ArrayIndex j = first; j < k.size(); ++j) {
      if (!k[j].isNumeric()) {
        r.Fail(what + ": key values must be numbers");
        return false;
      }
    }
    const uint32_t time = k[0].asUInt();
    if (time > kMaxKeyTime || time < previous) {
      r.Fail(what + ": key times must ascend and stay below 65536 ms");
      return false;
    }
    previous = time;
    payload.time = time;
    payload.valueType = components ? 0 : valueType;
    if (components) {
      for (unsigned j = 0; j < n; ++j) {
        GlimmerwickGfx::GWValueRecord record;
        record.SetFloat(0, k[first + j].asFloat());
        payload.words[j] = record.words[0];
      }
    } else {
      KeyValue(r, what, k, first, valueType, payload);
    }
    out.keys.push_back(payload);
  }
  if (previous > lastTime) lastTime = previous;
  return r.good;
}

void WriteAnimationChunks(Reader& r, AssetChunkWriter& w, const Json::Value& o, uint32_t type,
                          const std::map<std::string, Written>& written) {
  using namespace GlimmerwickGfx;
  uint32_t last = 0;
  if (type == GW_TYPE_ANIMATION_TRS || type == GW_TYPE_ANIMATION_UV) {
    AssetChannelPayload channels[4];
    ReadChannel(r, o, "translation", 3, 0, GW_CHANNEL_INTERPOLATE, channels[0], last);
    ReadChannel(r, o, "rotation", 4, 0, GW_CHANNEL_INTERPOLATE, channels[1], last);
    ReadChannel(r, o, "scale", 3, 0, GW_CHANNEL_INTERPOLATE, channels[2], last);
    if (type == GW_TYPE_ANIMATION_UV) ReadChannel(r, o, "uv", 0, 0, 0, channels[3], last);
    const uint32_t length = r.Count(o, "length", last);
    if (!r.good) return;
    if (type == GW_TYPE_ANIMATION_TRS)
      w.WriteTRSAnimation(length, channels);
    else
      w.WriteUVAnimation(length, channels);
    return;
  }
  if (type == GW_TYPE_ANIMATION_PARAM) {
    const uint32_t valueType = r.Count(o, "valueType", GW_VALUE_FLOAT);
    if (!ValueComponents(valueType)) {
      r.Fail("\"valueType\" must be 3, 5, 11, 14 or 24");
      return;
    }
    const std::string target = r.Text(o, "target", "");
    if (target.empty() || target.size() > kMaxName)
      r.Fail("\"target\" must be a parameter name of 1 to 47 bytes");
    // The one channel's keys, interpolation and flags are the animation's own keys.
    AssetChannelPayload channel;
    ReadChannel(r, o, nullptr, 0, valueType, GW_CHANNEL_INTERPOLATE, channel, last);
    const uint32_t length = r.Count(o, "length", last);
    if (r.good) w.WriteParamAnimation(length, channel, valueType, target);
    return;
  }
  // An animation set.
  const Json::Value& entries = o["entries"];
  if (!entries.isArray() || entries.empty()) {
    r.Fail("an animation set needs \"entries\", an array of at least one entry");
    return;
  }
  std::vector<AssetSetEntryPayload> out;
  std::set<std::string> targets;
  for (const Json::Value& e : entries) {
    if (!e.isObject()) {
      r.Fail("an entry must be an object");
      return;
    }
    const std::string animation = r.Text(e, "animation", "");
    const std::string target = r.Text(e, "target", "");
    const uint32_t targetType = KindId(r.Text(e, "targetKind", ""));
    auto it = written.find(animation);
    if (it == written.end() ||
        (it->second.type != GW_TYPE_ANIMATION_TRS && it->second.type != GW_TYPE_ANIMATION_UV &&
         it->second.type != GW_TYPE_ANIMATION_PARAM))
      r.Fail("an entry's \"animation\" must name an animation earlier in the file");
    if (target.empty() || target.size() > kMaxName) r.Fail("an entry's \"target\" must have 1 to 47 bytes");
    if (!targetType) r.Fail("an entry's \"targetKind\" is no kind");
    // A second entry of a name is dropped by the set.
    if (!targets.insert(target).second) r.Fail("a second entry for the target \"" + target + "\"");
    if (!r.good) return;
    out.push_back({it->second.id, target, targetType});
  }
  w.WriteAnimationSet(out);
}

void WriteParticleSettings(Reader& r, AssetChunkWriter& w, const Json::Value& o) {
  GlimmerwickGfx::AssetParticlePayload p;
  p.volumeKind = r.Count(o, "volume", 2);
  if (p.volumeKind < 1 || p.volumeKind > 4) r.Fail("\"volume\" must be 1, 2, 3 or 4");
  r.Numbers(o, "extents", p.extents, 3);
  p.maxParticles = r.Count(o, "maxParticles", 64);
  if (p.maxParticles < 1 || p.maxParticles > 1024) r.Fail("\"maxParticles\" must be 1 to 1024");
  p.depthFactor = r.Number(o, "depthFactor", 1.0f);
  p.flags = r.Count(o, "systemFlags", 0);
  p.secondFlags = r.Count(o, "secondFlags", 0);
  float size[2] = {0, 0}, cell[4] = {0, 0, 0, 0};
  if (!r.Numbers(o, "textureSize", size, 2) || !(size[0] > 0) || !(size[1] > 0))
    r.Fail("a particle system needs \"textureSize\" [width, height] above 0");
  if (!r.Numbers(o, "cell", cell, 4) || !(cell[2] > 0) || !(cell[3] > 0))
    r.Fail("a particle system needs \"cell\" [left, top, width, height] with sizes above 0");
  p.cellLeft = cell[0];
  p.cellTop = cell[1];
  p.texture[0] = size[0];
  p.texture[1] = size[1];
  p.texture[2] = cell[2];
  p.texture[3] = cell[3];
  const uint32_t steps = r.Count(o, "stepsPerSecond", 15);
  const uint32_t tick = r.Count(o, "tickStep", 0);
  if (steps > 255 || tick > 255) r.Fail("\"stepsPerSecond\" and \"tickStep\" are single bytes (0 to 255)");
  p.stepsPerSecond = static_cast<uint8_t>(steps);
  p.tickStep = tick;
  w.WriteParticleSystem(p);
}

// A "land" mesh becomes the "parts" of its map's ground; false (the reader told why) when
// the map cannot be read or made into one.
bool LandMesh(Reader& r, Json::Value& source) {
  const std::string grid = source["grid"].isString() ? source["grid"].asString() : "";
  if (grid.empty() || grid.find('/') != std::string::npos) {
    r.Fail("a land needs the \"grid\" it is made from: a map source's file name");
    return false;
  }
  std::string text;
  if (!ReadFile(r.ctx.source + "/packages/LevelData/" + grid, text) &&
      !ReadFile(r.ctx.source + "/mounts/LevelData/" + grid, text)) {
    r.Fail("the land's map " + grid + " is in no LevelData folder of the sources");
    return false;
  }
  Json::Value mesh;
  std::string error;
  if (!LandMeshFromMap(text, source, mesh, error)) {
    r.Fail("the land of " + grid + ": " + error);
    return false;
  }
  source = mesh;
  return true;
}

void WriteKindChunks(Reader& r, AssetChunkWriter& w, const Json::Value& o, uint32_t type,
                     const GWMatrix44& world, const std::string& file, std::set<std::string>& names,
                     std::set<std::string>& boneNames, const std::map<std::string, Written>& written) {
  using namespace GlimmerwickGfx;
  switch (type) {
    case GW_TYPE_TRIANGLE_MODEL: {
      // A model without a mesh is a bare placement node that draws nothing.
      if (!o.isMember("mesh")) break;
      AssetMeshPayload mesh;
      std::string error;
      auto boneWorld = [&written](const std::string& bone) -> const GWMatrix44* {
        auto it = written.find(bone);
        return it != written.end() && it->second.type == GW_TYPE_BONE ? &it->second.world : nullptr;
      };
      Json::Value source = o["mesh"];
      if (source.isObject() && source["shape"] == "land" && !LandMesh(r, source)) break;
      if (!BuildSceneMesh(source, world, mesh, error, boneWorld)) {
        r.Fail(error);
        break;
      }
      boneNames.insert(mesh.boneNames.begin(), mesh.boneNames.end());
      w.WriteMesh(mesh);
      break;
    }
    case GW_TYPE_BONE:
      w.WriteInverseBind(GWMatrix44::Inverse(world));
      break;
    case GW_TYPE_CAMERA:
      w.WriteCamera(r.Count(o, "projection", 0), r.Number(o, "aspect", 1.5f), r.Number(o, "fov", 0.8f),
                    r.Number(o, "near", 1.0f), r.Number(o, "far", 10000.0f));
      break;
    case GW_TYPE_FIXED_MATERIAL: {
      w.WriteMaterialFlags(r.Count(o, "flags", 0));
      const Json::Value& textures = o["textures"];
      if (textures.isNull()) break;
      if (!textures.isArray() || textures.size() > 4) {
        r.Fail("\"textures\" must be an array of at most 4 texture names");
        break;
      }
      for (const Json::Value& t : textures) {
        if (!t.isString() || t.asString().empty() || t.asString().size() > kMaxName) {
          r.Fail("a texture name must be a string of 1 to 47 bytes");
          continue;
        }
        // A texture of the same name earlier in the file is the same texture again.
        names.insert(t.asString());
        w.WriteObject(GW_TYPE_TEXTURE, StableId(file, "texture:" + t.asString()), 0, t.asString(),
                      kNoParentName);
        w.WriteTextureLayer();
      }
      break;
    }
    case GW_TYPE_SPRITE_2D:
    case GW_TYPE_TEXT_PANEL_2D: {
      float offset[2] = {0, 0}, half[2] = {0, 0}, uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
      r.Numbers(o, "offset", offset, 2);
      if (!r.Numbers(o, "halfSize", half, 2)) r.Fail("a sprite or text panel needs \"halfSize\"");
      r.Numbers(o, "uv", uv, 8);
      const std::string material = r.Text(o, "material", "");
      w.WriteSprite(r.Count(o, "spriteFlags", 0), offset, half, uv, material);
      if (type == GW_TYPE_TEXT_PANEL_2D)
        w.WriteTextPanel(r.Number(o, "textScale", 1.0f), r.Count(o, "panelFlags", 0), r.Text(o, "font", ""),
                         "", r.Text(o, "text", ""), &material);
      break;
    }
    case GW_TYPE_PARTICLE_SYSTEM:
      WriteParticleSettings(r, w, o);
      break;
    default:
      break;
  }
}

bool ConvertScene(Context& ctx, const std::string& outputName, const std::string& in, std::string& out) {
  Reader r{ctx, outputName};
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = false;
  Json::Value scene;
  std::string errors;
  std::istringstream stream(in);
  if (!Json::parseFromStream(builder, stream, &scene, &errors) || !scene.isObject()) {
    r.Fail("not a JSON scene object: " + errors);
    return false;
  }
  const Json::Value& objects = scene["objects"];
  if (!objects.isArray() || objects.empty() || objects.size() > kMaxObjects) {
    r.Fail("\"objects\" must be an array of 1 to 256 objects");
    return false;
  }
  const size_t slash = outputName.rfind('/');
  const std::string file = slash == std::string::npos ? outputName : outputName.substr(slash + 1);
  AssetChunkWriter w;
  w.WriteHeader(1.0f);
  std::map<std::string, Written> written;
  std::set<uint32_t> ids;
  std::set<std::string> textureNames;
  // The bones meshes are skinned with, and the bones the file has.
  std::set<std::string> skinBones, bones;
  for (Json::ArrayIndex i = 0; i < objects.size() && r.good; ++i) {
    const Json::Value& o = objects[i];
    if (!o.isObject()) {
      r.Fail("object " + std::to_string(i) + " is not an object");
      break;
    }
    const std::string name = r.Text(o, "name", "");
    r.where = outputName + ": " + (name.empty() ? "object " + std::to_string(i) : name);
    const uint32_t type = KindId(r.Text(o, "kind", ""));
    if (!type) r.Fail("unknown \"kind\"");
    if (name.empty() || name.size() > kMaxName) r.Fail("a name must have 1 to 47 bytes");
    if (name == GlimmerwickGfx::kNoParentName) r.Fail("\"NoName\" means no parent and names nothing");
    const bool parameter = type == GlimmerwickGfx::GW_TYPE_PARAMETER;
    // A parameter's name is the name of its owner's parameter: many owners have one of the
    // same name, and it names no object of the file.
    if (!parameter && (written.count(name) || textureNames.count(name)))
      r.Fail("a second object of the name");
    const std::string parent = r.Text(o, "parent", GlimmerwickGfx::kNoParentName);
    const bool root = parent == GlimmerwickGfx::kNoParentName;
    if (!root && !written.count(parent)) r.Fail("the parent \"" + parent + "\" is not an earlier object");
    const uint32_t id =
        r.Count(o, "id", StableId(file, parameter ? r.Text(o, "owner", "") + ":" + name : name));
    if (!ids.insert(id).second) r.Fail("a second object with id " + std::to_string(id));
    uint32_t ownerId = 0;
    if (parameter) {
      const std::string owner = r.Text(o, "owner", "");
      if (!written.count(owner))
        r.Fail("a parameter needs the \"owner\" it belongs to, earlier in the file");
      else
        ownerId = written[owner].id;
    }
    if (!r.good) break;

    w.WriteObject(type, id, ownerId, name, parameter ? GlimmerwickGfx::kNoParentName : parent);
    GWMatrix44 world;
    if (GlimmerwickGfx::GWIsNodeType(type)) {
      const GWMatrix44 local = LocalMatrix(r, o);
      world = root ? local : written[parent].world * local;
      uint32_t flags = r.Count(o, "flags", 0);
      const Json::Value& hidden = o["hidden"];
      if (!hidden.isNull() && !hidden.isBool()) r.Fail("\"hidden\" must be true or false");
      if (hidden.isBool() && hidden.asBool()) flags |= GlimmerwickGfx::GW_NODE_HIDDEN;
      w.WriteNode(flags, local, world);
    }
    if (parameter) {
      const uint32_t valueType = r.Count(o, "valueType", GlimmerwickGfx::GW_VALUE_FLOAT);
      float v[4] = {0, 0, 0, 0};
      const unsigned n = valueType == GlimmerwickGfx::GW_VALUE_VECTOR3   ? 3
                         : valueType == GlimmerwickGfx::GW_VALUE_VECTOR4 ? 4
                                                                         : 1;
      if (n > 1)
        r.Numbers(o, "value", v, n);
      else
        v[0] = r.Number(o, "value", 0.0f);
      if (valueType == GlimmerwickGfx::GW_VALUE_INT || valueType == GlimmerwickGfx::GW_VALUE_BYTE)
        w.WriteParameterInt(valueType, static_cast<uint32_t>(std::lround(v[0])));
      else if (n > 1 || valueType == GlimmerwickGfx::GW_VALUE_FLOAT)
        w.WriteParameterFloats(valueType, v);
      else
        r.Fail("\"valueType\" must be 3, 5, 11, 14 or 24");
    }
    WriteKindChunks(r, w, o, type, world, file, textureNames, skinBones, written);
    if (type >= GlimmerwickGfx::GW_TYPE_ANIMATION_UV && type <= GlimmerwickGfx::GW_TYPE_ANIMATION_SET)
      WriteAnimationChunks(r, w, o, type, written);
    if (!parameter) written[name] = {id, world, type};
    if (type == GlimmerwickGfx::GW_TYPE_BONE) bones.insert(name);
  }
  r.where = outputName;
  for (const std::string& bone : skinBones) {
    // A mesh's bones are found by name in its own file only.
    if (r.good && !bones.count(bone)) r.Fail("a mesh names \"" + bone + "\", which is no bone of the file");
  }
  if (!r.good) return false;
  out = w.ByteString();
  return true;
}

}  // namespace

DATAGEN_CONVERTER(".scene.json", ".gfxMob", ConvertScene);

}  // namespace DataGen
