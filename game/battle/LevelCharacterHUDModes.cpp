// The in-battle interface's panels: opening and closing the modes, the unit panel's
// figures, the attack preview, the cut-scene lines, the objectives panel, the banners and
// the turn counter.
#include <cmath>
#include <cstdio>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWAnimationSet.h"
#include "game/battle/AICutSceneStep.h"
#include "game/battle/HUDNodes.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelGrid.h"
#include "game/battle/Objective.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/DataText.h"
#include "game/units/Equipment.h"
#include "game/units/GameRules.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using namespace HUDNodes;
using GlimmerwickFramework::GWTextDatabase;

namespace {

constexpr uint32_t kTextEndTurnPrompt = 0x1002B;
constexpr uint32_t kTextItemPrompt = 0x1001E;
constexpr uint32_t kTextPigeonBack = 0x1001F;
constexpr uint32_t kTextObjectives = 0x1002D;
constexpr uint32_t kTextNotRevealed = 0x1002E;
// These three go before the line of an incapacitated speaker; ShowCutSceneMessage draws one of
// them at random.
constexpr uint32_t kTextGroaning = 0x10001;
constexpr uint32_t kTextWeakly = 0x10002;
constexpr uint32_t kTextInPain = 0x10003;

// The objectives panel's mission titles by level id (2 to 12).
constexpr uint32_t kMissionTitles[13] = {0,       0,       0x100D2, 0x10088, 0x10118, 0x100A0, 0x10151,
                                         0x10127, 0x100BF, 0x10139, 0x10109, 0x10076, 0x100E9};

const std::string& Text(uint32_t id) { return GWTextDatabase::GetString(id, GWTextDatabase::GetInstance()); }

// A missing name, an unmounted save folder and an absent file all count as no save, and without an
// application campaign 0 is asked for. SetMode decides by this whether the pause menu's two load
// buttons can be picked.
bool SaveExists(uint32_t slot) {
  const VulmothApp* app = App();
  const char* name = SaveFileName(app ? app->campaign : 0, slot);
  const int mount = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("SaveGames");
  return name && mount >= 0 && GlimmerwickFramework::GWFile::Exists(name, mount);
}

// An item's name as the text tables hold it, else its display name.
std::string ItemName(const Equipment* item) {
  if (item->nameTextId > 0) return Text(static_cast<uint32_t>(item->nameTextId));
  return item->GetName();
}

// The objective's own index is printed, not its place in the panel, so the second objective reads
// "2) ..." even on the first line.
std::string ObjectiveLine(const Objective* o) {
  return FormatDataText("%d) %s", {static_cast<int32_t>(o->index), Text(o->textId)});
}

}  // namespace

