// The battle's models and animation clips, from data/units/UnitAssets.json: every unit
// type's root, body and head models (boxes skinned to a skeleton of named bones), the
// weapon models with their muzzle dummies, one animation set a clip (short TRS key lists
// over a skeleton's bones) and the palette texture every one of them is painted from.
//
// The source (JSON, comments allowed):
//   "paints"      [[name, [r, g, b]], ...]: the palette, eight cells a row of an 8 x 8
//                 texture "unit_palette.png"; a part takes the colour of its paint's cell
//   "skeletons"   {name: [[bone, parent ("" for the skeleton's root), [x, y, z]], ...]}:
//                 each bone's place in its parent's space in the bind pose (the unit
//                 stands at the origin facing -y, z up)
//   "shapes"      {name: {"base": a shape whose parts come first, "skeleton": the
//                 skeleton of a skinned shape, "parts": [[bone, size, centre, role], ...]
//                 (skinned) or [[size, centre, role], ...] (rigid)}}: boxes; a role
//                 names the paint that a model chooses for it
//   "modelFiles"  [{"id": file-name id, "skeleton": the bones the file carries (for its
//                 skinned models), "models": [{"name", "shape" (none: a bare node that
//                 draws nothing), "paints": {role: paint}, "dummies": [[name, [x, y, z]]]}],
//                 "sets": [{"set": prefix, "models": ["root", "body", "head"] (those
//                 this file holds), "body", "head": shapes, "paints": {role: paint}}]}]:
//                 a set gives the models "<set>_root", "<set>_body" and "<set>_head"
//   "motions"     {skeleton: {motion: {"length": ms, "tracks": {bone: [[t, rx, ry, rz
//                 (degrees), dx, dy, dz (from the bone's rest place)], ...]}}}}
//   "animations"  [[file-name id, skeleton, motion], ...]
//   "reserved"    model names other files give the battle (no model here may contain one
//                 of them or be contained in one)
// Each file is named by the file-name table (data/files/*.txt) at its id, and packed into
// Assets.pkg; an animation set is named as the game derives it, the file name before its
// first ".". Every set drives every bone of its skeleton (a bone without a track holds its
// rest place), so a clip never inherits a pose another clip left; the skeleton's root only
// when a track moves it. The asset loader falls
// back to the first name containing a missing one, so no model name (and no set name) may
// contain another: that is checked here.
#include <json/json.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/datagen/DataGen.h"

namespace DataGen {
namespace {

constexpr const char* kSource = "units/UnitAssets.json";
constexpr const char* kPalette = "unit_palette.png";
constexpr int kPaletteCells = 8;
constexpr int kCellPixels = 8;
constexpr double kPi = 3.14159265358979323846;

struct Bone {
  std::string name, parent;
  double at[3];
};

struct Part {
  std::string bone;  // empty for rigid shapes
  double size[3], at[3];
  std::string role;
};

struct Shape {
  std::string skeleton;  // empty for rigid shapes
  std::vector<Part> parts;
};

class Generator {
 public:
  explicit Generator(Context& ctx) : ctx_(ctx) {}

  void Run() {
    if (!Load()) return;
    ReadPaints();
    ReadSkeletons();
    ReadShapes();
    if (!good_) return;
    WritePalette();
    for (const Json::Value& file : root_["modelFiles"]) WriteModelFile(file);
    for (const Json::Value& a : root_["animations"]) WriteAnimation(a);
    CheckNames(modelNames_, "model");
    CheckNames(setNames_, "animation set");
  }

 private:
  void Fail(const std::string& what) {
    ctx_.Fail(std::string(kSource) + ": " + what);
    good_ = false;
  }

  bool Load() {
    const std::string path = ctx_.source + "/" + kSource;
    std::string text;
    if (!ReadFile(path, text)) {
      Fail("cannot be read");
      return false;
    }
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root_, &errors) || !root_.isObject()) {
      Fail(errors);
      return false;
    }
    return ReadFileNames(ctx_, fileNames_);
  }

  // Exactly n numbers, or a failure naming `what`.
  bool Numbers(const Json::Value& v, double* out, unsigned n, const std::string& what) {
    if (!v.isArray() || v.size() != n) {
      Fail(what + " must be " + std::to_string(n) + " numbers");
      return false;
    }
    for (unsigned i = 0; i < n; ++i) {
      if (!v[i].isNumeric()) {
        Fail(what + " must hold numbers only");
        return false;
      }
      out[i] = v[i].asDouble();
    }
    return true;
  }

