// The interface's Load over the generated scene: every node it takes, with its pick
// colour; its colours; the greyed covers, the cost markers and the label template; the
// texts by id and by key; the panels' trees, which show and hide one at a time; the
// icon quads; and the labels it gives units.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTexture.h"
#include "game/battle/HUDNodes.h"
#include "tests/battle/HUDFixtures.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using HUDTest::HUDBattle;

namespace {

// Each test starts after the fixture's SetUp has already run MakeLevel, and with it the
// interface's Load, on a battle with no units and nothing selected. A test that needs Load to see
// other settings or texts deletes level, changes them and calls MakeLevel again, which sets both
// level and hud anew.
class HUDLoad : public HUDBattle {};

// Text panels sit in the same sprite list, so callers that want the text cast the result on to
// GWTextPanel2D. A missing name gives null, because dynamic_cast passes null through.
GWSprite2D* Node(LevelCharacterHUD* hud, const char* name) {
  return dynamic_cast<GWSprite2D*>(hud->loader.FindAsset(GW_TYPE_SPRITE_2D, name));
}

// FindAsset hands back a single node, so copies made under one name can only be counted by walking
// the whole sprite list.
int CountNamed(LevelCharacterHUD* hud, const std::string& name) {
  int n = 0;
  for (uint32_t i = 0; i < hud->loader.GetCount(GW_TYPE_SPRITE_2D); ++i)
    if (hud->loader.GetAsset(GW_TYPE_SPRITE_2D, i)->GetName() == name) ++n;
  return n;
}

}  // namespace

// A click is resolved by colour, so nodes that share one cannot be told apart by it: both fast
// forward faces have (14, 48, 64), the end turn button and the turn counter have (255, 200, 255),
// and the five backplates have (12, 12, 12). Changing one of a pair splits the two.
TEST_F(HUDLoad, EveryButtonIsFoundWithItsPickColour) {
  const struct {
    const char* name;
    uint8_t r, g, b;
  } kButtons[] = {
      {"help_button", 14, 148, 38},          {"help_action_button", 14, 150, 38},
      {"pause_button", 14, 46, 32},          {"fast_forward", 14, 48, 64},
      {"fast_forward_on", 14, 48, 64},       {"rotate_anticlockwise", 16, 46, 32},
      {"rotate_clockwise", 18, 46, 32},      {"character_stats", 255, 210, 0},
      {"mission_objectives_tick_button", 14, 146, 32}, {"objectives_textbox01", 14, 146, 36},
      {"stats_textbox01", 14, 146, 38},      {"return_to_game_button", 140, 46, 32},
      {"restart_level_button", 140, 40, 10}, {"quit_level_button", 140, 40, 32},
      {"last_objc_button", 140, 42, 32},     {"last_turn_button", 140, 44, 32},
      {"button_ap_attack_more", 255, 100, 0}, {"button_ap_attack_less", 255, 110, 0},
      {"end_turn_button", 255, 200, 255},    {"turncount_text", 255, 200, 255},
      {"swap", 255, 0, 255},                 {"button_tick", 0, 255, 255},
      {"button_cross", 0, 255, 0},           {"PortraitSelectFront", 14, 46, 64},
      {"character_name", 255, 225, 0},       {"EquipmentSelectFront", 255, 128, 64},
      {"WeaponSelectFront", 255, 128, 0},    {"backplate01", 12, 12, 12},
      {"backplate02", 12, 12, 12},           {"backplate03", 12, 12, 12},
      {"backplate04", 12, 12, 12},           {"backplate05", 12, 12, 12},
  };
  for (const auto& b : kButtons) {
    SCOPED_TRACE(b.name);
    GWSprite2D* node = Node(hud, b.name);
    // The assertion ends the test at the first name not found, since the lines below read through
    // the pointer; buttons later in the table then go unchecked.
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(Pickable(node));
    EXPECT_EQ(node->pickColour[0], b.r);
    EXPECT_EQ(node->pickColour[1], b.g);
    EXPECT_EQ(node->pickColour[2], b.b);
  }
  // The fields hold the nodes of those names.
  EXPECT_EQ(hud->endTurnButton, Node(hud, "end_turn_button"));
  EXPECT_EQ(hud->weaponIcon, Node(hud, "WeaponSelectFront"));
  EXPECT_EQ(hud->weaponBack, Node(hud, "WeaponSelectBack"));
  EXPECT_EQ(hud->equipmentBack, Node(hud, "EquipmentSelectBack"));
  EXPECT_EQ(hud->messagePortrait, Node(hud, "Portrait_horiz"));
  EXPECT_EQ(hud->textBoxMainHoriz, Node(hud, "text_box_main_horiz"));
  EXPECT_EQ(hud->attackIndicator, Node(hud, "fullscreeneffect_dummy"));
  EXPECT_EQ(hud->fadePlane, Node(hud, "fadeplane"));
  EXPECT_NE(hud->skillGainNode, nullptr);
  // SetUp clears this log just before MakeLevel, so an entry here would have been raised while the
  // battle and its interface were loading.
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
}

