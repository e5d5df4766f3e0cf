// Generated mesh shapes for scene sources.
//   box    "size" [x, y, z], "material", "colour" [r, g, b, a] (0 to 1, default white):
//          centred on the model, each face textured whole, wound so that the renderer's
//          culling keeps the outside; vertices of position, normal, texture coordinates and
//          colour: 36 bytes, stored at a stride of 48.
//   strip  "length", "width", "segments" (default 1), "bones" [1 or more bone names],
//          "material": a flat strip along the model's x axis, standing in its x-z plane
//          (facing -y), skinned with two weights a vertex blending the bones in turn from
//          the strip's start to its end; vertices of position, weights, blend indices and
//          texture coordinates: 32 bytes. Its material wants the two-sided flag (256).
//   parts  "parts": boxes, each "size", "at" (its centre) and either "uv" (one point of the
//          material's texture for the whole box: a palette colour) or "colour", and
//          "material": without bones in the model's own space; with a "bone" on every
//          part, skinned: each part stands in its bone's space and follows that bone alone
//          (both weights on it), and "bones" may name further bones of the file the mesh
//          carries; vertices of position, [two weights, blend indices,] normal, texture
//          coordinates[, colour once a part has one].
#include "tools/datagen/SceneMeshes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/gfx/GWVertexBuffer.h"

namespace DataGen {

namespace {

using GlimmerwickGfx::AssetMeshPayload;
using GlimmerwickGfx::AssetMeshSection;
using GlimmerwickGfx::AssetMeshSectionRecord;
using GlimmerwickGfx::GWMatrix44;
using GlimmerwickGfx::GWVector3;
using GlimmerwickGfx::GWVertexAttribute;

constexpr uint32_t kTriangles = 4;
constexpr uint32_t kTriangleStrip = 5;
constexpr uint32_t kMaxSegments = 1000;
constexpr uint32_t kMaxBones = 255;

bool Numbers(const Json::Value& o, const char* key, float* out, unsigned n, std::string& error) {
  const Json::Value& v = o[key];
  if (v.isNull()) return false;
  bool good = v.isArray() && v.size() == n;
  for (unsigned i = 0; good && i < n; ++i) good = v[i].isNumeric();
  if (!good) {
    error = std::string("\"") + key + "\" must be an array of " + std::to_string(n) + " numbers";
    return false;
  }
  for (unsigned i = 0; i < n; ++i) out[i] = v[i].asFloat();
  return true;
}

bool Positive(const Json::Value& o, const char* key, float& out, std::string& error) {
  const Json::Value& v = o[key];
  if (!v.isNumeric() || !(v.asFloat() > 0.0f)) {
    error = std::string("a strip needs a positive number \"") + key + "\"";
    return false;
  }
  out = v.asFloat();
  return true;
}

void Put(std::vector<uint8_t>& bytes, size_t at, const void* data, size_t n) {
  std::memcpy(bytes.data() + at, data, n);
}

// The box of the points and one section over all indices and vertices.
void Finish(AssetMeshPayload& out, const std::vector<GWVector3>& local, uint32_t primitive,
            const std::string& material, std::vector<uint8_t> palette) {
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::numeric_limits<float>::max();
    hi[i] = -std::numeric_limits<float>::max();
  }
  for (const GWVector3& p : local) {
    const float c[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::fmin(lo[i], c[i]);
      hi[i] = std::fmax(hi[i], c[i]);
    }
  }
  std::memcpy(out.boxMinimum, lo, sizeof lo);
  std::memcpy(out.boxMaximum, hi, sizeof hi);
  AssetMeshSectionRecord r;
  r.primitiveMode = primitive;
  r.indexCount = static_cast<uint32_t>(out.indices.size());
  r.endVertex = out.vertexCount;
  r.palette = std::move(palette);
  std::memcpy(r.boundsMinimum, lo, sizeof lo);
  std::memcpy(r.boundsMaximum, hi, sizeof hi);
  AssetMeshSection section;
  section.material = material;
  section.records.push_back(r);
  out.sections.push_back(section);
}

// The 24 corners (four a face) and 36 indices of a box of half sizes `half` centred on
// `centre`: each face textured whole, its corners anticlockwise seen from outside and its
// triangles wound the other way round, since the renderer culls the faces GL calls front.
struct BoxCorner {
  float position[3];
  float normal[3];
  float uv[2];
};
void BoxCorners(const float centre[3], const float half[3], BoxCorner corners[24], uint16_t indices[36]) {
  // Each face from two axes u, v whose cross product is its outward normal.
  static const int kFaces[6][2] = {{1, 2}, {2, 1}, {2, 0}, {0, 2}, {0, 1}, {1, 0}};
  for (int f = 0; f < 6; ++f) {
    const int u = kFaces[f][0], v = kFaces[f][1];
    const int n = 3 - u - v;
    // u x v points along +n for (1, 2), (2, 0), (0, 1), along -n for the swapped pairs.
    const float sign = (u + 1) % 3 == v ? 1.0f : -1.0f;
    for (int corner = 0; corner < 4; ++corner) {
      const float su = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
      const float sv = corner >= 2 ? 1.0f : -1.0f;
      BoxCorner& c = corners[4 * f + corner];
      c.position[u] = centre[u] + su * half[u];
      c.position[v] = centre[v] + sv * half[v];
      c.position[n] = centre[n] + sign * half[n];
      c.normal[u] = c.normal[v] = 0.0f;
      c.normal[n] = sign;
      c.uv[0] = (su + 1) / 2;
      c.uv[1] = (sv + 1) / 2;
    }
    const uint16_t b = static_cast<uint16_t>(4 * f);
    const uint16_t order[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i) indices[6 * f + i] = static_cast<uint16_t>(b + order[i]);
  }
}

// A colour [r, g, b, a] (0 to 1) as bytes; white when the key is absent.
bool ColourBytes(const Json::Value& o, uint8_t rgba[4], std::string& error) {
  float colour[4] = {1, 1, 1, 1};
  if (!Numbers(o, "colour", colour, 4, error) && !error.empty()) return false;
  for (int i = 0; i < 4; ++i)
    rgba[i] = static_cast<uint8_t>(std::lround(std::fmin(std::fmax(colour[i], 0.0f), 1.0f) * 255));
  return true;
}

void RigidFormat(AssetMeshPayload& out) {
  out.vertexSize = 36;
  out.attributeMask = GlimmerwickGfx::GW_VERTEX_POSITION | GlimmerwickGfx::GW_VERTEX_NORMAL |
                      GlimmerwickGfx::GW_VERTEX_TEXCOORD | GlimmerwickGfx::GW_VERTEX_COLOUR;
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_POSITION] = GWVertexAttribute{0, 3, GL_FLOAT};
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_NORMAL] = GWVertexAttribute{12, 3, GL_FLOAT};
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_TEXCOORD] = GWVertexAttribute{24, 2, GL_FLOAT};
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_COLOUR] = GWVertexAttribute{32, 4, GL_UNSIGNED_BYTE};
}