  void ReadPaints() {
    const Json::Value& paints = root_["paints"];
    if (!paints.isArray() || paints.size() > kPaletteCells * kPaletteCells) {
      Fail("\"paints\" must be an array of at most 64 [name, [r, g, b]]");
      return;
    }
    for (Json::ArrayIndex i = 0; i < paints.size(); ++i) {
      const Json::Value& p = paints[i];
      double rgb[3];
      if (!p.isArray() || p.size() != 2 || !p[0].isString() || !Numbers(p[1], rgb, 3, "a paint's colour")) {
        Fail("a paint is [name, [r, g, b]]");
        return;
      }
      if (!paintCells_.emplace(p[0].asString(), i).second) Fail("a second paint \"" + p[0].asString() + "\"");
      palette_.push_back({rgb[0], rgb[1], rgb[2]});
    }
  }

  void ReadSkeletons() {
    const Json::Value& skeletons = root_["skeletons"];
    for (const std::string& name : skeletons.getMemberNames()) {
      std::vector<Bone>& bones = skeletons_[name];
      std::set<std::string> seen;
      for (const Json::Value& b : skeletons[name]) {
        Bone bone;
        if (!b.isArray() || b.size() != 3 || !b[0].isString() || !b[1].isString() ||
            !Numbers(b[2], bone.at, 3, "a bone's place")) {
          Fail("skeleton " + name + ": a bone is [name, parent, [x, y, z]]");
          return;
        }
        bone.name = b[0].asString();
        bone.parent = b[1].asString();
        if (bone.parent.empty() != bones.empty())
          Fail("skeleton " + name + ": the first bone, and only it, is the root (parent \"\")");
        if (!bone.parent.empty() && !seen.count(bone.parent))
          Fail("skeleton " + name + ": " + bone.name + "'s parent must come before it");
        if (!seen.insert(bone.name).second) Fail("skeleton " + name + ": a second bone " + bone.name);
        bones.push_back(bone);
      }
      if (bones.empty()) Fail("skeleton " + name + " has no bones");
    }
  }

  bool HasBone(const std::string& skeleton, const std::string& bone) const {
    auto it = skeletons_.find(skeleton);
    if (it == skeletons_.end()) return false;
    for (const Bone& b : it->second)
      if (b.name == bone) return true;
    return false;
  }

  // Reads a shape, its base first; `pending` catches a base that leads back to itself.
  const Shape* ShapeNamed(const std::string& name, std::set<std::string>& pending) {
    auto done = shapes_.find(name);
    if (done != shapes_.end()) return &done->second;
    const Json::Value& o = root_["shapes"][name];
    if (!o.isObject() || !pending.insert(name).second) {
      Fail("no shape \"" + name + "\" (or one based on itself)");
      return nullptr;
    }
    Shape shape;
    if (o.isMember("base")) {
      const Shape* base = ShapeNamed(o["base"].asString(), pending);
      if (!base) return nullptr;
      shape = *base;
    }
    if (o.isMember("skeleton")) shape.skeleton = o["skeleton"].asString();
    const bool skinned = !shape.skeleton.empty();
    if (skinned && !skeletons_.count(shape.skeleton))
      Fail("shape " + name + ": no skeleton " + shape.skeleton);
    for (const Json::Value& p : o["parts"]) {
      Part part;
      const unsigned first = skinned ? 1 : 0;
      if (!p.isArray() || p.size() != first + 3 || (skinned && !p[0].isString()) ||
          !p[first + 2].isString() || !Numbers(p[first], part.size, 3, "a part's size") ||
          !Numbers(p[first + 1], part.at, 3, "a part's centre")) {
        Fail("shape " + name + ": a part is [" + std::string(skinned ? "bone, " : "") +
             "size, centre, role]");
        return nullptr;
      }
      if (skinned) part.bone = p[0].asString();
      if (skinned && !HasBone(shape.skeleton, part.bone))
        Fail("shape " + name + ": " + part.bone + " is no bone of " + shape.skeleton);
      part.role = p[first + 2].asString();
      shape.parts.push_back(part);
    }
    if (shape.parts.empty()) Fail("shape " + name + " has no parts");
    pending.erase(name);
    return &(shapes_[name] = shape);
  }