TEST_F(HUDLoad, EveryAnimationSetIsFound) {
  for (GWAnimationSet* set : {hud->fadeToBlack, hud->fadeAppear, hud->attackBegin, hud->attackEnd,
                              hud->bannerAnimations[0], hud->bannerAnimations[1], hud->bannerAnimations[2],
                              hud->weaponSwapStart, hud->weaponSwapEnd, hud->equipmentSwapStart,
                              hud->equipmentSwapEnd})
    EXPECT_NE(set, nullptr);
  // The field names and the scene's names run opposite ways: fadeToBlack holds the set called
  // FadeIn and fadeAppear the one called FadeOut. Matching them up by name would swap the two
  // fades.
  EXPECT_EQ(hud->fadeToBlack->GetName(), std::string("FadeIn"));
  EXPECT_EQ(hud->fadeAppear->GetName(), std::string("FadeOut"));
  // Banners and their animations are reached by index, so the order matters: 1 is the enemy's turn
  // and 2 is overwatch.
  EXPECT_EQ(hud->bannerAnimations[1]->GetName(), std::string("enemy_turn"));
  EXPECT_EQ(hud->banners[2], Node(hud, "overwatch_dummy"));
}

TEST_F(HUDLoad, SevenColoursInTheirOrder) {
  const struct {
    GWFixedMaterial* material;
    const char* name;
    float r, g, b;
    bool overlay;
  } kColours[] = {
      {hud->greyColour, "GText", 0.5f, 0.5f, 0.5f, true},
      {hud->apColour, "APTextMat", 32 / 255.0f, 200 / 255.0f, 1.0f, true},
      {hud->healthColour, "HPTextMat", 1.0f, 200 / 255.0f, 83 / 255.0f, true},
      {hud->sanityColour, "SANMat", 226 / 255.0f, 23 / 255.0f, 239 / 255.0f, true},
      {hud->warningColour, "DamTextMat", 1.0f, 0.0f, 0.0f, true},
      {hud->coverHitColour, "HPTextMat", 0.0f, 0.8f, 0.0f, false},
      {hud->unknownColour, "ObjUnkMat", 0.5f, 0.5f, 0.5f, true},
  };
  for (const auto& c : kColours) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.material, nullptr);
    EXPECT_EQ(c.material->GetName(), std::string(c.name));
    float rgba[4];
    // Four floats are written, so the buffer needs room for the alpha too, though just the three
    // colour parts are compared.
    c.material->GetDiffuseColour(rgba);
    EXPECT_FLOAT_EQ(rgba[0], c.r);
    EXPECT_FLOAT_EQ(rgba[1], c.g);
    EXPECT_FLOAT_EQ(rgba[2], c.b);
    // The mask 0x31 covers three bits, and they must be set together or clear together: a material
    // with one or two of them fails either way. The green cover colour is the one row that expects
    // them clear. Other flag bits are ignored.
    EXPECT_EQ(c.material->materialFlags & 0x31u, c.overlay ? 0x31u : 0u);
  }
  // A search by name finds the hit points' colour, not the green one made after it.
  EXPECT_EQ(hud->loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "HPTextMat"), hud->healthColour);
  // The texts that take them.
  EXPECT_EQ(hud->apText->material, hud->apColour);
  // These compare pointers, not colour values: the panels share one material object. Recolouring
  // apColour through any of its users would therefore change the others as well.
  EXPECT_EQ(hud->hpText->material, hud->healthColour);
  EXPECT_EQ(hud->sanityText->material, hud->sanityColour);
  EXPECT_EQ(hud->attackAPText->material, hud->apColour);
  EXPECT_EQ(hud->equipmentCostText->material, hud->apColour);
  EXPECT_EQ(hud->markerText->material, hud->apColour);
}