void LevelCharacterHUD::SetMode(int32_t newMode, const char* text, Character* unit) {
  // Whatever was open is closed first, which also resumes the battle's clock and clears
  // modeTarget. So the cases below must pause the clock and set their target after this call, not
  // before it.
  ClearMode();
  // The panel before may have left the confirm button greyed. Each mode starts with it usable, and
  // the item case or the attack preview greys it again where needed.
  ApplyIconQuad(confirmButton, confirmFace);
  hudFlags &= ~kFlagConfirmGreyed;
  // Cancel is offered by default; modes that can only be acknowledged or closed by another button
  // hide it again below.
  Show(cancelButton);
  Show(fastForwardGreyed);
  Show(pauseGreyed);
  Show(helpGreyed);
  if (!level) return;
  switch (newMode) {
    case kModePause: {
      // Only the battle's clock stops; ClearMode is what starts it again.
      level->frameClock.Pause();
      Hide(cancelButton);
      ShowTree(bigFrame);
      ShowTree(pauseMenu);
      mode = kModePause;
      const bool lastTurn = SaveExists(kSaveLastTurn), lastObjective = SaveExists(kSaveLastObjective);
      // A button without its save file is both covered in grey and taken out of picking, so a
      // click cannot ask for a save that does not exist.
      SetPickable(lastTurnButton, lastTurn);
      if (lastTurn) Hide(lastTurnGreyed); else Show(lastTurnGreyed);
      SetPickable(lastObjectiveButton, lastObjective);
      if (lastObjective) Hide(lastObjectiveGreyed); else Show(lastObjectiveGreyed);
      break;
    }
    case kModeObjectives:
      UpdateObjectivesPanel();
      Hide(cancelButton);
      ShowTree(bigFrame);
      ShowTree(objectivesPanel);
      mode = kModeObjectives;
      SetMaterial(statsTab, greyColour);
      break;
    case kModeItem: {
      ShowTree(messageFrame);
      // The mode is set before the checks because ClearMode hides the panel by the mode it finds;
      // a refusal further down would otherwise leave the message nodes on screen.
      mode = kModeItem;
      ShowTree(messages);
      SetPortrait(messagePortrait, unit ? unit->unitTypeId : 0);
      // ConfirmPanel uses the item on this unit, so the target must stay set until the panel is
      // confirmed or closed.
      modeTarget = unit;
      Equipment* item = selectedUnit ? selectedUnit->CurrentEquipment() : nullptr;
      if (!item || !unit) {
        ClearMode();
        return;
      }
      // Too few action points do not keep the panel from opening, they only block the confirm
      // button: an item costing 4 is greyed for a user with 3 points and usable with exactly 4.
      if (item->APCost > Character::GetAP(selectedUnit)) SetAttackButtonGreyed(true);
      switch (item->kind) {
        case 5:
        case 6:
        case 7:
        case 8:
          // Jabs and books do nothing for a unit that is down.
          if (unit->HP <= unit->MinHP) SetAttackButtonGreyed(true);
          break;
        // These kinds can also be confirmed for a unit that is down.
        case 1:
        case 2:
        case 3:
        case 9:
          break;
        // An item of another kind cannot be used on a unit through this panel: it closes at once
        // with a sound.
        default:
          Sound(5);
          ClearMode();
          return;
      }
      // Kinds 7 and 8 are refused once sanity has reached five times POW: with POW 12 the limit is
      // 60, so SAN 59 can still be treated and SAN 60 cannot. The product is kept in a byte, which
      // holds it for POW up to 51.
      if ((item->kind == 7 || item->kind == 8) && unit->SAN >= static_cast<uint8_t>(5 * unit->POW))
        SetAttackButtonGreyed(true);
      // The prompt comes from the text tables: filled in, never used as a format.
      SetText(textBoxMainHoriz, FormatDataText(Text(kTextItemPrompt), {ItemName(item), unit->displayName}).c_str());
      break;
    }
    case kModePigeon:
      level->frameClock.Pause();
      ShowTree(messageFrame);
      ShowTree(messages);
      mode = kModePigeon;
      SetPortrait(messagePortrait, unit ? unit->unitTypeId : 0);
      ShowTextId(textBoxMainHoriz, kTextPigeonBack);
      Hide(cancelButton);
      break;
    case kModeMessage:
      level->frameClock.Pause();
      if (unit) level->FocusCameraOnCharacter(unit, false);
      ShowTree(messageFrame);
      ShowTree(messages);
      mode = kModeMessage;
      SetPortrait(messagePortrait, kPortraitMessage);
      // A null text becomes an empty line, since a string cannot be assigned from a null pointer.
      modeText = text ? text : "";
      SetText(textBoxMainHoriz, modeText.c_str());
      Hide(cancelButton);
      break;
    // The clock keeps running and cancel stays visible here: nothing happens to the turn until
    // ConfirmPanel raises the counter and empties the queue.
    case kModeEndTurn:
      ShowTree(messageFrame);
      ShowTree(messages);
      mode = kModeEndTurn;
      SetPortrait(messagePortrait, kPortraitEndTurn);
      ShowTextId(textBoxMainHoriz, kTextEndTurnPrompt);
      break;
    case kModeAttack: {
      Character* attacker = level->GetActiveCharacter();
      // Without an attacker no panel opens; the greyed covers go again with it.
      if (!attacker) {
        ClearMode();
        return;
      }
      ShowTree(messageFrame);
      mode = kModeAttack;
      const Weapon* weapon = attacker->CurrentWeapon();
      // The attack starts at the weapon's plain cost with no aiming. The three values belong
      // together: AimMore raises them in step, and ForecastAttack reads only the copy held by the
      // attacker, so a stale one there would distort the first preview.
      attackAP = weapon ? weapon->APcost : 0;
      aimBonus = 0.0f;
      attacker->aimBonus = 0;
      modeTarget = unit;
      ShowTree(attackPanel);
      break;
    }
    default:
      break;
  }
}

