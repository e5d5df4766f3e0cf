// The in-battle interface's input: keys and clicks found by colour picking of its 2D
// nodes, the commands they give (end turn, attack and aim, items, swaps, the pause menu's
// choices, game speed, the camera, help), the ends of its animations, and the fade by
// which the battle is left.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/AICutScene.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/HUDNodes.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/GameRules.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using namespace HUDNodes;
using GlimmerwickFramework::GWGameApp;
using GlimmerwickFramework::GWGameSection;

namespace {

constexpr uint32_t kTextStats = 0x10040;
constexpr uint32_t kStatsLines[3] = {0x10043, 0x10042, 0x10041};
// The file-name entry of the boss's track.
constexpr uint32_t kBossTrackFileId = 44;
constexpr float kBossTrackVolume = 0.35f;
constexpr int32_t kBossType = 34;
// The aiming loop ends well before any byte could wrap.
constexpr int kMaxAimSteps = 255;
constexpr float kSideScreenFadeSpeed = 4.0f;

bool Picked(const GWEntity* e) { return e && GWEntity::IsPicked(e); }
bool ColourPicked(uint8_t r, uint8_t g, uint8_t b) { return GWRenderer::Instance()->IsColourPicked(r, g, b); }

void ConsumeClick() {
  if (GWGameApp* app = GWGameApp::Get()) {
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_IDLE;
    app->keyWritePosition = 0;
  }
}

void ClearKeys(GWGameApp* app) {
  for (auto& k : app->keyQueue) k = GlimmerwickFramework::GWKeyEvent{};
  app->keyCount = 0;
}

// The loader's 2D nodes in draw order, for the pick pass.
std::vector<GWNode*> SortedNodes(AssetLoaderClass& loader) {
  std::vector<GWNode*> nodes;
  const uint32_t count = loader.GetCount(GW_TYPE_SPRITE_2D);
  for (uint32_t i = 0; i < count; ++i)
    if (GWNode* n = GWNode::AsNode(loader.GetAsset(GW_TYPE_SPRITE_2D, i))) nodes.push_back(n);
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const GWNode* a, const GWNode* b) { return GWSprite2D::DrawOrderLess(a, b); });
  return nodes;
}

Character* FirstPlayer(const Level& level) {
  return level.players.head ? static_cast<Character*>(level.players.head->element) : nullptr;
}

}  // namespace

bool LevelCharacterHUD::Update() {
  if (childSection && childSection->Update()) return true;
  GWGameApp* app = GWGameApp::Get();
  if (!app) return false;
  // Once the battle is being left nothing more is commanded in it.
  if (Leaving()) {
    ClearKeys(app);
    ConsumeClick();
    return true;
  }
  if (app->keyCount > 0) {
    const bool escape = app->keyQueue[0].code == GlimmerwickFramework::GW_KEY_ESCAPE;
    ClearKeys(app);
    if (!escape) return false;
    Sound(3);
    SetMode(kModePause, nullptr, nullptr);
    return true;
  }
  const uint32_t phase = app->pointerPhase;
  if (phase != GlimmerwickFramework::GW_POINTER_PRESSED && phase != GlimmerwickFramework::GW_POINTER_DRAG &&
      phase != GlimmerwickFramework::GW_POINTER_CLICK)
    return false;
  const std::vector<GWNode*> nodes = SortedNodes(loader);
  GWRenderer* r = GWRenderer::Instance();
  if (nodes.empty() || !r->BeginPick(app->pointerEvent.x, app->pointerEvent.y)) return false;
  r->Draw2DNodes(frameClock.now, nodes.data(), static_cast<uint32_t>(nodes.size()), true);
  r->ReadPickPixels();
  // Whatever part of the interface lies under the pointer takes the input: a press there
  // never drags the camera, a click there never reaches a tile or a unit behind it.
  const bool overInterface = r->AnyPixelPicked();
  bool taken = false;
  if (phase == GlimmerwickFramework::GW_POINTER_CLICK) {
    // With a panel open every click belongs to the interface.
    const bool commands = mode != kModeNone ? (taken = true, HandlePanelClick()) : HandleBarClick(taken);
    if (commands && !Leaving() && HandleUnitCommand()) taken = true;
  }
  r->EndPick();
  if (phase == GlimmerwickFramework::GW_POINTER_CLICK && (taken || overInterface)) ConsumeClick();
  return taken || overInterface;
}