TEST_F(HUDLoad, GreyedCoversCostMarkersAndTheLabelTemplate) {
  // The template and one cover at each of seven buttons, hidden, where the button is.
  EXPECT_EQ(CountNamed(hud, "greyed_button"), 7);
  // The seven nodes named greyed_button are the template and six covers, 1 + 6 = 7. The trade
  // button's cover goes by its own name, which makes seven covers in all.
  EXPECT_EQ(CountNamed(hud, "trade_grey"), 1);
  const struct {
    GWNode* cover;
    GWSprite2D* button;
  } kCovers[] = {{hud->pauseGreyed, hud->pauseButton},         {hud->helpGreyed, hud->helpButton},
                 {hud->fastForwardGreyed, hud->fastForwardOnButton}, {hud->lastTurnGreyed, hud->lastTurnButton},
                 {hud->lastObjectiveGreyed, hud->lastObjectiveButton}, {hud->tradeGreyed, hud->tradeButton},
                 {hud->endTurnGreyed, hud->endTurnButton}};
  for (const auto& c : kCovers) {
    ASSERT_NE(c.cover, nullptr);
    ASSERT_NE(c.button, nullptr);
    SCOPED_TRACE(c.button->GetName());
    EXPECT_TRUE(Hidden(c.cover));
    // The cover's local position is held against the button's world position because a button may
    // hang under a panel, as the last turn button does under the pause menu. The cover has to
    // carry the place that results, not the button's offset from its parent.
    EXPECT_FLOAT_EQ(c.cover->localMatrix.m[12], c.button->worldMatrix.m[12]);
    EXPECT_FLOAT_EQ(c.cover->localMatrix.m[14], c.button->worldMatrix.m[14]);
    // In front of the button it covers, picked white.
    EXPECT_LT(c.cover->localMatrix.m[13], c.button->worldMatrix.m[13]);
    // No button in the pick colour table above has both red and green at 255, so a click that
    // lands on a cover matches none of them.
    EXPECT_EQ(c.cover->pickColour[0], 255);
    EXPECT_EQ(c.cover->pickColour[1], 255);
    EXPECT_EQ(static_cast<GWSprite2D*>(c.cover)->halfWidth, c.button->halfWidth);
  }
  EXPECT_TRUE(Hidden(hud->greyedTemplate));

  std::set<std::string> names;
  for (GWTextPanel2D* m : hud->costMarkers) {
    ASSERT_NE(m, nullptr);
    names.insert(m->GetName());
    EXPECT_TRUE(Hidden(m));
    EXPECT_EQ(m->material, hud->apColour);
    EXPECT_EQ(m->font, hud->markerText->font);
    EXPECT_EQ(m->halfWidth, hud->markerText->halfWidth);
    EXPECT_FLOAT_EQ(m->scale, 10.0f);
    // Both bits of 12 (8 and 4) must be set; one alone would not pass.
    EXPECT_EQ(m->panelFlags & 12u, 12u);
    EXPECT_STREQ(TextOf(m), "0");
    EXPECT_EQ(m->preUpdateCallback, &LevelCharacterHUD::PlaceNodeOverUnit);
  }
  // A set drops duplicates, so a size of 20 shows that no two markers share a name. The numbering
  // runs from 0 to 19.
  EXPECT_EQ(names.size(), 20u);
  EXPECT_TRUE(names.count("apt_0") && names.count("apt_19"));
  EXPECT_TRUE(Hidden(hud->markerBackground));
  // The value points at a member of the interface itself, where a unit's label points at its unit,
  // so it is good just as long as this interface lives.
  EXPECT_EQ(hud->markerBackground->userValue, &hud->markerPosition);

  GWSprite2D* bar = hud->hpLabelTemplate;
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(TreeHidden(bar, true));
  EXPECT_EQ(bar->material, hud->healthColour);
  // The rising text is taken as the first child, without a search, so a child put in front of it
  // in the template would break this.
  auto* rising = dynamic_cast<GWTextPanel2D*>(bar->firstChild);
  ASSERT_NE(rising, nullptr);
  EXPECT_EQ(rising->GetName(), std::string("HP_Text"));
  auto* number = dynamic_cast<GWTextPanel2D*>(GWRef::FindInChildren(bar, "ap_float_textX", GW_TYPE_TEXT_PANEL_2D));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->material, hud->apColour);
  EXPECT_EQ(rising->font, number->font);
  EXPECT_FLOAT_EQ(rising->halfWidth, 4.0f * number->halfWidth);
  EXPECT_FLOAT_EQ(rising->halfHeight, number->halfHeight);
  EXPECT_EQ(rising->material, hud->healthColour);
}

