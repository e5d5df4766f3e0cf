// gwdata asset <file>: loads one asset file of the "Assets" mount (package first, then the
// folder; or a file path) into a fresh loader and prints the object tree as the loader
// built it: kind, name, id, parent and the key fields of each object. The assets check of
// "gwdata check" loads every asset file of the data set, packed and loose, the same way.
// gwdata asset --unit <display name>: a unit type as the factory builds it: its root,
// body and head models from its model files, the body's skeleton, and the animation set
// of each slot of its animation list.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWPackage.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWAnimationTRS.h"
#include "engine/gfx/GWAnimationUV.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/Databases.h"
#include "game/units/ItemFactories.h"
#include "game/units/UnitTypes.h"
#include "tools/gwdata/GWData.h"

namespace GWData {

using namespace GlimmerwickGfx;

// Gives the word that starts an object's printed line and its problem texts. DescribeSet also
// passes it the target type of a set entry, so it must accept any id; one it does not list prints
// as "object" rather than failing.
const char* KindName(uint32_t type) {
  switch (type) {
    case GW_TYPE_FIXED_MATERIAL:
      return "material";
    case GW_TYPE_SHADER_MATERIAL:
      return "shader-material";
    case GW_TYPE_PARAMETER:
      return "parameter";
    case GW_TYPE_TEXTURE:
      return "texture";
    case GW_TYPE_BONE:
      return "bone";
    case GW_TYPE_DUMMY:
      return "dummy";
    case GW_TYPE_TRIANGLE_MODEL:
      return "model";
    case GW_TYPE_CAMERA:
      return "camera";
    case GW_TYPE_TEXT_PANEL_2D:
      return "text-panel";
    case GW_TYPE_SPRITE_2D:
      return "sprite";
    case GW_TYPE_PARTICLE_SYSTEM:
      return "particle-system";
    case GW_TYPE_ANIMATION_UV:
      return "uv-animation";
    case GW_TYPE_ANIMATION_TRS:
      return "trs-animation";
    case GW_TYPE_ANIMATION_PARAM:
      return "param-animation";
    case GW_TYPE_ANIMATION_SET:
      return "animation-set";
    case GW_TYPE_FONT:
      return "font";
    default:
      return "object";
  }
}

namespace {

using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileSystem;

// A null object and an object without a name both give "", so callers can pass unchecked pointers
// but cannot tell the two cases apart.
std::string NameOf(const GWRef* r) { return r && r->GetName() ? r->GetName() : ""; }

// A model's box and the key fields of its mesh: buffers, sections and bones.
std::string DescribeMesh(const GWTriangleModel& model) {
  // Only numbers are formatted into this buffer. Names are appended to the string instead, because
  // snprintf would cut a line at 255 characters.
  char line[256];
  const GWVector3& lo = model.boxMinimum;
  const GWVector3& hi = model.boxMaximum;
  std::snprintf(line, sizeof line, " box=(%g, %g, %g)-(%g, %g, %g)", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
  std::string out = line;
  const GWTriangleMesh* mesh = model.mesh;
  // A model without a mesh is still described: it gets its box and this mark, and everything below
  // may rely on the mesh pointer.
  if (!mesh) return out + " mesh=none";
  const GWVertexBuffer& vb = mesh->vertexBuffer;
  std::snprintf(line, sizeof line, " vertices=%u stride=%u mask=0x%x indices=%u sections=%u", vb.vertexCount,
                vb.stride, vb.attributeMask, mesh->indexBuffer.indexCount, mesh->sectionCount);
  out += line;
  // Each entry of the array can head a chain of further sections. Only the head's ranges are
  // printed, and "chained" counts the ones behind it: a head followed by two more prints
  // chained=2.
  for (uint32_t i = 0; i < mesh->sectionCount; ++i) {
    const GWMeshSection* s = mesh->sections[i];
    uint32_t chained = 0;
    for (const GWMeshSection* c = s->next; c; c = c->next) ++chained;
    // Materials are paired with sections by index, so entry 3 of the list belongs to section 3. A
    // mesh without a list prints "none" for every section.
    const GWMaterial* material = mesh->materialList ? mesh->materialList->Entry(i) : nullptr;
    // The two ranges are written differently: "indices=30+12" is a first index and a count, while
    // "vertices=30-41" is a first vertex and the stored end.
    std::snprintf(line, sizeof line,
                  " [section %u primitive=%u indices=%u+%u vertices=%u-%u palette=%u chained=%u", i,
                  s->primitiveMode, s->firstIndex, s->indexCount, s->firstVertex, s->endVertex,
                  s->paletteCount, chained);
    out += line;
    out += material ? " material=\"" + NameOf(material) + "\"]" : std::string(" material=none]");
  }
  std::snprintf(line, sizeof line, " bones=%u", mesh->boneCount);
  out += line;
  for (uint32_t b = 0; b < mesh->boneCount; ++b) {
    const GWBone* bone = mesh->Bone(b);
    // An empty bone slot still prints a word, so the position in the printed list stays equal to
    // the bone index.
    out += bone ? " \"" + NameOf(bone) + "\"" : std::string(" unresolved");
  }
  // The skeleton root and the skinned state are asked for only when the mesh has bones; other
  // meshes end at "bones=0".
  if (mesh->boneCount) {
    const GWNode* root = mesh->SkeletonRoot();
    out += root ? " skeleton=\"" + NameOf(root) + "\"" : std::string(" skeleton=none");
    out += mesh->IsSkinned() ? " skinned" : " not-skinned";
  }
  return out;
}

// "keys=(2, 5, 1)": the key count of each channel, marked "-" where the channel has a
// count but no keys (its interpolation stores none).
std::string KeyCounts(std::initializer_list<std::pair<uint32_t, bool>> channels) {
  std::string out = " keys=(";
  bool first = true;
  for (const auto& c : channels) {
    if (!first) out += ", ";
    first = false;
    out += std::to_string(c.first);
    // The mark needs a count above zero: {2, true}, {5, false}, {0, false} gives "keys=(2, 5-,
    // 0)". A channel with no keys at all is a plain 0.
    if (c.first && !c.second) out += "-";
  }
  return out + ")";
}

// Appends to the caller's line and leaves it alone when the object is no animation, so Describe
// can call it for every object without testing the kind first.
void DescribeAnimation(GWRef* object, std::string& out) {
  auto* animation = dynamic_cast<GWAnimation*>(object);
  if (!animation) return;
  out += " length=" + std::to_string(animation->GetLength());
  // The UV test comes before the TRS test. BackwardChannel looks for UV animations inside its TRS
  // branch, and an object that passes both casts must land here, or its fourth channel, the byte
  // keys, would not be printed.
  if (auto* uv = dynamic_cast<GWAnimationUV*>(object)) {
    out += KeyCounts({{uv->keyCounts[0], uv->translationKeys != nullptr},
                      {uv->keyCounts[1], uv->rotationKeys != nullptr},
                      {uv->keyCounts[2], uv->scaleKeys != nullptr},
                      {uv->byteKeyCount, uv->byteKeys != nullptr}});
  } else if (auto* trs = dynamic_cast<GWAnimationTRS*>(object)) {
    out += KeyCounts({{trs->keyCounts[0], trs->translationKeys != nullptr},
                      {trs->keyCounts[1], trs->rotationKeys != nullptr},
                      {trs->keyCounts[2], trs->scaleKeys != nullptr}});
  } else if (auto* param = dynamic_cast<GWAnimationParam*>(object)) {
    out +=
        " target=\"" + std::string(param->targetName) + "\" value-type=" + std::to_string(param->valueType);
    out += KeyCounts({{param->keyCount, param->keys != nullptr}});
  }
}

// Like DescribeAnimation, does nothing for other kinds. Each entry reads as target kind, target
// name and the animation that drives it, for example: bone "Hip" by "HipTurn".
void DescribeSet(GWRef* object, std::string& out) {
  auto* set = dynamic_cast<GWAnimationSet*>(object);
  if (!set) return;
  out += " length=" + std::to_string(set->GetLength()) + " entries=" + std::to_string(set->GetEntryCount());
  for (uint32_t i = 0; i < set->GetEntryCount(); ++i) {
    const GWAnimationSetData* entry = set->GetEntry(i);
    // The first entry follows a colon and later ones a comma. An entry can be there without an
    // animation, which prints as "none" and is not dropped.
    out += std::string(i ? ", " : ": ") + KindName(entry->targetTypeId) + " \"" + entry->name + "\" by " +
           (entry->animation ? "\"" + NameOf(entry->animation) + "\"" : std::string("none"));
  }
}

// Builds the one-line description used for trees, unit models and animation sets. The tests below
// are separate ifs, not a chain, so an object that passes several casts gets the fields of each.
// The object must not be null.
std::string Describe(GWRef* object) {
  char line[256];
  // The strings built inside this call live until the whole statement ends, so the pointers from
  // c_str() stay valid while snprintf reads them. Splitting the parent text into a separate const
  // char* would leave it dangling.
  std::snprintf(line, sizeof line, "%s \"%s\" id=%u parent=%s", KindName(object->typeId),
                NameOf(object).c_str(), object->uniqueId,
                object->parent ? ("\"" + NameOf(object->parent) + "\"").c_str() : "none");
  std::string out = line;
  if (GWNode* node = GWNode::AsNode(object)) {
    // The position comes from the world matrix, so it is not the offset from the parent: a child's
    // printed position can be compared directly with that of any other node.
    const GWVector3 at = node->worldMatrix.GetTranslation();
    std::snprintf(line, sizeof line, " flags=0x%x world=(%g, %g, %g)", node->nodeFlags, at.x, at.y, at.z);
    out += line;
    if (node->nodeFlags & GW_NODE_HIDDEN) out += " hidden";
  }
  if (auto* material = dynamic_cast<GWFixedMaterial*>(object)) {
    float c[4];
    material->GetDiffuseColour(c);
    std::snprintf(line, sizeof line, " material-flags=0x%x diffuse=(%g, %g, %g, %g) opacity=%g",
                  material->materialFlags, c[0], c[1], c[2], c[3], material->opacity.GetFloat(0));
    out += line;
    // Empty texture slots are passed over without a mark, so the order of the printed names is
    // slot order but not the slot number.
    for (GWTexture* t : material->textures) {
      if (t) out += " texture=\"" + NameOf(t) + "\"";
    }
  }
  if (auto* texture = dynamic_cast<GWTexture*>(object)) out += " file=\"" + texture->fileName + "\"";
  if (auto* camera = dynamic_cast<GWCamera*>(object)) {
    // Any projection type other than perspective prints as "orthographic". The field of view is
    // printed in both cases.
    std::snprintf(line, sizeof line, " %s fov=%g near=%g far=%g aspect=%g",
                  camera->projectionType == GW_PROJECTION_PERSPECTIVE ? "perspective" : "orthographic",
                  camera->FieldOfView(), camera->nearPlane, camera->farPlane, camera->aspect);
    out += line;
  }
  if (auto* sprite = dynamic_cast<GWSprite2D*>(object)) {
    std::snprintf(line, sizeof line, " half-size=(%g, %g) offset=(%g, %g) sprite-flags=0x%x",
                  sprite->halfWidth, sprite->halfHeight, sprite->offsetX, sprite->offsetY,
                  sprite->spriteFlags);
    out += line;
    out += " material=" + (sprite->material ? "\"" + NameOf(sprite->material) + "\"" : std::string("none"));
  }
  if (auto* panel = dynamic_cast<GWTextPanel2D*>(object)) {
    std::snprintf(line, sizeof line, " panel-flags=0x%x scale=%g", panel->panelFlags, panel->scale);
    out += line;
    // The referenced text wins over the panel's own text, which is read only when there is no
    // reference. With neither, the line shows text="".
    const char* text = panel->textReference ? panel->textReference : panel->ownText;
    out += std::string(" text=\"") + (text ? text : "") + "\"";
    out += panel->font ? " font=\"" + NameOf(panel->font) + "\"" : std::string(" font=none");
  }
  if (auto* model = dynamic_cast<GWTriangleModel*>(object)) out += DescribeMesh(*model);
  DescribeAnimation(object, out);
  DescribeSet(object, out);
  if (auto* system = dynamic_cast<GWParticleSystem*>(object)) {
    const GWVector3& e = system->extents;
    std::snprintf(line, sizeof line,
                  " volume=%u extents=(%g, %g, %g) max=%u depth-factor=%g system-flags=0x%x second-flags=0x%x"
                  " texture=(%g, %g) cell=(%g, %g, %g, %g) steps=%u tick-step=%u",
                  system->volumeKind, e.x, e.y, e.z, system->maxParticles, system->depthFactor,
                  system->systemFlags, system->secondFlags, system->textureWidth, system->textureHeight,
                  system->cellLeft, system->cellTop, system->cellWidth, system->cellHeight,
                  static_cast<unsigned>(system->stepsPerSecond), system->tickStep);
    out += line;
  }
  if (auto* bone = dynamic_cast<GWBone*>(object)) {
    // The flag only says whether the bone shares its bind matrix or has its own. The translation
    // is read through the same pointer either way, so that pointer must be set in both cases.
    out += bone->cloneFlags & GW_BONE_SHARED_MATRIX ? " bind=shared" : " bind=own";
    const GWVector3 t = bone->inverseBindMatrix->GetTranslation();
    std::snprintf(line, sizeof line, " bind-translation=(%g, %g, %g)", t.x, t.y, t.z);
    out += line;
  }
  return out;
}

// The set belongs to the caller and is kept across calls. An object already in it ends the call at
// once, children included, so overlapping walks print each object once and a loop in the links
// cannot recurse forever.
void PrintTree(GWRef* object, int depth, std::set<GWRef*>& printed) {
  if (!printed.insert(object).second) return;
  // Prints an empty string padded to the width 2 * depth, which makes the indent: depth 3 gives
  // six spaces.
  std::printf("%*s%s\n", 2 * depth, "", Describe(object).c_str());
  for (GWRef* child = object->firstChild; child; child = child->nextSibling)
    PrintTree(child, depth + 1, printed);
}

// Every object the loader holds.
std::vector<GWRef*> AllObjects(AssetLoaderClass& loader) {
  // The order is by the loader's lists, one kind after another, and not the order of the file. The
  // result holds plain pointers, so callers keep the loader in scope for as long as they use it.
  std::vector<GWRef*> all;
  for (uint32_t t = 0; t < AssetLoaderClass::kListCount; ++t)
    for (uint32_t i = 0; i < loader.GetCount(t); ++i) all.push_back(loader.GetAsset(t, i));
  return all;
}

// The file name of a file-name id ("" for none) loaded into the loader; false when missing.
bool LoadById(uint32_t id, AssetLoaderClass& loader, std::string& name) {
  const std::string& n = GlimmerwickFramework::GWFileDatabase::GetString(
      id, GlimmerwickFramework::GWFileDatabase::GetInstance());
  // An unknown id is recognised by the address of the returned reference, not by its text, so an
  // entry that happens to read like the error string still counts as a name. Copying the result
  // into a string before this test would break it.
  name = &n == &GlimmerwickFramework::GWFileDatabase::ErrorString() ? std::string() : n;
  GWFile file;
  std::string from;
  // The name is filled in before this return, so a caller can still print which file was missing.
  if (name.empty() || !OpenMountFileOrPath("Assets", name, file, from)) return false;
  // The objects join those already in the loader, so later lookups search all files loaded so far.
  // True means the file was opened; damage inside it is not reported here.
  AssetFileChunkFile::LoadOpenFile(&file, &loader);
  return true;
}

// Expects the data to be mounted, as PrintAsset does before calling. A missing row or stats object
// ends it at once; later gaps are counted and the printing goes on, so one run shows them all.
int PrintUnit(const std::string& displayName) {
  Vulmoth::InitDatabases("English");
  Vulmoth::LoadStartTables();
  const Vulmoth::UnitTypeRow* row = Vulmoth::FindUnitTypeRow(displayName.c_str());
  Json::Value member;
  if (!row) {
    std::fprintf(stderr, "gwdata: no unit type is named \"%s\"\n", displayName.c_str());
    return 1;
  }
  // Fills member with the unit's stats object, which names the root, body and head models looked
  // up below.
  if (!Vulmoth::FindItemMember(row->statsFile, row->displayName, member)) {
    std::fprintf(stderr, "gwdata: %s has no object \"%s\"\n", row->statsFile, row->displayName);
    return 1;
  }
  AssetLoaderClass loader;
  std::printf("%s: type %u, class %s, stats %s, model files", row->displayName, row->type, row->className,
              row->statsFile);
  int missing = 0;
  for (uint8_t i = 0; i < row->modelFileCount; ++i) {
    std::string name;
    const bool loaded = LoadById(row->modelFiles[i], loader, name);
    std::printf(" %u %s%s", row->modelFiles[i], name.c_str(), loaded ? "" : " (missing)");
    // Adds one for each file that failed to load, as the negated bool converts to 0 or 1.
    missing += !loaded;
  }
  std::printf("\n");
  std::set<GWRef*> printed;
  for (const char* key : {"Root", "Body", "Head"}) {
    const std::string model = GlimmerwickFramework::GWJson::FindString(member, key, "");
    GWRef* found = loader.FindAsset(GW_TYPE_TRIANGLE_MODEL, model.c_str());
    // The found object's name is compared again, so a result with a different name counts as
    // missing instead of being described as the wanted model.
    if (!found || model != NameOf(found)) {
      std::printf("%s: no model \"%s\"\n", key, model.c_str());
      ++missing;
      continue;
    }
    std::printf("%s: %s\n", key, Describe(found).c_str());
    // Only the body goes on to the skeleton; for the other two keys the pointer stays null and the
    // block below is skipped.
    auto* body = std::string(key) == "Body" ? dynamic_cast<GWTriangleModel*>(found) : nullptr;
    if (body && body->mesh && body->mesh->SkeletonRoot()) {
      std::printf("skeleton:\n");
      PrintTree(body->mesh->SkeletonRoot(), 1, printed);
    }
  }
  // A type may have no animation list. That prints 0 slots, and the loop condition tests the
  // pointer before it reads the count.
  const Vulmoth::UnitAnimationList* list = Vulmoth::UnitAnimationListOf(row->type);
  std::printf("animations: %u slots\n", list ? list->count : 0u);
  for (uint8_t i = 0; list && i < list->count; ++i) {
    const Vulmoth::UnitAnimationEntry& e = list->entries[i];
    std::string name;
    const bool loaded = LoadById(e.fileId, loader, name);
    // The set is expected to carry the file's name up to the first dot: "fox_walk.gfxmob" looks
    // for "fox_walk", and "fox.walk.gfxmob" would look for "fox". A name without a dot is used
    // whole.
    const std::string set = name.substr(0, name.find('.'));
    GWRef* found = loaded ? loader.FindAsset(GW_TYPE_ANIMATION_SET, set.c_str()) : nullptr;
    // Counts a slot once whether its file could not be opened or holds no set of the expected
    // name; both print "no animation set".
    if (!found || set != NameOf(found)) ++missing;
    std::printf("  slot %u (file %u %s): %s\n", e.index, e.fileId, name.c_str(),
                found && set == NameOf(found) ? Describe(found).c_str() : "no animation set");
  }
  return missing ? 1 : 0;
}

// Returns 2 for wrong arguments, 1 when something is missing or a chunk count shows trouble, and 0
// otherwise. "--unit" counts as the option only with a name after it; alone it is taken as a file
// name.
int PrintAsset(const Options& options) {
  const bool unit = options.args.size() == 2 && options.args[0] == "--unit";
  if (options.args.size() != 1 && !unit) {
    std::fprintf(stderr, "usage: gwdata asset <file> | --unit <display name>\n");
    return 2;
  }
  // Has to come before both paths below, since each opens its files through the "Assets" mount.
  MountData(options);
  if (unit) return PrintUnit(options.args[1]);
  const std::string& name = options.args[0];
  GWFile file;
  std::string from;
  if (!OpenMountFileOrPath("Assets", name, file, from)) {
    std::fprintf(stderr, "gwdata: Assets: %s not found\n", name.c_str());
    return 1;
  }
  AssetLoaderClass loader;
  AssetParseStats stats;
  AssetFileChunkFile::LoadOpenFile(&file, &loader, &stats);
  const std::vector<GWRef*> all = AllObjects(loader);
  std::printf("%s (from %s): %u chunks, %u applied, %u unknown, %u skipped, %u damaged; %zu objects\n",
              name.c_str(), from.c_str(), stats.records, stats.applied, stats.unknown, stats.skipped,
              stats.damaged, all.size());
  // Roots in the order the file made them (the registry holds the file's objects in
  // creation order), each with its children in list order; then anything not reached.
  std::set<GWRef*> printed;
  // Read only after the load above, which fills it. Objects with a parent are skipped because
  // their root's tree reaches them.
  const AssetRegistry& registry = GetAssetRegistry();
  for (uint32_t i = 0; i < registry.count; ++i) {
    if (!registry.objects[i]->parent) PrintTree(registry.objects[i], 0, printed);
  }
  // The registry has a fixed capacity, so a large file can hold objects it does not list. Climbing
  // to the root first prints such an object under its parents at the right depth; a root already
  // printed returns at once.
  for (GWRef* object : all) {
    GWRef* root = object;
    while (root->parent) root = root->parent;
    PrintTree(root, 0, printed);
  }
  if (stats.trailingBytes) std::printf("the last %u bytes are no whole chunk record\n", stats.trailingBytes);
  if (stats.unshaped) std::printf("%u object(s) created and given no record after\n", stats.unshaped);
  // Any one of the five counts gives exit code 1, even though the tree was printed.
  return stats.damaged || stats.skipped || stats.unknown || stats.trailingBytes || stats.unshaped ? 1 : 0;
}

// Compares the ending without regard to case, so "Fox.GFXMOB" passes. A name that is nothing but
// the extension is refused, as something must stand before it.
bool IsAssetFile(const std::string& name) {
  const std::string ext = ".gfxmob";
  if (name.size() <= ext.size()) return false;
  std::string tail = name.substr(name.size() - ext.size());
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ext;
}


// The first channel of an animation whose key times go backwards (times past 65535 ms
// wrap in the file), or -1.
int BackwardChannel(GWRef* object) {
  // Equal neighbouring times are accepted; only a step back fails. Keys at 65000 and 70000 ms are
  // stored as 65000 and 4464 (70000 - 65536), so the second is smaller and the channel is
  // reported. A missing array, or fewer than two keys, passes.
  auto ascending = [](auto* keys, uint32_t n) {
    for (uint32_t i = 1; keys && i < n; ++i)
      if (keys[i].time < keys[i - 1].time) return false;
    return true;
  };
  // The numbers returned follow the order in which DescribeAnimation prints the key counts:
  // translation, rotation, scale, then byte keys for UV animations. A parameter animation has only
  // channel 0.
  if (auto* trs = dynamic_cast<GWAnimationTRS*>(object)) {
    if (!ascending(trs->translationKeys.get(), trs->keyCounts[0])) return 0;
    if (!ascending(trs->rotationKeys.get(), trs->keyCounts[1])) return 1;
    if (!ascending(trs->scaleKeys.get(), trs->keyCounts[2])) return 2;
    auto* uv = dynamic_cast<GWAnimationUV*>(object);
    if (uv && !ascending(uv->byteKeys.get(), uv->byteKeyCount)) return 3;
  }
  if (auto* param = dynamic_cast<GWAnimationParam*>(object)) {
    if (!ascending(param->keys.get(), param->keyCount)) return 0;
  }
  return -1;
}

// Loads one opened asset file and reports what went wrong in it.
void CheckFile(GWFile& file, const std::string& shown, std::vector<CheckProblem>& problems) {
  // Taken before the load, so the loop at the end picks up only the message boxes this file raised
  // and not those of files checked earlier.
  const size_t boxes = GlimmerwickPlatform::GWMessageBoxCount();
  // A new loader for each file keeps objects of earlier files out of the object list and the
  // counts below.
  AssetLoaderClass loader;
  AssetParseStats stats;
  AssetFileChunkFile::LoadOpenFile(&file, &loader, &stats);
  const std::vector<GWRef*> all = AllObjects(loader);
  // Files every text under the same shown name. The tests below do not stop at the first hit, so
  // one file can add several problems: one without records or objects gets both messages.
  auto problem = [&](const std::string& text) { problems.push_back({shown, text}); };
  if (stats.records == 0) problem("no chunk records");
  if (stats.unknown) problem(std::to_string(stats.unknown) + " chunk(s) of kinds nothing reads");
  if (stats.skipped)
    problem(std::to_string(stats.skipped) + " chunk(s) passed over (no object of their kind)");
  if (stats.damaged) problem(std::to_string(stats.damaged) + " chunk(s) shorter than their fields");
  if (stats.trailingBytes)
    problem("the last " + std::to_string(stats.trailingBytes) +
            " bytes are no whole chunk record (cut or damaged)");
  if (stats.unshaped)
    problem(std::to_string(stats.unshaped) + " object(s) created and given no record after (cut?)");
  if (all.empty()) problem("no objects");
  if (all.size() > AssetLoaderClass::kRegistryCapacity)
    problem("more than 256 objects: names past them never resolve");
  for (GWRef* object : all) {
    const int channel = BackwardChannel(object);
    if (channel >= 0)
      problem(std::string(KindName(object->typeId)) + " \"" + NameOf(object) +
              "\": the key times of channel " + std::to_string(channel) +
              " go backwards (key times are kept in 16 bits)");
    // Only floats and vectors of three have an evaluator: any other kind would leave its
    // target at whatever the empty result holds.
    auto* param = dynamic_cast<GWAnimationParam*>(object);
    if (param && param->valueType != GW_VALUE_FLOAT && param->valueType != GW_VALUE_VECTOR3)
      problem("parameter-animation \"" + NameOf(object) + "\": its value kind " + std::to_string(param->valueType) +
              " has no evaluator (the engine animates floats, 5, and vectors of three, 11)");
    auto* set = dynamic_cast<GWAnimationSet*>(object);
    if (set && set->GetEntryCount() == 0)
      problem("animation-set \"" + NameOf(object) + "\" has no entries (its animations were not found)");
  }
  for (const auto& box : GlimmerwickPlatform::GWMessageBoxesSince(boxes))
    problem("message box \"" + box.text + "\"");
}

// Makes two passes over the mount, packed files and then loose ones, and sends both through
// CheckFile. A file present in both places is checked twice, under two different shown names.
void CheckAssets(const Options& options, std::vector<CheckProblem>& problems) {
  GWFileSystem* fs = GWFileSystem::Instance();
  const int mount = fs->FindMountIndex("Assets");
  const GlimmerwickFramework::GWMountEntry* entry = fs->GetMount(mount);
  // Both passes need the mount entry, so its absence is reported as one problem and ends the
  // check.
  if (!entry) {
    problems.push_back({"Assets", "there is no Assets mount"});
    return;
  }
  const std::string folder = ShownFolder(options.data, entry->path);
  if (!entry->package.empty()) {
    // The package itself is checked with the others; here only its asset files.
    if (const GlimmerwickFramework::GWPackage* package = fs->MountedPackage(mount)) {
      std::vector<std::string> names;
      for (const std::string& n : package->Names())
        if (IsAssetFile(n)) names.push_back(n);
      for (const std::string& n : names) {
        GWFile file;
        // The package name and a colon in the label set a packed file apart from a loose one,
        // which is shown as folder/name.
        const std::string shown = folder + "/" + entry->package + ": " + n;
        if (GWFile::OpenFromPackage(mount, entry->package, n, file)) CheckFile(file, shown, problems);
      }
    }
  }
  // With an error code the iterator does not throw when the folder cannot be opened; it starts at
  // its end, and there are then no loose files to check.
  std::error_code ec;
  std::vector<std::string> loose;
  for (const auto& item : std::filesystem::directory_iterator(entry->path, ec)) {
    const std::string n = item.path().filename().string();
    if (item.is_regular_file(ec) && IsAssetFile(n)) loose.push_back(n);
  }
  // Directory order is unspecified and differs between file systems; sorting keeps the order of
  // the problems the same from run to run.
  std::sort(loose.begin(), loose.end());
  for (const std::string& n : loose) {
    GWFile file;
    // Opened through the mount index by bare name. A failure is recorded as a problem and the loop
    // moves on, so one unreadable file does not hide the state of the others.
    if (!file.OpenRead(n, GWFile::kWholeFile, mount)) {
      problems.push_back({folder + "/" + n, "cannot be read"});
      continue;
    }
    CheckFile(file, folder + "/" + n, problems);
  }
}

}  // namespace

// Registers the command under its name with its argument text. It stands below the unnamed
// namespace because PrintAsset must be declared before it is used here.
GWDATA_COMMAND("asset", "<file> | --unit <display name>", PrintAsset);
// Makes CheckAssets the "assets" part of "gwdata check"; it reports through the problem list it is
// given and returns nothing.
GWDATA_CHECK("assets", CheckAssets);

}  // namespace GWData