bool LevelCharacterHUD::HandlePanelClick() {
  if (Picked(objectivesClose)) {
    Sound(3);
    ClearMode();
  } else if (Picked(objectivesTab)) {
    Sound(3);
    SetMaterial(objectivesTab, returnButton ? returnButton->material : nullptr);
    SetMaterial(statsTab, greyColour);
    UpdateObjectivesPanel();
    return true;
  } else if (Picked(statsTab)) {
    Sound(3);
    ShowStatsTab();
    return true;
  } else if (mode == kModeAttack && ColourPicked(14, 150, 38)) {
    HideTree(helpOverlay);
    if (IsHidden(attackHelpOverlay))
      ShowTree(attackHelpOverlay);
    else
      HideTree(attackHelpOverlay);
    Sound(3);
  } else if (Picked(returnButton)) {
    Sound(3);
    ClearMode();
  } else if (Picked(lastTurnButton) || Picked(lastObjectiveButton)) {
    const uint32_t slot = Picked(lastTurnButton) ? kSaveLastTurn : kSaveLastObjective;
    Sound(3);
    ClearMode();
    const VulmothApp* app = App();
    const char* save = SaveFileName(app ? app->campaign : 0, slot);
    if (GetBattleExits().loadingScreen) ChoosePauseExit(GetBattleExits().loadingScreen(nullptr, save));
  } else if (Picked(quitButton)) {
    Sound(3);
    ClearMode();
    ChoosePauseExit(new FrontEnd());
  } else if (Picked(restartButton)) {
    Sound(3);
    ClearMode();
    const VulmothApp* app = App();
    const char* start = SaveFileName(app ? app->campaign : 0, kSaveLevelStart);
    const int mount = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("SaveGames");
    const BattleExits& exits = GetBattleExits();
    if (exits.loadingScreen) {
      if (start && mount >= 0 && GlimmerwickFramework::GWFile::Exists(start, mount)) {
        ChoosePauseExit(exits.loadingScreen(nullptr, start));
      } else {
        // No save of the level's start (the tutorial makes none): the level is built anew,
        // with the squad as it stands unless this is the tutorial.
        if ((!app || app->levelId != 1) && exits.storeSquad) exits.storeSquad();
        ChoosePauseExit(exits.loadingScreen(NewBattleSection(app ? app->levelId : 0), nullptr));
      }
    }
  } else if (Picked(cancelButton)) {
    HideTree(attackHelpOverlay);
    Sound(4);
    ClearMode();
  } else if (Picked(confirmButton)) {
    HideTree(attackHelpOverlay);
    Sound(3);
    if (!(hudFlags & kFlagConfirmGreyed)) ConfirmPanel();
  } else {
    return true;
  }
  return false;
}

void LevelCharacterHUD::ShowStatsTab() {
  for (GWTextPanel2D* line : objectiveLines) SetText(line, "");
  SetMaterial(statsTab, returnButton ? returnButton->material : nullptr);
  SetMaterial(objectivesTab, greyColour);
  ShowTextId(missionTitle, kTextStats);
  for (int i = 0; i < 3; ++i) {
    ShowTextId(objectiveLines[i], kStatsLines[i]);
    SetMaterial(objectiveLines[i], messages ? messages->material : nullptr);
  }
}

void LevelCharacterHUD::ConfirmPanel() {
  switch (mode) {
    case kModeItem: {
      Character* user = selectedUnit;
      Equipment* item = user ? user->CurrentEquipment() : nullptr;
      // A target that has left the battle takes nothing.
      if (user && item && modeTarget) {
        Character::UseEquipment(user, item, modeTarget);
        SelectCharacter(user, true);
      }
      ClearMode();
      break;
    }
    case kModeAttack: {
      Character* attacker = level ? level->GetActiveCharacter() : nullptr;
      VisibleTarget entry;
      if (attacker && modeTarget && Character::FindVisibleTarget(attacker, modeTarget, &entry) && entry.inRange &&
          attacker->Attack(modeTarget, attackAP, static_cast<float>(entry.distance)))
        ClearMode();
      break;
    }
    case kModeEndTurn:
      ClearMode();
      if (!level) break;
      ++level->turnCounter;
      UpdateTurnCounter();
      level->RemovePlayersFromTurnQueue();
      for (GWList::Node* n = level->players.head; n; n = n->next)
        if (auto* unit = static_cast<Character*>(n->element)) unit->flags |= Character::kFlagTurnDone;
      break;
    case kModePigeon:
    case kModeMessage:
      ClearMode();
      break;
    case kModeCutScene:
      // The line is read: the scene shows its next one, or ends.
      ClearMode();
      if (level && level->runningCutScene) level->runningCutScene->OnStepFinished();
      break;
    default:
      break;
  }
}