TEST_F(HUDLoad, TextsByIdAndByKey) {
  const struct {
    const char* node;
    uint32_t id;
  } kTexts[] = {
      {"enemy_turn_text", 0x200C4},      {"player_turn_text", 0x20070},    {"overwatch_text", 0x20071},
      {"return_to_game_button", 0x2006D}, {"restart_level_button", 0x2006E}, {"quit_level_button", 0x2006F},
      {"last_objc_button", 0x10048},     {"last_turn_button", 0x10047},    {"stats_textbox01", 0x10040},
      {"HELP_SPEED", 0x1016F},           {"HELP_PAUSE", 0x10171},          {"HELP_INGAME_TEXT_1", 0x50010},
      {"HELP_ROTATE", 0x10170},          {"HELP_PORTRAIT", 0x5000E},       {"HELP_KEY_STATS", 0x5000F},
      {"HELP_ITEMS", 0x10173},           {"HELP_ARMOUR", 0x1017C},         {"HELP_SWAP_ITEMS", 0x1016E},
      {"HELP_END_TURN", 0x10174},        {"attack_bgtext_hits", 0x1003F},  {"attack_bgtext_damage", 0x1003A},
      {"attack_bgtext_ap", 0x1003E},
  };
  for (const auto& t : kTexts) {
    SCOPED_TRACE(t.node);
    auto* panel = dynamic_cast<GWTextPanel2D*>(Node(hud, t.node));
    ASSERT_NE(panel, nullptr);
    // Checked first because TextOf answers "" for a missing text: an id absent from the tables
    // would otherwise equal an empty panel and pass.
    EXPECT_FALSE(Text(t.id).empty());
    EXPECT_EQ(TextOf(panel), Text(t.id));
  }
  // Captions and buttons named after keys take those texts.
  EXPECT_STREQ(TextOf(hud->endTurnButton), "End Turn");
  // TextOf takes null, so a node that is no text panel fails the comparison instead of crashing
  // the test.
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(hud->tradeButton)), "Trade");
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(hud, "caption_ap"))), "AP");
  // The objectives tab counts the mission's objectives; the turn counter keeps the
  // scene's text until a turn ends.
  EXPECT_EQ(TextOf(hud->objectivesTab), std::string("Objectives (1/0)"));
  EXPECT_STREQ(TextOf(hud->turnCounterText), "1");
  for (GWTextPanel2D* line : hud->objectiveLines) EXPECT_STREQ(TextOf(line), "");
}