bool BuildBox(const Json::Value& mesh, AssetMeshPayload& out, std::string& error) {
  float size[3] = {0, 0, 0};
  if (!Numbers(mesh, "size", size, 3, error)) {
    if (error.empty()) error = "a box needs \"size\"";
    return false;
  }
  if (!(size[0] > 0 && size[1] > 0 && size[2] > 0)) {
    error = "a box's \"size\" must be positive";
    return false;
  }
  uint8_t rgba[4];
  if (!ColourBytes(mesh, rgba, error)) return false;
  RigidFormat(out);
  const float centre[3] = {0, 0, 0};
  const float half[3] = {size[0] / 2, size[1] / 2, size[2] / 2};
  BoxCorner corners[24];
  uint16_t indices[36];
  BoxCorners(centre, half, corners, indices);
  std::vector<GWVector3> local;
  out.vertices.assign(24 * out.vertexSize, 0);
  for (int i = 0; i < 24; ++i) {
    const size_t at = size_t(i) * out.vertexSize;
    Put(out.vertices, at, corners[i].position, 12);
    Put(out.vertices, at + 12, corners[i].normal, 12);
    Put(out.vertices, at + 24, corners[i].uv, 8);
    Put(out.vertices, at + 32, rgba, 4);
    local.emplace_back(corners[i].position[0], corners[i].position[1], corners[i].position[2]);
  }
  out.indices.assign(indices, indices + 36);
  out.vertexCount = 24;
  Finish(out, local, kTriangles, mesh["material"].asString(), {});
  return true;
}