// Closes the open panel by the mode still stored, so the mode is reset last. It may be called with
// no panel open. Code that still needs modeTarget must use it before calling this, as ConfirmPanel
// does for items and attacks.
void LevelCharacterHUD::ClearMode() {
  Hide(fastForwardGreyed);
  Hide(pauseGreyed);
  Hide(helpGreyed);
  HideTree(messageFrame);
  if (level && level->frameClock.paused) level->frameClock.Resume();
  // The battle is set going again only if a panel was really open; with none, a battle stopped for
  // another reason, such as the fade out, stays stopped.
  if (mode != kModeNone && level) level->battleActive = 1;
  switch (mode) {
    case kModePause:
      Hide(lastTurnGreyed);
      Hide(lastObjectiveGreyed);
      HideTree(bigFrame);
      HideTree(pauseMenu);
      break;
    case kModeObjectives:
      HideTree(bigFrame);
      HideTree(objectivesPanel);
      break;
    case kModeAttack:
      Show(helpButton);
      HideTree(attackPanel);
      break;
    case kModeEndTurn:
    case kModeCutScene:
    case kModeMessage:
    case kModeItem:
    case kModePigeon:
      HideTree(messages);
      break;
    default:
      break;
  }
  mode = kModeNone;
  modeTarget = nullptr;
}

// Shows one line of a cut scene without going through SetMode. The confirm click then leads to
// ConfirmPanel, which closes the panel and tells the running scene that its step is finished, so
// that the scene can bring its next line here. A null step leaves the interface as it is.
void LevelCharacterHUD::ShowCutSceneMessage(const AICutSceneStep* step) {
  if (!step) return;
  ClearMode();
  ApplyIconQuad(confirmButton, confirmFace);
  hudFlags &= ~kFlagConfirmGreyed;
  Show(fastForwardGreyed);
  Show(pauseGreyed);
  Show(helpGreyed);
  // This has to follow ClearMode, which sets the flag to 1 when it closes a panel.
  if (level) level->battleActive = 0;
  ShowTree(messageFrame);
  ShowTree(messages);
  // The cancel button is a part of the frame: it goes after the frame is shown, or a click
  // on it would close the line without the cut scene going on.
  Hide(cancelButton);
  SetPortrait(messagePortrait, step->portraitType);
  // A text id of -1 marks a step that carries its own text; other ids are looked up in the text
  // tables.
  std::string line = step->textId == -1 ? step->text : Text(static_cast<uint32_t>(step->textId));
  if (step->speaker) {
    if (level) level->FocusCameraOnCharacter(step->speaker, false);
    if (step->speaker->flags & Character::kFlagIncapacitated) {
      // The remainder runs from 0 to 100: 25 to 49 picks the weak prefix, 50 to 74 the groaning
      // one, and the rest, 51 of the 101 values, the one for pain. A draw of 60 therefore groans.
      const int r = GlimmerwickFramework::GWRand() % 101;
      const uint32_t prefix = r >= 25 && r < 50 ? kTextWeakly : r >= 50 && r < 75 ? kTextGroaning : kTextInPain;
      line = FormatDataText("%s %s", {Text(prefix), line});
    }
  }
  SetText(textBoxMainHoriz, line.c_str());
  mode = kModeCutScene;
}

// The face and the flag must change together. The button stays pickable when greyed; it is the
// flag that keeps HandlePanelClick from calling ConfirmPanel.
void LevelCharacterHUD::SetAttackButtonGreyed(bool greyed) {
  if (greyed) {
    ApplyIconQuad(confirmButton, confirmGreyedFace);
    hudFlags |= kFlagConfirmGreyed;
  } else {
    ApplyIconQuad(confirmButton, confirmFace);
    hudFlags &= ~kFlagConfirmGreyed;
  }
}

