// JSON access: the member search's order, parsing with comments, loading from the
// "Json" mount (package first), the two boxes, and the guard readers, which must give
// their fallback for every value of a wrong kind instead of letting JsonCpp throw.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/DataMounts.h"

using GlimmerwickFramework::GWFileSystem;
using GlimmerwickFramework::GWJson;

namespace {
Json::Value Doc(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(GWJson::Parse(text.data(), text.data() + text.size(), v)) << text;
  return v;
}

void Spit(const std::string& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << s;
}

const std::vector<GlimmerwickPlatform::GWMessageRecord>& Boxes() {
  return GlimmerwickPlatform::GWMessageBoxLog();
}
}  // namespace

TEST(JsonFind, SearchOrder) {
  const struct {
    const char* doc;
    const char* key;
    const char* expected;  // JSON text; "self" for the searched document itself
  } cases[] = {
      {R"({"A": {"K": 1}, "B": {"K": 2}})", "K", "2"},          // the last subtree in key order
      {R"({"B": {"K": 2}, "A": {"K": 1}})", "K", "2"},          // key order, not file order
      {R"({"A": {"K": 1}, "B": {"K": 2}, "K": 3})", "K", "3"},  // a direct member wins
      {R"({"K": 0, "Z": {"K": 9}})", "K", "0"},                 // ... wherever it sorts
      {R"({"L": [{"K": 1}]})", "K", "self"},                    // only inside an array
      {R"({"A": [{"K": 1}], "B": {"K": 2}})", "K", "2"},        // the array's match is dropped
      {R"({"A": {"X": {"K": 1}}, "B": {"K": 2}, "C": {"Y": {"K": 3}}})", "K", "3"},
      {R"({"A": {"B": {"C": {"K": "deep"}}}})", "K", "\"deep\""},
      {R"({"A": {"K": {"K": 5}}})", "K", "{\"K\": 5}"},  // the first level that holds it
      {R"({"k": 1, "K ": 2})", "K", "self"},             // exact, case-sensitive
      {R"([{"K": 1}])", "K", "self"},
      {"5", "K", "self"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.doc) + " / " + c.key);
    const Json::Value doc = Doc(c.doc);
    Json::Value result;
    GWJson::Find(result, doc, c.key);
    const Json::Value expected = std::string(c.expected) == "self" ? doc : Doc(c.expected);
    EXPECT_EQ(result, expected);
    EXPECT_EQ(GWJson::Has(doc, c.key), std::string(c.expected) != "self");
  }
  // Searching a value into itself searches what it was.
  Json::Value v = Doc(R"({"A": {"K": 7}})");
  GWJson::Find(v, v, "K");
  EXPECT_EQ(v, Json::Value(7));
}

