// The battle rules block: its start values, what a rules document changes, and the values
// of the sample rules file.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "game/shell/DataMounts.h"
#include "game/units/GameRules.h"

using Vulmoth::GameRules;

namespace {
Json::Value Parse(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(GlimmerwickFramework::GWJson::Parse(text.data(), text.data() + text.size(), v)) << text;
  return v;
}
}  // namespace

TEST(GameRules, StartValuesHoldUntilAFileIsRead) {
  GameRules::Reset();
  EXPECT_EQ(GameRules::DamageMin, 1);
  EXPECT_EQ(GameRules::HitMax, 99);
  EXPECT_EQ(GameRules::APMax, 255);
  EXPECT_EQ(GameRules::CoverBonus, 15);
  EXPECT_FLOAT_EQ(GameRules::TempInsanitySkillPenalty, 0.75f);
  EXPECT_FLOAT_EQ(GameRules::TempInsanityMeleeBonusDamageMax, 8.0f);
}

TEST(GameRules, ADocumentSetsWhatItHoldsAnywhereAndKeepsTheRest) {
  GameRules::Reset();
  GameRules::Read(Parse(R"({
    "Deep": {"Deeper": {"CoverBonus": 20}},
    "APMax": 300,
    "HitMin": -1,
    "DamageMin": 2.9,
    "GasDamage": "lots",
    "HitMax": [50],
    "TempInsanityAP": 3,
    "TempInsanityArmour": 1e300
  })"));
  EXPECT_EQ(GameRules::CoverBonus, 20);
  EXPECT_EQ(GameRules::APMax, 44);         // low 8 bits of 300
  EXPECT_EQ(GameRules::HitMin, 255);       // low 8 bits of -1
  EXPECT_EQ(GameRules::DamageMin, 2);      // a real cut to its whole part
  EXPECT_EQ(GameRules::GasDamage, 3);      // no number: kept
  EXPECT_EQ(GameRules::HitMax, 99);        // an array: kept
  EXPECT_EQ(GameRules::SANselection, 40);  // missing: kept
  EXPECT_FLOAT_EQ(GameRules::TempInsanityAP, 3.0f);
  EXPECT_FLOAT_EQ(GameRules::TempInsanityArmour, 5.0f);  // beyond any f32: kept
  GameRules::Reset();
}

TEST(GameRules, TheSampleRulesFile) {
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  GlimmerwickFramework::GWJson json;
  ASSERT_TRUE(json.Load("LevelGeneral.json"));
  GameRules::Reset();
  GameRules::Read(json.root);
  EXPECT_EQ(GameRules::CoverBonus, 20);
  EXPECT_EQ(GameRules::APMax, 30);
  EXPECT_EQ(GameRules::HitMin, 2);
  EXPECT_FLOAT_EQ(GameRules::TempInsanityAP, 1.5f);
  GameRules::Reset();
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}
