// Meshes of scene sources made from simple generated shapes, as the mesh chunk carries
// them. AssetScenes.cpp reads a model's "mesh" object and writes what this builds.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>

#include "engine/gfx/AssetMeshPayload.h"
#include "engine/gfx/GWMatrix44.h"

namespace DataGen {

// The world matrix of a bone of the same file, written before the model; none when the
// file has no bone of that name (yet).
using BoneWorldLookup = std::function<const GlimmerwickGfx::GWMatrix44*(const std::string& bone)>;

// The mesh of a model whose world matrix (as the file places it) is world. A "box" is
// built in the model's own space; a "strip" is skinned, so its vertices are the bind-pose
// positions in the world; "parts" are either. False with the reason in error for a source
// that does not describe a shape.
bool BuildSceneMesh(const Json::Value& mesh, const GlimmerwickGfx::GWMatrix44& world,
                    GlimmerwickGfx::AssetMeshPayload& out, std::string& error,
                    const BoneWorldLookup& boneWorld = nullptr);

}  // namespace DataGen