void LevelCharacterHUD::ChoosePauseExit(GWGameSection* next) {
  if (next) FadeOutTo(next, 1.0f, true);
}

bool LevelCharacterHUD::HandleBarClick(bool& taken) {
  taken = false;
  if (ColourPicked(14, 148, 38)) {
    HideTree(attackHelpOverlay);
    if (IsHidden(helpOverlay)) {
      if (level) level->frameClock.Pause();
      ShowTree(helpOverlay);
    } else {
      if (level && level->frameClock.paused) level->frameClock.Resume();
      HideTree(helpOverlay);
    }
    Sound(3);
    taken = true;
    return false;
  }
  // While help is shown only the unit commands work.
  if (!IsHidden(helpOverlay)) return true;
  if (ColourPicked(14, 46, 32)) {
    Sound(3);
    SetMode(kModePause, nullptr, nullptr);
  } else if (ColourPicked(14, 48, 64)) {
    Sound(3);
    if (GameSettings::gameSpeed == kFastSpeed) {
      GameSettings::gameSpeed = 1.0f;
      Show(fastForwardButton);
      Hide(fastForwardOnButton);
    } else if (GameSettings::gameSpeed == 1.0f) {
      GameSettings::gameSpeed = kFastSpeed;
      Hide(fastForwardButton);
      Show(fastForwardOnButton);
    }
    GWParticleManager::Instance()->clockSpeed = GameSettings::gameSpeed;
  } else if (ColourPicked(16, 46, 32)) {
    Sound(3);
    if (level) level->RotateCameraLeft();
  } else if (ColourPicked(18, 46, 32)) {
    Sound(3);
    if (level) level->RotateCameraRight();
  } else if (ColourPicked(255, 210, 0)) {
    Sound(3);
    if (GetBattleExits().characterSheet)
      if (GWGameSection* sheet = GetBattleExits().characterSheet()) FadeOutTo(sheet, kSideScreenFadeSpeed, false);
  } else if (Picked(endTurnButton) || Picked(turnCounterText)) {
    const bool idle = !selectedUnit || !selectedUnit->currentAction;
    if (level && level->sideToMove == 0 && mode == kModeNone && idle) {
      Sound(3);
      SetMode(kModeEndTurn, nullptr, nullptr);
    }
  } else {
    return true;
  }
  taken = true;
  return false;
}

bool LevelCharacterHUD::HandleUnitCommand() {
  Character* unit = selectedUnit;
  if (!unit || !level || !Character::IsPlayerSide(unit) || unit->currentAction) return false;
  if (!GWRenderer::Instance()->AnyPixelPicked()) return false;
  Character* active = level->GetActiveCharacter();
  if (!active || !Character::IsPlayerSide(active)) return false;
  if (ColourPicked(255, 225, 0)) {
    // The next squad member takes the turn.
    Sound(3);
    Character* next = active->linkedUnit ? active->linkedUnit : FirstPlayer(*level);
    level->RemoveFromTurnQueue(active);
    if (level->RequeueCharacter(next))
      if (Character* now = level->GetActiveCharacter()) level->FocusCameraOnCharacter(now, false);
  } else if (Picked(weaponIcon) && (mode == kModeNone || mode == kModeAttack)) {
    Sound(0);
    PlaySwap(weaponSwapStart, weaponIcon, weaponBack, frameClock.now);
    hudFlags ^= kFlagSecondWeapon;
  } else if (Picked(portrait) && mode == kModeNone) {
    Sound(3);
    SetMode(kModeObjectives, nullptr, nullptr);
  } else if (Picked(equipmentIcon) && (mode == kModeNone || mode == kModeAttack)) {
    Sound(0);
    PlaySwap(equipmentSwapStart, equipmentIcon, equipmentBack, frameClock.now);
    hudFlags ^= kFlagSecondEquipment;
  } else if (Picked(tradeButton)) {
    if (CanTrade(true) && GetBattleExits().tradeScreen) {
      Sound(3);
      if (GWGameSection* trade = GetBattleExits().tradeScreen()) FadeOutTo(trade, kSideScreenFadeSpeed, false);
    } else {
      Sound(4);
    }
  } else if (Picked(aimMoreButton)) {
    AimMore();
  } else if (Picked(aimLessButton)) {
    AimLess();
  } else {
    return false;
  }
  return true;
}