TEST_F(HUDLoad, ANodeWhoseNameIsAKeyShowsTheKeysText) {
  // A key named like a node that Load gives an id of its own: the key wins.
  delete level;
  GlimmerwickFramework::GWTextDatabase* texts = GlimmerwickFramework::GWTextDatabase::GetInstance();
  // Keys and values are parallel lists, so both grow by one to keep the same index. Table 2 is not
  // among those MakeLevel clears and reloads (1 and 5), so the entry is still there when Load
  // runs.
  texts->keys[2].push_back("return_to_game_button");
  texts->values[2].push_back("Back to the trenches");
  MakeLevel();
  EXPECT_STREQ(TextOf(hud->returnButton), "Back to the trenches");
  // A node without a key of its name still gets its id's text, so the added key touched its
  // namesake alone.
  EXPECT_EQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(hud, "HELP_PAUSE"))), Text(0x10171));
  // The text database is one shared instance, so the entry is taken out again. The checks above
  // are EXPECTs, which carry on after a failure; an ASSERT would return and leave the key behind.
  texts->keys[2].pop_back();
  texts->values[2].pop_back();
}

TEST_F(HUDLoad, ThePanelsShowAndHideOneAtATime) {
  GWSprite2D* const panels[] = {hud->messageFrame, hud->messages, hud->attackPanel, hud->bigFrame,
                                hud->objectivesPanel, hud->pauseMenu, hud->helpOverlay, hud->attackHelpOverlay};
  for (GWSprite2D* p : panels) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(TreeHidden(p, true)) << p->GetName();
  }
  // Showing one panel's tree shows none of the others, and the bars stay as they were.
  for (GWSprite2D* shown : panels) {
    HUDNodes::ShowTree(shown);
    // TreeHidden(p, true) is false as soon as one node of the tree is visible. For the shown panel
    // this proves that something appeared, not that the whole tree did.
    for (GWSprite2D* p : panels)
      EXPECT_EQ(TreeHidden(p, true), p != shown) << shown->GetName() << " showed " << p->GetName();
    EXPECT_FALSE(Hidden(hud->endTurnButton));
    EXPECT_FALSE(Hidden(hud->portrait));
    // Hidden again before the next pass, which expects the shown panel to be the single visible
    // one of the eight.
    HUDNodes::HideTree(shown);
    EXPECT_FALSE(Hidden(hud->endTurnButton));
  }
  // The frame holds the confirm and cancel buttons; the box's text is apart from it.
  EXPECT_EQ(hud->confirmButton->parent, hud->messageFrame);
  EXPECT_EQ(hud->cancelButton->parent, hud->messageFrame);
  EXPECT_EQ(hud->textBoxMainHoriz->parent, hud->messages);
  EXPECT_EQ(hud->attackHitText->parent, hud->attackPanel);
  EXPECT_EQ(hud->lastTurnButton->parent, hud->pauseMenu);
  EXPECT_EQ(hud->objectiveLines[2]->parent, hud->objectivesPanel);
}

TEST_F(HUDLoad, FastForwardFaceFollowsTheGameSpeed) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    // The speed is set before MakeLevel because the face is chosen during Load. At 1 the plain
    // button shows, at 2 the lit one does; TearDown puts the speed back to 1.
    GameSettings::gameSpeed = speed;
    delete level;
    MakeLevel();
    EXPECT_EQ(Hidden(hud->fastForwardButton), speed > 1.0f);
    EXPECT_EQ(Hidden(hud->fastForwardOnButton), speed <= 1.0f);
  }
}

TEST_F(HUDLoad, IconsAreCutFromTheAtlas) {
  ASSERT_NE(hud->atlas, nullptr);
  EXPECT_EQ(hud->atlas->fileName, "interface_textures.png");
  EXPECT_FLOAT_EQ(hud->atlas->inverseWidth, 1.0f / 1024.0f);
  // The doubled metrics' cells: (8, 2) and (8, 7) of the item grid for the confirm button.
  const float w = 108.0f / 1024.0f, h = 64.0f / 1024.0f;
  EXPECT_FLOAT_EQ(hud->confirmFace.uv[0], 8 * w);
  // Rows count from the top of the atlas but v counts from the bottom, hence the 1 minus. Row 2
  // with cells 64 high spans pixels 128 to 192, so v runs from 1 - 192/1024 = 0.8125 at the lower
  // edge, uv[1], to 1 - 128/1024 = 0.875 at the upper, uv[5].
  EXPECT_FLOAT_EQ(hud->confirmFace.uv[1], 1.0f - 3 * h);
  EXPECT_FLOAT_EQ(hud->confirmFace.uv[5], 1.0f - 2 * h);
  EXPECT_FLOAT_EQ(hud->confirmGreyedFace.uv[1], 1.0f - 8 * h);
  EXPECT_FLOAT_EQ(hud->confirmGreyedFace.uv[5], 1.0f - 7 * h);
  // The interface's quads are those of the shared tables for this atlas.
  IconUVTables shared;
  shared.BuildIconUVTables(hud->atlas, false);
  for (uint32_t t = 0; t < kWeaponIconCount; ++t)
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(hud->icons.weapons[t].uv[i], shared.weapons[t].uv[i]);
  // With nothing selected the portrait and both slots show the empty cells.
  EXPECT_TRUE(SameQuad(hud->portrait, hud->icons.portraits[0]));
  EXPECT_TRUE(SameQuad(hud->weaponIcon, hud->icons.weapons[0]));
  EXPECT_TRUE(SameQuad(hud->equipmentIcon, hud->icons.equipment[0]));
}