// The unit panel asks with humanOnly false and the click on the trade button with true, so a
// non-human unit may show a live button whose click only plays the refusing sound.
bool LevelCharacterHUD::CanTrade(bool humanOnly) const {
  const Character* unit = selectedUnit;
  if (!level || !unit || level->sideToMove != 0 || unit->currentAction) return false;
  if (humanOnly && !Character::IsHuman(unit)) return false;
  // A unit that is down has nothing to hand over, and the trade screen finds no partner
  // for it.
  if (unit->HP <= unit->MinHP || (unit->flags & Character::kFlagIncapacitated)) return false;
  // One other squad member at a distance of exactly one tile is enough, and the first one found
  // ends the search.
  for (const GWList::Node* n = level->players.head; n; n = n->next) {
    const auto* other = static_cast<const Character*>(n->element);
    if (other && other != unit && Character::TileDistance(unit, other) == 1) return true;
  }
  return false;
}

void LevelCharacterHUD::UpdateStatsPanel() {
  Character* unit = selectedUnit;
  if (!unit || !level) return;
  const bool playersMove = level->sideToMove == 0;
  if (!playersMove) {
    Show(tradeGreyed);
    Show(endTurnGreyed);
  } else {
    Hide(endTurnGreyed);
  }
  // The counter's text opens the end-turn prompt just as the button does, so both are made
  // pickable or not together.
  SetPickable(endTurnButton, playersMove);
  SetPickable(turnCounterText, playersMove);
  // Trade is closed first and opened only if CanTrade agrees, so no state from the unit shown
  // before remains.
  Show(tradeGreyed);
  SetPickable(tradeButton, false);
  if (CanTrade(false)) {
    Hide(tradeGreyed);
    SetPickable(tradeButton, true);
  }
  ShowNumber(apText, Character::GetAP(unit));
  ShowNumber(hpText, unit->HP);
  Show(sanityText);
  // Sanity is shown as a number only for units on the player's side.
  if (Character::IsPlayerSide(unit))
    ShowNumber(sanityText, unit->SAN);
  else
    SetText(sanityText, "-");
  ShowNumber(dexterityText, unit->DEX);
  ShowNumber(armourText, Character::GetArmour(unit));
}