TEST(JsonParse, CommentsNonObjectRootsAndDepth) {
  EXPECT_EQ(Doc("// a comment\n{ /* inside */ \"a\": 1 // after\n}")["a"], Json::Value(1));
  EXPECT_EQ(Doc("[1, 2]").size(), 2u);
  EXPECT_EQ(Doc("7"), Json::Value(7));
  Json::Value v;
  std::string error;
  const std::string broken = "{\"a\": 1,,}";
  EXPECT_FALSE(GWJson::Parse(broken.data(), broken.data() + broken.size(), v, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(v.isNull());
  // JsonCpp throws past its nesting limit; the layer turns that into a failure.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  EXPECT_FALSE(GWJson::Parse(deep.data(), deep.data() + deep.size(), v, &error));
  EXPECT_TRUE(v.isNull());
}

// Every guard reader over a value of every kind: a value that does not convert gives
// the fallback, and nothing throws.
TEST(JsonGuards, EveryReaderOverEveryKind) {
  const Json::Value doc = Doc(R"({
    "int": 42, "negative": -3, "big": 4000000000, "real": 2.75, "huge": 1e300,
    "text": "abc", "numeric text": "12", "yes": true, "no": false, "null": null,
    "list": [1, 2], "object": {"x": 1}
  })");
  const int kI = -777;
  const unsigned kU = 777;
  const double kD = -7.5;
  const std::string kS = "fallback";
  const struct {
    const char* key;
    int i;
    unsigned u;
    double d;
    std::string s;
    bool b;  // fallback is true
  } cases[] = {
      {"int", 42, 42, 42.0, "42", true},
      {"negative", -3, kU, -3.0, "-3", true},
      {"big", kI, 4000000000u, 4e9, "4000000000", true},
      {"real", 2, 2, 2.75, "2.75", true},
      {"huge", kI, kU, 1e300, "1.0000000000000001e+300", true},
      {"text", kI, kU, kD, "abc", true},
      {"numeric text", kI, kU, kD, "12", true},
      {"yes", 1, 1, 1.0, "true", true},
      {"no", 0, 0, 0.0, "false", false},
      {"null", kI, kU, kD, kS, true},
      {"list", kI, kU, kD, kS, true},
      {"object", kI, kU, kD, kS, true},
      {"missing", kI, kU, kD, kS, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Json::Value* m = GWJson::Member(doc, c.key);
    const Json::Value& v = m ? *m : Json::Value::nullSingleton();
    EXPECT_EQ(GWJson::AsInt(v, kI), c.i);
    EXPECT_EQ(GWJson::AsUInt(v, kU), c.u);
    EXPECT_DOUBLE_EQ(GWJson::AsDouble(v, kD), c.d);
    EXPECT_EQ(GWJson::AsString(v, kS), c.s);
    EXPECT_EQ(GWJson::AsBool(v, true), c.b);
    EXPECT_EQ(GWJson::GetInt(doc, c.key, kI), c.i);
    EXPECT_DOUBLE_EQ(GWJson::GetDouble(doc, c.key, kD), c.d);
    EXPECT_EQ(GWJson::GetString(doc, c.key, kS), c.s);
    EXPECT_EQ(GWJson::GetBool(doc, c.key, true), c.b);
    EXPECT_EQ(GWJson::FindInt(doc, c.key, kI), c.i);
    EXPECT_DOUBLE_EQ(GWJson::FindDouble(doc, c.key, kD), c.d);
    EXPECT_EQ(GWJson::FindString(doc, c.key, kS), c.s);
    EXPECT_EQ(GWJson::FindBool(doc, c.key, true), c.b);
    // Every reader also over the value used as a container.
    const std::string key = c.key;
    EXPECT_EQ(GWJson::Member(v, "x") != nullptr, key == "object");
    EXPECT_EQ(GWJson::GetInt(v, "x", kI), key == "object" ? 1 : kI);
    EXPECT_EQ(GWJson::Size(v), key == "list" ? 2u : key == "object" ? 1u : 0u);
    EXPECT_EQ(GWJson::At(v, 0).isNull(), key != "list");
    EXPECT_TRUE(GWJson::At(v, 5).isNull());
  }
  EXPECT_NE(GWJson::MemberOfKind(doc, "object", Json::objectValue), nullptr);
  EXPECT_EQ(GWJson::MemberOfKind(doc, "list", Json::objectValue), nullptr);
  EXPECT_EQ(GWJson::MemberOfKind(doc, "text", Json::intValue), nullptr);
  EXPECT_NE(GWJson::MemberOfKind(doc, "list", Json::arrayValue), nullptr);
  EXPECT_NE(GWJson::MemberOfKind(doc, "null", Json::nullValue), nullptr);  // present, and null
  EXPECT_EQ(GWJson::MemberOfKind(doc, "null", Json::intValue), nullptr);
  EXPECT_EQ(GWJson::At(*GWJson::Member(doc, "list"), 1), Json::Value(2));
  // Numbers out of the range of the kind asked for.
  EXPECT_EQ(GWJson::AsInt(Json::Value(-1e20), kI), kI);
  EXPECT_EQ(GWJson::AsUInt(Json::Value(-1), kU), kU);
}

class JsonLoad : public testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    dir_ = testing::TempDir() + "gw_json_load";
    GlimmerwickPlatform::GWCreateFolder(dir_);
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  void TearDown() override { GWFileSystem::DeleteInstance(); }
  std::string dir_;
};

TEST_F(JsonLoad, GeneratedDataReadsThePackageCopyFirst) {
  GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  GWJson doc;
  ASSERT_TRUE(doc.Load("Version.json"));  // in Json.pkg and loose: the package wins
  EXPECT_EQ(GWJson::GetString(doc.root, "Source", ""), "package");
  ASSERT_TRUE(doc.Load("LooseOnly.json"));
  EXPECT_EQ(GWJson::FindString(doc.root, "Source", ""), "loose only");
  EXPECT_TRUE(doc.Load("units/SOLDIER.json"));  // package names ignore case
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(JsonLoad, FailuresShowTheirBoxAndLeaveAnEmptyDocument) {
  GlimmerwickFramework::g_JsonMount = GWFileSystem::Instance()->Mount(nullptr, dir_, "Json", true);
  Spit(dir_ + "/broken.json", "{\"a\": 1, \"b\": }");
  Spit(dir_ + "/zero.json", std::string("{\"a\": 1}\0{{{ not json", 22));
  GWJson doc;
  ASSERT_TRUE(doc.Load("zero.json"));  // the text ends at the zero byte
  EXPECT_EQ(GWJson::GetInt(doc.root, "a", 0), 1);

  EXPECT_FALSE(doc.Load("broken.json"));
  EXPECT_TRUE(doc.root.isNull());
  EXPECT_FALSE(doc.Load("missing.json"));
  EXPECT_FALSE(doc.Load("../outside.json"));
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[0].text, "cpp\\GWJson,158");
  EXPECT_EQ(Boxes()[1].text, "cpp\\GWJson,166");
  EXPECT_EQ(Boxes()[2].text, "cpp\\GWJson,166");
  EXPECT_EQ(Boxes()[0].caption, "");
  // A missing document reads as missing everywhere: no exception on any reader.
  EXPECT_EQ(GWJson::FindInt(doc.root, "a", -1), -1);
}

TEST_F(JsonLoad, WithoutAJsonMountTheNameIsAPath) {
  Spit(dir_ + "/bare.json", "{\"bare\": true}");
  GWJson doc;
  ASSERT_TRUE(doc.Load(dir_ + "/bare.json"));
  EXPECT_TRUE(GWJson::GetBool(doc.root, "bare", false));
}