// A direction taken into the space of M (rotation and scale only).
void TransformDirection(float out[3], const float d[3], const GWMatrix44& M) {
  for (int c = 0; c < 3; ++c) out[c] = d[0] * M.m[c] + d[1] * M.m[4 + c] + d[2] * M.m[8 + c];
}

bool BuildStrip(const Json::Value& mesh, const GWMatrix44& world, AssetMeshPayload& out, std::string& error) {
  float length = 0, width = 0;
  if (!Positive(mesh, "length", length, error) || !Positive(mesh, "width", width, error)) return false;
  const Json::Value& segmentsValue = mesh["segments"];
  if (!segmentsValue.isNull() &&
      (!segmentsValue.isUInt() || segmentsValue.asUInt() == 0 || segmentsValue.asUInt() > kMaxSegments)) {
    error = "a strip's \"segments\" must be a whole number of 1 to 1000";
    return false;
  }
  const uint32_t segments = segmentsValue.isNull() ? 1 : segmentsValue.asUInt();
  const Json::Value& bones = mesh["bones"];
  if (!bones.isArray() || bones.empty() || bones.size() > kMaxBones) {
    error = "a strip needs \"bones\": an array of 1 to 255 bone names";
    return false;
  }
  for (const Json::Value& b : bones) {
    if (!b.isString() || b.asString().empty()) {
      error = "a bone name must be a non-empty string";
      return false;
    }
    out.boneNames.push_back(b.asString());
  }
  const auto boneCount = static_cast<uint32_t>(out.boneNames.size());

  out.vertexSize = 32;
  out.attributeMask = GlimmerwickGfx::GW_VERTEX_POSITION | GlimmerwickGfx::GW_VERTEX_BLEND_WEIGHTS |
                      GlimmerwickGfx::GW_VERTEX_BLEND_INDICES | GlimmerwickGfx::GW_VERTEX_TEXCOORD;
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_POSITION] = GWVertexAttribute{0, 3, GL_FLOAT};
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_BLEND_WEIGHTS] = GWVertexAttribute{12, 2, GL_FLOAT};
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_BLEND_INDICES] = GWVertexAttribute{20, 4, GL_UNSIGNED_BYTE};
  out.format[GlimmerwickGfx::GW_ATTRIBUTE_TEXCOORD] = GWVertexAttribute{24, 2, GL_FLOAT};
  out.vertexCount = 2 * (segments + 1);
  out.vertices.assign(size_t{out.vertexCount} * out.vertexSize, 0);
  std::vector<GWVector3> local;
  for (uint32_t i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    // Between bone k and k + 1 by the place along the strip.
    uint32_t k = 0;
    float f = 0.0f;
    if (boneCount > 1) {
      const float u = t * static_cast<float>(boneCount - 1);
      k = std::min(static_cast<uint32_t>(u), boneCount - 2);
      f = u - static_cast<float>(k);
    }
    const float weights[2] = {1.0f - f, f};
    const uint8_t indices[4] = {static_cast<uint8_t>(k), static_cast<uint8_t>(boneCount > 1 ? k + 1 : k), 0,
                                0};
    for (int side = 0; side < 2; ++side) {
      const GWVector3 p(t * length, 0.0f, (side ? 0.5f : -0.5f) * width);
      local.push_back(p);
      // Skinned vertices are stored as the bind pose places them in the world.
      float w[4];
      GlimmerwickGfx::TransformPoint(w, p, world);
      const float uv[2] = {t, side ? 1.0f : 0.0f};
      const size_t at = size_t(2 * i + side) * out.vertexSize;
      Put(out.vertices, at, w, 12);
      Put(out.vertices, at + 12, weights, 8);
      Put(out.vertices, at + 20, indices, 4);
      Put(out.vertices, at + 24, uv, 8);
    }
  }
  for (uint32_t i = 0; i < out.vertexCount; ++i) out.indices.push_back(static_cast<uint16_t>(i));
  std::vector<uint8_t> palette;
  for (uint32_t b = 0; b < boneCount; ++b) palette.push_back(static_cast<uint8_t>(b));
  Finish(out, local, kTriangleStrip, mesh["material"].asString(), palette);
  return true;
}