// Works out an attack without carrying it out. Each early return leaves the forecast marked as not
// possible, with only the figures found so far filled in. The aim comes from the attacker's
// aimBonus, so AimMore must store each step there before it asks again.
AttackForecast LevelCharacterHUD::ForecastAttack(Character* attacker, Character* target) const {
  AttackForecast f;
  if (!attacker || !target) return f;
  VisibleTarget entry;
  // A target the attacker no longer lists cannot be attacked from the preview.
  if (!Character::FindVisibleTarget(attacker, target, &entry)) return f;
  // A target out of range counts as having no weapon against it, which ends in the refusal below,
  // though distance and cost are still filled in.
  const Weapon* weapon = entry.inRange ? attacker->CurrentWeapon() : nullptr;
  f.distance = entry.distance;
  f.cost = attacker->GetAttackCost(target, f.distance);
  const bool pigeonGrounded = weapon && weapon->IsPigeon() && level && !level->artilleryAvailable;
  // A cost of zero means no attack can be made; a cost equal to the points left is still allowed.
  if (f.cost == 0 || !weapon || f.cost > Character::GetAP(attacker) || weapon->ResetTime != 0 || pigeonGrounded)
    return f;
  f.possible = true;
  // The first tile is free of fall-off: a target at distance 4 counts as 3 steps.
  const int32_t steps = static_cast<int32_t>(f.distance) - 1;

  // The damage range: the fall-off over the distance, scaled by the skill, less armour.
  const float falloff = static_cast<float>(steps * weapon->DamageRangeModifier);
  const float skill = static_cast<float>(Character::GetSkillForWeapon(attacker, weapon));
  // With a minimum of 12, a modifier of 2 and 3 steps the fall-off is 6 and leaves 6; a skill of
  // 50 halves that to 3, and armour of 1 leaves 2. Fractions are dropped after the fall-off and
  // again after the scaling.
  f.damageMin = static_cast<int32_t>(skill / 100.0f * std::trunc(static_cast<float>(weapon->DAMAGEmin) - falloff));
  f.damageMax = static_cast<int32_t>(skill / 100.0f * std::trunc(static_cast<float>(weapon->DAMAGEmax) - falloff));
  if (!weapon->ArmourImmune) {
    const int32_t armour = Character::GetArmour(target);
    f.damageMin -= armour;
    f.damageMax -= armour;
  }
  // The floor is applied after armour and before the melee bonus, so the bonus comes on top of it
  // and is not reduced by armour. The upper figure is replaced only when it is zero or less.
  if (f.damageMin < GameRules::DamageMin) f.damageMin = GameRules::DamageMin;
  if (f.damageMax <= 0) f.damageMax = GameRules::DamageMin;
  if (weapon->IsMelee()) {
    int32_t bonusMin = 0, bonusMax = 0;
    Character::GetMeleeDamageBonus(selectedUnit ? selectedUnit : attacker, bonusMin, bonusMax);
    f.damageMin += bonusMin;
    f.damageMax += bonusMax;
  }

  // The hit chance: the skill less the range's fall-off, less cover, plus the aim.
  const float hitSkill = static_cast<float>(Character::GetCurrentWeaponSkill(attacker));
  // A skill of 60 with a range modifier of 5 at distance 4 gives 60 - 3 * 5 = 45.
  const int32_t base = static_cast<int32_t>(hitSkill - static_cast<float>(steps) * static_cast<float>(weapon->RangeModifier));
  f.coverApplied = target->tile && target->tile->terrain == kTerrainTrench && !weapon->IndirectAttack;
  f.hitChance = base + attacker->aimBonus;
  // Cover takes its share of the base alone, so points gained by aiming count in full: base 45
  // with aim 10 is 55, and a CoverBonus of 50 would take 22, leaving 33.
  if (f.coverApplied)
    f.hitChance -= static_cast<int32_t>(static_cast<float>(GameRules::CoverBonus) / 100.0f * static_cast<float>(base));
  // Only the top is capped. A negative chance is passed on, and the preview uses it to block the
  // attack.
  if (f.hitChance > GameRules::HitMax) f.hitChance = GameRules::HitMax;
  return f;
}

void LevelCharacterHUD::UpdateAttackPreview() {
  if (mode != kModeAttack || !level) return;
  Character* attacker = level->GetActiveCharacter();
  if (!attacker) return;
  const AttackForecast f = ForecastAttack(attacker, modeTarget);
  if (!f.possible) {
    SetText(attackDamageText, "XX - XX");
    SetText(attackAPText, "XX");
    SetText(attackHitText, "XX");
    SetAttackButtonGreyed(true);
    return;
  }
  // The points that would remain are shown, in the same text UpdateStatsPanel fills with the
  // current ones: 8 points and an attack of 5 read 3. When both run, this must come second for the
  // remainder to stay.
  ShowNumber(apText, static_cast<int32_t>(Character::GetAP(attacker)) - attackAP);
  // Two ints of up to 11 characters, the separator and the terminator need 26 bytes.
  char damage[32];
  std::snprintf(damage, sizeof damage, "%d - %d", f.damageMin, f.damageMax);
  SetText(attackDamageText, damage);
  ShowNumber(attackAPText, attackAP);
  char chance[16];
  std::snprintf(chance, sizeof chance, "%d%%", f.hitChance);
  SetText(attackHitText, chance);
  // Only a chance below zero blocks the button; zero itself can still be confirmed.
  if (f.hitChance < 0) {
    SetAttackButtonGreyed(true);
    SetMaterial(attackHitText, warningColour);
  } else {
    SetAttackButtonGreyed(false);
    // The cover colour shows that the trench has lowered the chance; otherwise the text takes the
    // material of the cost beside it.
    SetMaterial(attackHitText, f.coverApplied ? coverHitColour : attackAPText ? attackAPText->material : nullptr);
  }
}