TEST_F(HUDLoad, OneLabelPerUnitPlacedOverItsModel) {
  TurnsTest::Actor* unit = Add(1, 2, 1);
  GWSprite2D* label = unit->labelNode;
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, hud->hpLabelTemplate);
  EXPECT_EQ(label->userValue, unit);
  EXPECT_EQ(label->preUpdateCallback, &LevelCharacterHUD::PlaceHPLabel);
  EXPECT_FALSE(Hidden(label));
  auto* rising = dynamic_cast<GWTextPanel2D*>(GWRef::FindInChildren(label, "HP_Text", GW_TYPE_TEXT_PANEL_2D));
  ASSERT_NE(rising, nullptr);
  EXPECT_TRUE(Hidden(rising));
  // The action-point number shows at once, in its colour.
  EXPECT_FALSE(Hidden(Character::LabelText(unit, "ap_float_textX")));
  // Add has already given the unit its label; a second call must leave that one in place rather
  // than make another.
  hud->CreateHPLabel(unit);
  EXPECT_EQ(unit->labelNode, label);

  // Over the model's head, projected through the renderer's camera into the layout.
  GWCamera camera;
  camera.projectionType = GW_PROJECTION_PERSPECTIVE;
  GWNode::LookAt(&camera, GWVector3(0, -300, 300), GWVector3(0, 0, 0), GWVector3(0, 0, 1));
  camera.UpdateProjection();
  // The projection and view are brought up to date by hand, since no frame runs here to do it
  // before WorldToScreen uses them.
  GWCamera::UpdateViewMatrix(&camera);
  GWRenderer* r = GWRenderer::Instance();
  GWCamera* before = r->currentCamera;
  // The renderer now points at a camera on this test's stack, so the old one must be put back
  // before the test returns. No ASSERT may come between the two lines, as it would leave by a
  // shortcut.
  r->currentCamera = &camera;
  GWNode::SetPosition(unit->rootModel, 24.0f, -72.0f, 0.0f);
  unit->rootModel->UpdateWorldTransform(nullptr);
  GWVector3 expected;
  // The expected point lies 40 units above the model's origin, which was set at height 0. The
  // screen result is then scaled by unitFactor, with x going to m[12] and z to m[14].
  GWCamera::WorldToScreen(&camera, GWVector3(24.0f, -72.0f, 40.0f), expected);
  LevelCharacterHUD::PlaceHPLabel(label);
  EXPECT_FLOAT_EQ(label->localMatrix.m[12], expected.x * r->unitFactor);
  EXPECT_FLOAT_EQ(label->localMatrix.m[14], expected.z * r->unitFactor);
  // A hidden label keeps its place.
  label->nodeFlags |= GW_NODE_HIDDEN;
  // The model moves from x 24 to 200, so a label that still followed it would land elsewhere; the
  // check below expects the earlier place.
  GWNode::SetPosition(unit->rootModel, 200.0f, -72.0f, 0.0f);
  unit->rootModel->UpdateWorldTransform(nullptr);
  LevelCharacterHUD::PlaceHPLabel(label);
  EXPECT_FLOAT_EQ(label->localMatrix.m[12], expected.x * r->unitFactor);
  r->currentCamera = before;
}