// "parts": boxes, each "size" [x, y, z] centred at "at" [x, y, z] (default the origin),
// with either "uv" [u, v] (every corner samples that point of the material's texture, a
// flat colour from a palette) or the box's own texture coordinates and a "colour" (vertex
// colours, present once any part gives one). With "bone" on every part the mesh is
// skinned: a part is placed in its bone's space as the bind pose puts the bone, and
// follows that bone alone. Without bones the parts stand in the model's own space.
bool BuildParts(const Json::Value& mesh, const GWMatrix44& world, AssetMeshPayload& out, std::string& error,
                const BoneWorldLookup& boneWorld) {
  const Json::Value& parts = mesh["parts"];
  if (!parts.isArray() || parts.empty() || parts.size() > 2000) {
    error = "\"parts\" must be an array of 1 to 2000 boxes";
    return false;
  }
  const bool skinned = parts[0].isObject() && parts[0].isMember("bone");
  bool coloured = false;
  std::vector<const GWMatrix44*> boneMatrices;
  std::vector<uint8_t> partBone;
  // Bones the mesh carries beyond those its parts follow, first and in their order: a
  // copy of the mesh builds its skeleton from its bones alone.
  const Json::Value& carried = mesh["bones"];
  if (!carried.isNull() && (!skinned || !carried.isArray())) {
    error = "\"bones\" of parts must be an array of bone names, for skinned parts only";
    return false;
  }
  for (const Json::Value& b : carried) {
    const std::string bone = b.isString() ? b.asString() : "";
    const GWMatrix44* m = bone.empty() || !boneWorld ? nullptr : boneWorld(bone);
    if (!m || std::find(out.boneNames.begin(), out.boneNames.end(), bone) != out.boneNames.end() ||
        out.boneNames.size() == kMaxBones) {
      error = "\"bones\" must name distinct bones earlier in the file";
      return false;
    }
    out.boneNames.push_back(bone);
    boneMatrices.push_back(m);
  }
  for (const Json::Value& p : parts) {
    if (!p.isObject() || p.isMember("bone") != skinned) {
      error = "every part is an object, and either all parts name a \"bone\" or none does";
      return false;
    }
    coloured = coloured || p.isMember("colour");
    if (!skinned) continue;
    const std::string bone = p["bone"].isString() ? p["bone"].asString() : "";
    const GWMatrix44* m = bone.empty() || !boneWorld ? nullptr : boneWorld(bone);
    if (!m) {
      error = "a part's \"bone\" must name a bone earlier in the file";
      return false;
    }
    auto it = std::find(out.boneNames.begin(), out.boneNames.end(), bone);
    if (it == out.boneNames.end()) {
      if (out.boneNames.size() == kMaxBones) {
        error = "a mesh has at most 255 bones";
        return false;
      }
      out.boneNames.push_back(bone);
      boneMatrices.push_back(m);
      it = out.boneNames.end() - 1;
    }
    partBone.push_back(static_cast<uint8_t>(it - out.boneNames.begin()));
  }
  using namespace GlimmerwickGfx;
  // Position, [two weights, blend indices,] normal, texture coordinates[, colour].
  const uint8_t normalAt = skinned ? 24 : 12;
  const uint8_t uvAt = static_cast<uint8_t>(normalAt + 12);
  const uint8_t colourAt = static_cast<uint8_t>(uvAt + 8);
  out.vertexSize = colourAt + (coloured ? 4u : 0u);
  out.attributeMask = GW_VERTEX_POSITION | GW_VERTEX_NORMAL | GW_VERTEX_TEXCOORD;
  out.format[GW_ATTRIBUTE_POSITION] = GWVertexAttribute{0, 3, GL_FLOAT};
  out.format[GW_ATTRIBUTE_NORMAL] = GWVertexAttribute{normalAt, 3, GL_FLOAT};
  out.format[GW_ATTRIBUTE_TEXCOORD] = GWVertexAttribute{uvAt, 2, GL_FLOAT};
  if (skinned) {
    out.attributeMask |= GW_VERTEX_BLEND_WEIGHTS | GW_VERTEX_BLEND_INDICES;
    out.format[GW_ATTRIBUTE_BLEND_WEIGHTS] = GWVertexAttribute{12, 2, GL_FLOAT};
    out.format[GW_ATTRIBUTE_BLEND_INDICES] = GWVertexAttribute{20, 4, GL_UNSIGNED_BYTE};
  }
  if (coloured) {
    out.attributeMask |= GW_VERTEX_COLOUR;
    out.format[GW_ATTRIBUTE_COLOUR] = GWVertexAttribute{colourAt, 4, GL_UNSIGNED_BYTE};
  }
  if (24 * parts.size() > 65535) {
    error = "too many parts for 16-bit indices";
    return false;
  }
  out.vertexCount = static_cast<uint32_t>(24 * parts.size());
  out.vertices.assign(size_t{out.vertexCount} * out.vertexSize, 0);
  const GWMatrix44 toModel = GWMatrix44::Inverse(world);
  std::vector<GWVector3> local;
  for (Json::ArrayIndex i = 0; i < parts.size(); ++i) {
    const Json::Value& p = parts[i];
    float size[3] = {0, 0, 0}, centre[3] = {0, 0, 0}, uv[2];
    if (!Numbers(p, "size", size, 3, error) || !(size[0] > 0 && size[1] > 0 && size[2] > 0)) {
      if (error.empty()) error = "a part needs a positive \"size\"";
      return false;
    }
    if (!Numbers(p, "at", centre, 3, error) && !error.empty()) return false;
    const bool flat = Numbers(p, "uv", uv, 2, error);
    if (!error.empty()) return false;
    uint8_t rgba[4];
    if (!ColourBytes(p, rgba, error)) return false;
    const float half[3] = {size[0] / 2, size[1] / 2, size[2] / 2};
    BoxCorner corners[24];
    uint16_t indices[36];
    BoxCorners(centre, half, corners, indices);
    const uint16_t base = static_cast<uint16_t>(24 * i);
    for (uint16_t index : indices) out.indices.push_back(static_cast<uint16_t>(base + index));
    for (int c = 0; c < 24; ++c) {
      const size_t at = (size_t(base) + c) * out.vertexSize;
      const BoxCorner& k = corners[c];
      float position[4] = {k.position[0], k.position[1], k.position[2], 1.0f}, normal[3];
      std::memcpy(normal, k.normal, sizeof normal);
      if (skinned) {
        // Skinned vertices are stored as the bind pose places them in the world.
        const GWMatrix44& bone = *boneMatrices[partBone[i]];
        TransformPoint(position, GWVector3(k.position[0], k.position[1], k.position[2]), bone);
        TransformDirection(normal, k.normal, bone);
        const float weights[2] = {1.0f, 0.0f};
        const uint8_t blend[4] = {partBone[i], partBone[i], 0, 0};
        Put(out.vertices, at + 12, weights, 8);
        Put(out.vertices, at + 20, blend, 4);
        float m[4];
        TransformPoint(m, GWVector3(position[0], position[1], position[2]), toModel);
        local.emplace_back(m[0], m[1], m[2]);
      } else {
        local.emplace_back(position[0], position[1], position[2]);
      }
      Put(out.vertices, at, position, 12);
      Put(out.vertices, at + normalAt, normal, 12);
      Put(out.vertices, at + uvAt, flat ? uv : k.uv, 8);
      if (coloured) Put(out.vertices, at + colourAt, rgba, 4);
    }
  }
  std::vector<uint8_t> palette;
  for (size_t b = 0; b < out.boneNames.size(); ++b) palette.push_back(static_cast<uint8_t>(b));
  Finish(out, local, kTriangles, mesh["material"].asString(), palette);
  return true;
}

}  // namespace

bool BuildSceneMesh(const Json::Value& mesh, const GWMatrix44& world, AssetMeshPayload& out,
                    std::string& error, const BoneWorldLookup& boneWorld) {
  out = AssetMeshPayload();
  error.clear();
  if (!mesh.isObject()) {
    error = "a model needs a \"mesh\" object";
    return false;
  }
  const Json::Value& material = mesh["material"];
  if (!material.isNull() && !material.isString()) {
    error = "a mesh's \"material\" must be a string";
    return false;
  }
  const std::string shape = mesh["shape"].isString() ? mesh["shape"].asString() : "";
  if (shape == "box") return BuildBox(mesh, out, error);
  if (shape == "strip") return BuildStrip(mesh, world, out, error);
  if (shape == "parts") return BuildParts(mesh, world, out, error, boneWorld);
  error = "a mesh's \"shape\" must be \"box\", \"strip\" or \"parts\"";
  return false;
}

}  // namespace DataGen