void LevelCharacterHUD::AimMore() {
  Character* attacker = level ? level->GetActiveCharacter() : nullptr;
  const Weapon* weapon = attacker ? attacker->CurrentWeapon() : nullptr;
  if (!weapon || !modeTarget || !Character::FindVisibleTarget(attacker, modeTarget, nullptr)) return;
  // Steps until the weapon's cap, the action points or the best chance stops them; a step
  // that would change nothing ends the loop too.
  for (int step = 0; step < kMaxAimSteps; ++step) {
    const int32_t extra = static_cast<int32_t>(attackAP) - static_cast<int32_t>(weapon->APcost);
    if (extra == static_cast<int32_t>(weapon->APSpendCap)) break;
    const int32_t chance = ForecastAttack(attacker, modeTarget).hitChance;
    if (static_cast<int32_t>(attackAP) + GameRules::APspentHit > Character::GetAP(attacker)) break;
    if (chance >= GameRules::HitMax) break;
    if (GameRules::APspentHit == 0 && weapon->APspentHitPercent == 0) break;
    Sound(3);
    attackAP = static_cast<uint8_t>(attackAP + GameRules::APspentHit);
    aimBonus += static_cast<float>(weapon->APspentHitPercent);
    attacker->aimBonus = static_cast<uint8_t>(std::min(255.0f, aimBonus));
  }
}

void LevelCharacterHUD::AimLess() {
  Character* attacker = level ? level->GetActiveCharacter() : nullptr;
  const Weapon* weapon = attacker ? attacker->CurrentWeapon() : nullptr;
  attackAP = weapon ? weapon->APcost : 0;
  aimBonus = 0.0f;
  if (attacker) attacker->aimBonus = 0;
  Sound(3);
}

void LevelCharacterHUD::PlaySwap(GWAnimationSet* set, GWNode* front, GWNode* back, uint32_t time) {
  if (!set) return;
  if (front) set->Bind(front, 1.0f);
  if (back) set->Bind(back, 1.0f);
  set->Play(time, 0, 1.0f, this, -1);
}

void LevelCharacterHUD::FinishSwap(bool weapon, uint32_t time) {
  Character* unit = selectedUnit;
  // The unit left the battle while its slot turned: there is nothing to swap.
  if (!unit || !level) return;
  if (weapon) {
    const uint8_t slot = (hudFlags & kFlagSecondWeapon) ? 1 : 0;
    if (weaponIcon) SetWeaponSlot(weaponIcon, unit->weapons[slot]);
    unit->SelectWeaponSlot(slot, true);
    unit->PlayAnimation(level->frameClock.now, kAnimIdle, 1.0f, true, true, 1.0f);
    const Weapon* now = unit->CurrentWeapon();
    attackAP = now ? now->APcost : 0;
    aimBonus = 0.0f;
    unit->aimBonus = 0;
    PlaySwap(weaponSwapEnd, weaponIcon, weaponBack, time);
  } else {
    const uint8_t slot = (hudFlags & kFlagSecondEquipment) ? 1 : 0;
    SetEquipmentSlot(equipmentIcon, unit->equipment[slot]);
    unit->currentEquipment = slot;
    Character::UpdateVisibleTargets(unit);
    unit->PlayAnimation(level->frameClock.now, kAnimIdle, 1.0f, true, true, 1.0f);
    PlaySwap(equipmentSwapEnd, equipmentIcon, equipmentBack, time);
  }
  SelectCharacter(unit, true);
  Character::SetAP(unit, Character::GetAP(unit), false);
}