void LevelCharacterHUD::UpdateObjectivesPanel() {
  // ShowStatsTab writes into the same title and lines, so they are emptied first and a shorter
  // list leaves no statistics behind.
  for (GWTextPanel2D* line : objectiveLines) SetText(line, "");
  const VulmothApp* app = App();
  const uint32_t levelId = app ? app->levelId : 0;
  // The bound keeps the index inside the table; levels without an entry get an empty title.
  const uint32_t title = levelId < 13 ? kMissionTitles[levelId] : 0;
  if (title)
    ShowTextId(missionTitle, title);
  else
    SetText(missionTitle, "");
  if (!level) return;
  const GWList& list = level->objectives;
  const Objective* current = level->currentObjective;
  const int32_t count = static_cast<int32_t>(list.count);
  if (objectivesTab) {
    // With the second of five objectives current the tab ends in (2/5); with none current it
    // counts as full, (5/5).
    objectivesTabText = FormatDataText("%s (%d/%d)", {Text(kTextObjectives),
                                                      current ? static_cast<int32_t>(current->index) : count, count});
    objectivesTab->SetText(objectivesTabText.c_str());
  }
  GWFixedMaterial* currentColour = messages ? messages->material : nullptr;
  int line = 0;
  const auto put = [&](const std::string& text, GWFixedMaterial* colour) {
    // The loop's own test is not enough, because one pass can put two lines.
    if (line >= 3) return;
    SetText(objectiveLines[line], text.c_str());
    SetMaterial(objectiveLines[line], colour);
    ++line;
  };
  const Objective* previous = nullptr;
  for (const GWList::Node* n = list.head; n && line < 3; n = n->next) {
    const auto* o = static_cast<const Objective*>(n->element);
    if (!o) continue;
    if (o->status == Objective::kStatusNew || o->status == Objective::kStatusFailed) {
      put(Text(kTextNotRevealed), unknownColour);
    } else if (count < 3) {
      put(ObjectiveLine(o), o->status == Objective::kStatusDone ? unknownColour : currentColour);
    } else if (o->status != Objective::kStatusDone) {
      // Of a long list the panel shows the objective just done, the current one and what
      // comes next.
      if (previous) put(ObjectiveLine(previous), unknownColour);
      // With 1 and 2 done, 3 current and 4 and 5 new, the first two passes write nothing, the
      // third writes 2 and 3, the fourth writes the unrevealed text, and the panel is full.
      put(ObjectiveLine(o), currentColour);
    }
    // Set on each pass, written or not, so that the first open objective finds the one just before
    // it.
    previous = o;
  }
}

// The index picks from three parallel arrays and is not checked, so it must be 0, 1 or 2. The
// level with id 1 plays no banners.
void LevelCharacterHUD::PlayBanner(int which) {
  const VulmothApp* app = App();
  if (app && app->levelId == 1) return;
  // A banner already marked is not played again until another has taken its place, so repeated
  // calls within one turn do not restart it.
  if (bannerShown[which]) return;
  for (int i = 0; i < 3; ++i) bannerShown[i] = i == which ? 1 : 0;
  if (!bannerAnimations[which] || !banners[which]) return;
  bannerAnimations[which]->Bind(banners[which], 1.0f);
  // The interface's own clock times the banner, so a paused battle does not hold it still.
  bannerAnimations[which]->Play(frameClock.now, 0, 1.0f, this, -1);
}

void LevelCharacterHUD::ShowPlayerTurnBanner() { PlayBanner(0); }
void LevelCharacterHUD::ShowEnemyTurnBanner() { PlayBanner(1); }
void LevelCharacterHUD::ShowOverwatchBanner() { PlayBanner(2); }

// Only the text is refreshed here; whoever changes the level's counter must call this afterwards,
// as ConfirmPanel does.
void LevelCharacterHUD::UpdateTurnCounter() {
  if (level) ShowNumber(turnCounterText, static_cast<int32_t>(level->turnCounter));
}

}  // namespace Vulmoth