  void ReadShapes() {
    for (const std::string& name : root_["shapes"].getMemberNames()) {
      std::set<std::string> pending;
      ShapeNamed(name, pending);
    }
  }

  void WritePalette() {
    const int size = kPaletteCells * kCellPixels;
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 255);
    for (size_t cell = 0; cell < palette_.size(); ++cell) {
      const int cx = int(cell % kPaletteCells) * kCellPixels, cy = int(cell / kPaletteCells) * kCellPixels;
      for (int y = cy; y < cy + kCellPixels; ++y)
        for (int x = cx; x < cx + kCellPixels; ++x)
          for (int c = 0; c < 3; ++c)
            pixels[(size_t(y) * size + x) * 4 + c] =
                uint8_t(std::lround(std::fmin(1.0, std::fmax(0.0, palette_[cell][c])) * 255.0));
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int n) {
          static_cast<std::string*>(context)->append(static_cast<char*>(data), size_t(n));
        },
        &out, size, size, 4, pixels.data(), size * 4);
    if (out.empty()) Fail("the palette could not be encoded");
    ctx_.packageEntries["Textures"][kPalette] = out;
  }

  // The centre of a paint's cell as the texture is drawn: its first row is the top of the
  // picture, which the engine turns to the top of the texture (v = 1).
  bool PaintUV(const std::string& paint, Json::Value& uv) {
    auto it = paintCells_.find(paint);
    if (it == paintCells_.end()) {
      Fail("no paint \"" + paint + "\"");
      return false;
    }
    const int col = int(it->second) % kPaletteCells, row = int(it->second) / kPaletteCells;
    uv = Json::Value(Json::arrayValue);
    uv.append((col + 0.5) / kPaletteCells);
    uv.append(1.0 - (row + 0.5) / kPaletteCells);
    return true;
  }

  static Json::Value Vector(const double* v) {
    Json::Value out(Json::arrayValue);
    for (int i = 0; i < 3; ++i) out.append(v[i]);
    return out;
  }

  // The file name the file-name table gives an id, which must be an asset file.
  bool AssetFileName(const Json::Value& id, std::string& name) {
    if (!id.isUInt()) {
      Fail("a file's \"id\" must be a file-name id");
      return false;
    }
    auto it = fileNames_.find(id.asUInt());
    const std::string suffix = ".gfxMob";
    if (it == fileNames_.end() || it->second.name.size() <= suffix.size() ||
        it->second.name.compare(it->second.name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      Fail("file-name id " + std::to_string(id.asUInt()) + " names no .gfxMob file in data/files");
      return false;
    }
    name = it->second.name;
    return true;
  }

  // One model object (and its dummies) of a file.
  void AddModel(Json::Value& objects, const std::string& name, const std::string& shapeName,
                const Json::Value& paints, const std::string& skeleton, const std::string& material) {
    if (!modelNames_.insert(name).second) Fail("a second model \"" + name + "\"");
    Json::Value model(Json::objectValue);
    model["kind"] = "model";
    model["name"] = name;
    if (!shapeName.empty()) {
      std::set<std::string> pending;
      const Shape* shape = ShapeNamed(shapeName, pending);
      if (!shape) return;
      if (!shape->skeleton.empty() && shape->skeleton != skeleton)
        Fail(name + ": its shape " + shapeName + " needs the skeleton " + shape->skeleton + " in its file");
      Json::Value parts(Json::arrayValue);
      for (const Part& p : shape->parts) {
        Json::Value part(Json::objectValue);
        if (!p.bone.empty()) part["bone"] = p.bone;
        part["size"] = Vector(p.size);
        part["at"] = Vector(p.at);
        const Json::Value& paint = paints[p.role];
        if (!paint.isString()) {
          Fail(name + ": no paint for the role \"" + p.role + "\"");
          return;
        }
        if (!PaintUV(paint.asString(), part["uv"])) return;
        parts.append(part);
      }
      model["mesh"]["shape"] = "parts";
      model["mesh"]["parts"] = parts;
      // Every bone of the skeleton, so that a unit's copy of the body has them all.
      if (!shape->skeleton.empty())
        for (const Bone& b : skeletons_[shape->skeleton]) model["mesh"]["bones"].append(b.name);
      model["mesh"]["material"] = material;
    }
    objects.append(model);
  }

  void WriteModelFile(const Json::Value& file) {
    std::string name;
    if (!AssetFileName(file["id"], name)) return;
    const std::string stem = name.substr(0, name.find('.'));
    Json::Value objects(Json::arrayValue);
    Json::Value material(Json::objectValue);
    material["kind"] = "material";
    material["name"] = stem + "_paint";
    material["textures"].append(kPalette);
    objects.append(material);
    const std::string skeleton = file["skeleton"].asString();
    if (!skeleton.empty()) {
      auto it = skeletons_.find(skeleton);
      if (it == skeletons_.end()) {
        Fail(name + ": no skeleton " + skeleton);
        return;
      }
      for (const Bone& b : it->second) {
        Json::Value bone(Json::objectValue);
        bone["kind"] = "bone";
        bone["name"] = b.name;
        if (!b.parent.empty()) bone["parent"] = b.parent;
        bone["position"] = Vector(b.at);
        objects.append(bone);
      }
    }
    for (const Json::Value& m : file["models"]) {
      const std::string model = m["name"].asString();
      AddModel(objects, model, m["shape"].asString(), m["paints"], skeleton, stem + "_paint");
      for (const Json::Value& d : m["dummies"]) {
        double at[3];
        if (!d.isArray() || d.size() != 2 || !d[0].isString() || !Numbers(d[1], at, 3, "a dummy's place")) {
          Fail(name + ": a dummy is [name, [x, y, z]]");
          return;
        }
        Json::Value dummy(Json::objectValue);
        dummy["kind"] = "dummy";
        dummy["name"] = d[0];
        dummy["parent"] = model;
        dummy["position"] = Vector(at);
        objects.append(dummy);
      }
    }
    for (const Json::Value& s : file["sets"]) {
      const std::string set = s["set"].asString();
      for (const Json::Value& which : s["models"]) {
        const std::string role = which.asString();
        if (role != "root" && role != "body" && role != "head") {
          Fail(name + ": set " + set + ": a set's models are \"root\", \"body\" and \"head\"");
          continue;
        }
        AddModel(objects, set + "_" + role, role == "root" ? "" : s[role].asString(), s["paints"], skeleton,
                 stem + "_paint");
      }
    }
    Convert(name, objects);
  }

  void Convert(const std::string& name, const Json::Value& objects) {
    if (!good_) return;
    Json::Value scene(Json::objectValue);
    scene["objects"] = objects;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::string bytes = Json::writeString(writer, scene);
    std::string entry = name.substr(0, name.size() - std::string(".gfxMob").size()) + ".scene.json";
    if (!ConvertSource(ctx_, entry, bytes)) {
      good_ = false;
      return;
    }
    if (!ctx_.packageEntries["Assets"].emplace(entry, bytes).second) Fail(entry + " is made twice");
  }

  // A unit quaternion [x, y, z, w] turning by rx about x, then ry about y, then rz about z
  // (degrees).
  static Json::Value Rotation(double rx, double ry, double rz) {
    auto axis = [](int a, double degrees, double q[4]) {
      const double h = degrees * kPi / 360.0;
      q[0] = q[1] = q[2] = 0.0;
      q[a] = std::sin(h);
      q[3] = std::cos(h);
    };
    // Hamilton product a * b: b turns first.
    auto mul = [](const double a[4], const double b[4], double out[4]) {
      out[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
      out[1] = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
      out[2] = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
      out[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
    };
    double qx[4], qy[4], qz[4], t[4], q[4];
    axis(0, rx, qx);
    axis(1, ry, qy);
    axis(2, rz, qz);
    mul(qy, qx, t);
    mul(qz, t, q);
    Json::Value out(Json::arrayValue);
    for (double c : q) out.append(std::round(c * 1e6) / 1e6);
    return out;
  }

  void WriteAnimation(const Json::Value& a) {
    std::string name;
    if (!a.isArray() || a.size() != 3 || !a[1].isString() || !a[2].isString()) {
      Fail("an animation is [file-name id, skeleton, motion]");
      return;
    }
    if (!AssetFileName(a[0], name)) return;
    const std::string set = name.substr(0, name.find('.'));
    const std::string skeleton = a[1].asString(), motionName = a[2].asString();
    auto bones = skeletons_.find(skeleton);
    const Json::Value& motion = root_["motions"][skeleton][motionName];
    if (bones == skeletons_.end() || !motion.isObject()) {
      Fail(name + ": no motion " + motionName + " of the skeleton " + skeleton);
      return;
    }
    if (!setNames_.insert(set).second) Fail("a second animation set \"" + set + "\"");
    const Json::Value& tracks = motion["tracks"];
    for (const std::string& bone : tracks.getMemberNames())
      if (!HasBone(skeleton, bone)) Fail(name + ": " + bone + " is no bone of " + skeleton);
    const uint32_t length = motion["length"].asUInt();
    if (length == 0 || length > 65535) Fail(name + ": a motion's \"length\" is 1 to 65535 ms");
    Json::Value objects(Json::arrayValue), entries(Json::arrayValue);
    for (const Bone& b : bones->second) {
      // The skeleton's root hangs under the unit's root model, which places the unit: a
      // clip leaves it alone unless it moves it on purpose.
      if (b.parent.empty() && !tracks.isMember(b.name)) continue;
      Json::Value anim(Json::objectValue);
      anim["kind"] = "trsanimation";
      anim["name"] = set + "_" + b.name;
      anim["length"] = length;
      Json::Value keys = tracks.isMember(b.name) ? tracks[b.name] : Json::Value(Json::arrayValue);
      if (keys.empty()) {
        // The rest place for the whole clip.
        Json::Value rest(Json::arrayValue);
        for (int i = 0; i < 4; ++i) rest.append(0);
        keys.append(rest);
      }
      for (const Json::Value& k : keys) {
        double v[7] = {0, 0, 0, 0, 0, 0, 0};
        if (!k.isArray() || (k.size() != 4 && k.size() != 7)) {
          Fail(name + ": " + b.name + ": a key is [t, rx, ry, rz] or [t, rx, ry, rz, dx, dy, dz]");
          return;
        }
        for (Json::ArrayIndex i = 0; i < k.size(); ++i) v[i] = k[i].asDouble();
        Json::Value t(Json::arrayValue), r(Json::arrayValue), s(Json::arrayValue);
        t.append(k[0]);
        for (int i = 0; i < 3; ++i) t.append(b.at[i] + v[4 + i]);
        r.append(k[0]);
        for (const Json::Value& c : Rotation(v[1], v[2], v[3])) r.append(c);
        anim["translation"]["keys"].append(t);
        anim["rotation"]["keys"].append(r);
      }
      Json::Value scale(Json::arrayValue);
      for (double c : {0.0, 1.0, 1.0, 1.0}) scale.append(c);
      anim["scale"]["keys"].append(scale);
      objects.append(anim);
      Json::Value entry(Json::objectValue);
      entry["animation"] = anim["name"];
      entry["target"] = b.name;
      entry["targetKind"] = "bone";
      entries.append(entry);
    }
    Json::Value setObject(Json::objectValue);
    setObject["kind"] = "animationset";
    setObject["name"] = set;
    setObject["entries"] = entries;
    objects.append(setObject);
    Convert(name, objects);
  }

  // No name may contain another (of its kind here, or a reserved one).
  void CheckNames(const std::set<std::string>& names, const char* kind) {
    std::vector<std::string> all(names.begin(), names.end());
    for (const Json::Value& r : root_["reserved"]) all.push_back(r.asString());
    for (const std::string& a : names)
      for (const std::string& b : all)
        if (a != b && (a.find(b) != std::string::npos || b.find(a) != std::string::npos))
          Fail(std::string("the ") + kind + " name \"" + a + "\" and \"" + b + "\" contain one another");
  }

  Context& ctx_;
  Json::Value root_;
  std::map<uint32_t, FileNameSource> fileNames_;
  std::map<std::string, Json::ArrayIndex> paintCells_;
  std::vector<std::vector<double>> palette_;
  std::map<std::string, std::vector<Bone>> skeletons_;
  std::map<std::string, Shape> shapes_;
  std::set<std::string> modelNames_, setNames_;
  bool good_ = true;
};

void WriteUnitAssets(Context& ctx) { Generator(ctx).Run(); }

}  // namespace

// Before the packages are written.
DATAGEN_STEP(17, "unit models and animations", WriteUnitAssets);

}  // namespace DataGen