uint32_t LevelCharacterHUD::OnAnimationNotify(uint32_t, uint32_t time, uint32_t event, GWAnimationSet* set) {
  if (!set) return 0;
  GlimmerwickFramework::GWSound* music = level ? level->sounds[0] : nullptr;
  GlimmerwickFramework::GWAudio* audio = GlimmerwickFramework::GWAudio::PeekInstance();
  if (event == 1 && (set == fadeToBlack || set == fadeAppear)) {
    const GWAnimationSetData* first = set->GetEntry(0);
    const float length = static_cast<float>(set->GetLength());
    if (!music || !audio || !first || !first->animation || length <= 0.0f) return 0;
    const float t = std::clamp(static_cast<float>(first->animation->position) / length, 0.0f, 1.0f);
    // Each step sets a share of the volume the fade began with: the music fades out with the
    // picture, and in again with it when the battle is entered anew.
    audio->SetVolume(music, musicVolumeAtFade_ * (set == fadeToBlack ? 1.0f - t : t));
    return 0;
  }
  if (event != 3) return 0;
  if (set == fadeToBlack) {
    FinishFadeOut();
  } else if (set == fadeAppear) {
    FinishAppear();
  } else if (set == equipmentSwapStart) {
    FinishSwap(false, time);
  } else if (set == weaponSwapStart) {
    FinishSwap(true, time);
  }
  return 0;
}

void LevelCharacterHUD::FinishAppear() {
  if (!level) return;
  GlimmerwickFramework::GWAudio* audio = GlimmerwickFramework::GWAudio::PeekInstance();
  bool bossAlive = false;
  for (GWList::Node* n = level->allUnits.head; n; n = n->next) {
    const auto* unit = static_cast<const Character*>(n->element);
    if (unit && unit->unitTypeId == kBossType && unit->HP > unit->MinHP) bossAlive = true;
  }
  if (bossAlive && audio) {
    audio->ReleaseSound(level->sounds[0]);
    level->sounds[0] = audio->LoadStream(GlimmerwickFramework::GWFileDatabase::GetString(
        kBossTrackFileId, GlimmerwickFramework::GWFileDatabase::GetInstance()));
    if (level->sounds[0]) audio->SetVolume(level->sounds[0], kBossTrackVolume);
  }
  GlimmerwickFramework::GWSound* music = level->sounds[0];
  if (music && audio && !audio->IsPlaying(music)) {
    audio->SetVolume(music, 1.0f);
    audio->Play(music, true, Level::SoundEffectSlot());
  }
  level->battleActive = 1;
  SetActive(1);
  // The level's start dialog opens the battle; one without lines would never end.
  AIObjectiveCutScene& start = level->startDialog;
  if (!level->runningCutScene && !start.finished && start.HasSteps() && start.Start())
    level->runningCutScene = &start;
}

void LevelCharacterHUD::FadeOutTo(GWGameSection* next, float speed, bool deleteCurrent) {
  if (!next) return;
  // The first way out chosen is the one taken.
  if (Leaving()) {
    if (next != nextSection) delete next;
    return;
  }
  if (level) level->battleActive = 0;
  deleteOnSwitch = deleteCurrent ? 1 : 0;
  nextSection = next;
  if (GlimmerwickFramework::GWSound* music = level ? level->sounds[0] : nullptr) musicVolumeAtFade_ = music->volume;
  SetActive(0);
  if (fadePlane && fadeToBlack) {
    fadeToBlack->Bind(fadePlane, 1.0f);
    // The interface's own clock: the battle's stood still while it was paused, and an
    // animation started at its time would jump to its end at once.
    fadeToBlack->Play(frameClock.now, 0, speed * 2.0f, this, -1);
    return;
  }
  FinishFadeOut();
}

void LevelCharacterHUD::FinishFadeOut() {
  GWGameSection* next = nextSection;
  if (!next) return;
  // A won or a lost mission can go on (the next screen, a restart with those left): the
  // squad goes back to the roster while the battle still holds it.
  if (level && (next->name == "LEVEL_COMPLETE" || next->name == "LEVEL_FAILED")) level->HandSquadBack();
  GWGameApp* app = GWGameApp::Get();
  nextSection = nullptr;
  // With no application to switch there is nobody to hand the section to.
  if (!app) {
    delete next;
    return;
  }
  app->ChangeSection(next, deleteOnSwitch != 0);
}

}  // namespace Vulmoth
