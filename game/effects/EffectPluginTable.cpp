// The constants of every emitter plug-in, one row each in the order of GW_EFFECT_PLUGINS.
// Colours with fractional digits are the exact float values the effects were tuned with.
// Columns: name, material, emission, start, end, lifetime, shape, motion, start colour,
// end colour, start alpha, alpha peak key, start size + range, end size + range, end
// angle, turning-speed spread.
#include "game/effects/EffectPluginConstants.h"

namespace PSys {
namespace {

// This is a macro because the colours are array members, which a braced list can initialise but
// another array cannot. Rows with WHITE at both ends keep one colour for the whole life. Whole
// numbers may stand for floats in the rows as long as a float holds them exactly; otherwise the
// braces reject them as narrowing. That matters for the long windows: near 134213440 a float moves
// in steps of 8, so 134213440 and 134213600 compile, but 134213441 would not.
#define WHITE \
  { 255.0f, 255.0f, 255.0f }
// The six death-dust effects: a settling cloud and faster grains over one window.
#define DUST_CLOUD(name, material, start, end, rate, count)                                         \
  {                                                                                                 \
    name, material, Rate(rate, count), start, end, 3520, kInVolume, Axis(15, 4, 2.094395f),         \
        {60.000004f, 43, 21.000002f}, {60.000004f, 46, 32.000004f}, 203.99998f, 0.8f, 11, 0, 17, 0, \
        0.785398f, 0                                                                                \
  }
// Takes the same window, rate and count as the cloud it is paired with, so both must be edited
// together. The grains leave at 35 to 50 units a second against the cloud's 15 to 19, and shrink
// from 6 to 9 units down to 2 to 3 while the cloud grows from 11 to 17. For dust_small the last
// grain can be born at tick 17600 and is gone by 21120, which is 4.4 seconds after the restart.
// The polyp's two rows are written out with the same motion and sizes, so a change made in these
// macros does not reach them.
#define DUST_GRAINS(name, material, start, end, rate, count)                                            \
  {                                                                                                     \
    name, material, Rate(rate, count), start, end, 3520, kInVolume, Axis(35, 15, 2.094395f),            \
        {60.000004f, 43, 21.000002f}, {107.00001f, 78, 54.000004f}, 255, 0.8f, 6, 3, 2, 1, 1.570796f, 0 \
  }

// clang-format off
const EffectPluginConstants kTable[] = {
    // Weapon muzzles.
    {"rifle_muzzle_smoke", "RifleMuzzleFire.smoke", Rate(32, 9), 1920, 3200, 4800, kAtNode, Axis(30, 15,
     1.22173f), WHITE, WHITE, 255, 0.02f, 7, 0, 12, 0, 0, 0},
    {"rifle_muzzle_gunfire", "RifleMuzzleFire.gunfire", Span(10), 1920, 2880, 1600, kAtNode, Axis(70, 10, 0),
     WHITE, WHITE, 127.5f, 0.02f, 8, 0, 2, 0, 0.785398f, 0},
    {"rifle_muzzle_flash", "RifleMuzzleFire.gunfire", Span(3), 1920, 2240, 1600, kAtNode, Still(), WHITE,
     WHITE, 255, 0.5f, 10, 0, 22, 0, 0.785398f, 0},
    {"pistol_muzzle_smoke", "PistolMuzzleFire.smoke", Rate(32, 9), 1920, 3200, 4160, kAtNode, Axis(30, 15,
     1.047198f), WHITE, WHITE, 255, 0.02f, 5, 0, 9, 0, 0, 0},
    {"pistol_muzzle_gunfire", "PistolMuzzleFire.gunfire", Span(10), 1920, 2560, 960, kAtNode, Axis(60, 10, 0),
     WHITE, WHITE, 127.5f, 0.02f, 6, 0, 1.5f, 0, 0.785398f, 0},
    {"pistol_muzzle_flash", "PistolMuzzleFire.gunfire", Span(3), 1600, 1920, 1600, kAtNode, Still(), WHITE,
     WHITE, 255, 0.5f, 8, 0, 18, 0, 0.785398f, 0},
    {"mg_muzzle_smoke", "HMGMuzzleFire.smoke", Rate(6, 7), 1920, 7360, 3840, kAtNode, Axis(25, 15, 1.22173f),
     WHITE, WHITE, 255, 0.02f, 7, 0, 12, 0, 0, 0},
    {"mg_muzzle_gunfire", "HMGMuzzleFire.gunfire", Span(20), 1600, 6400, 1280, kAtNode, Axis(70, 10, 0),
     WHITE, WHITE, 191.25f, 0.02f, 8, 3.2f, 2, 0.8f, 0.785398f, 0},
    {"mg_muzzle_flash", "HMGMuzzleFire.gunfire", Span(7), 1600, 5760, 1600, kAtNode, Still(), WHITE, WHITE,
     255, 0.02f, 10, 0, 22, 0, 0.785398f, 0},
    {"leng_muzzle_smoke", "LengSpiderWebMuzzleFire.smoke", Span(8), 3200, 5120, 3520, kAtNode, Axis(20, 8,
     1.919862f), {246.00002f, 250.00002f, 201.00002f}, {172, 176, 59.000004f}, 255, 0.5f, 3, 0, 8, 0,
     1.570796f, 0},
    {"leng_muzzle_gunfire", "LengSpiderWebMuzzleFire.smoke", Span(8), 3200, 5120, 3840, kAtNode, Axis(50, 7,
     0.10472f), {246.00002f, 250.00002f, 201.00002f}, {172, 176, 59.000004f}, 255, 0.5f, 2, 0, 8, 0,
     2.094395f, 0},
    // Spell casts.
    {"spell_bane_B", "spell_bane_particles.smoke", Span(25), 1920, 8320, 6400, kAtNode, Axis(80, 15,
     0.872665f), {87, 48.000004f, 7.000001f}, {62.000004f, 0, 3}, 255, 0.02f, 15, 0, 12, 0, 0, 0},
    {"spell_bane_D", "spell_bane_particles.gunfire", Span(12), 1920, 7040, 5120, kInVolume, Axis(90, 10, 0),
     {222.00002f, 101.00001f, 53.000004f}, {206.00002f, 59.000004f, 2}, 255, 0.02f, 16, 0, 7, 0, 0.785398f,
     0},
    {"spell_bane_C", "spell_bane_particles.gunfire", Span(5), 1920, 5120, 4800, kAtNode, Still(), {238.00002f,
     152, 83}, {178, 14.000001f, 14.000001f}, 255, 0.02f, 10, 0, 60, 0, 0.785398f, 0},
    {"spell_heat_B", "spell_heat_particles.smoke", Span(25), 1920, 8320, 6400, kAtNode, Axis(80, 15,
     0.872665f), {40, 7.000001f, 7.000001f}, {163, 183, 220.00002f}, 255, 0.02f, 15, 0, 12, 0, 0, 0},
    {"spell_heat_D", "spell_heat_particles.gunfire", Span(12), 1920, 7040, 5120, kInVolume, Axis(90, 10, 0),
     {223.00002f, 53.000004f, 53.000004f}, {2, 171, 177}, 255, 0.02f, 16, 0, 7, 0, 0.785398f, 0},
    {"spell_heat_C", "spell_heat_particles.gunfire", Span(5), 1920, 5120, 4800, kAtNode, Still(), {255, 39,
     39}, {14.000001f, 158, 171}, 255, 0.02f, 10, 0, 30, 0, 0.785398f, 0},
    {"spell_polyp_B", "spell_fixing_particles.gunfire", Span(18), 1920, 5760, 5120, kInVolume, Axis(100, 10,
     0), {169, 180, 216.00002f}, {161, 169, 207.00002f}, 255, 0.02f, 3, 0, 40, 0, 4.712389f, 0},
    {"spell_polyp_A", "spell_fixing_particles.gunfire", Span(12), 1920, 7040, 4800, kAtNode, Still(),
     {228.00002f, 213.00002f, 226.00002f}, {200.00002f, 164, 223.00002f}, 255, 0.2f, 1, 0, 50, 0, 4.712389f,
     0},
    {"spell_venom_B", "spell_venom_particles.smoke", Span(25), 1920, 8320, 6400, kAtNode, Axis(80, 15,
     0.872665f), {16.000002f, 65.00001f, 7.000001f}, {14.000001f, 42, 0}, 255, 0.02f, 15, 0, 12, 0, 0, 0},
    {"spell_venom_D", "spell_venom_particles.gunfire", Span(12), 1920, 7040, 5120, kInVolume, Axis(75, 10, 0),
     {130, 202.00002f, 53.000004f}, {208.00002f, 142, 2}, 255, 0.02f, 13, 0, 7, 0, 2.094395f, 0},
    {"spell_venom_C", "spell_venom_particles.gunfire", Span(5), 1920, 5120, 3200, kAtNode, Still(),
     {225.00002f, 238.00002f, 83}, {14.000001f, 96.00001f, 47}, 255, 0.02f, 10, 0, 40, 0, 0.785398f, 0},
    {"spell_wracka_B", "spell_wrack_ages_particles.smoke", Span(15), 1920, 8320, 6400, kAtNode, Axis(90, 15,
     0.523599f), {103.00001f, 62.000004f, 111.00001f}, {117.00001f, 125.00001f, 199.00002f}, 255, 0.3f, 15, 0,
     9, 0, 2.094395f, 0},
    {"spell_wracka_D", "spell_wrack_ages_particles.gunfire", Span(14), 1920, 7360, 5120, kInVolume, Axis(70,
     10, 0), {212.00002f, 62.000004f, 182}, {79, 225.00002f, 162}, 127.5f, 0.4f, 6, 0, 15, 0, 2.094395f, 0},
    {"spell_wracka_C", "spell_wrack_ages_particles.gunfire", Span(5), 1920, 5120, 4800, kAtNode, Still(),
     {255, 39, 39}, {14.000001f, 158, 171}, 255, 0.02f, 10, 0, 30, 0, 0.785398f, 0},
    {"spell_wrackh_B", "spell_wrack_hate_particles.smoke", Span(15), 1920, 8320, 6400, kAtNode, Axis(80, 15,
     0.872665f), {35.000004f, 32.000004f, 86}, {30.000002f, 186, 92}, 255, 0.02f, 20, 0, 12, 0, 0, 0},
    {"spell_wrackh_D", "spell_wrack_hate_particles.gunfire", Span(9), 1920, 7360, 5120, kAtNode, Axis(90, 10,
     0.698132f), {212.00002f, 62.000004f, 182}, {79, 225.00002f, 162}, 255, 0.3f, 20, 0, 4, 0, 0.785398f, 0},
    {"spell_wrackh_C", "spell_wrack_hate_particles.gunfire", Span(5), 1920, 5120, 4800, kAtNode, Still(),
     {255, 39, 39}, {14.000001f, 158, 171}, 255, 0.02f, 10, 0, 30, 0, 0.785398f, 0},
    {"spell_grasp_B", "spell_grasp_particles.smoke", Span(25), 1920, 8320, 6400, kAtNode, Axis(80, 15,
     0.872665f), {86, 20.000002f, 7.000001f}, {60.000004f, 0, 38.000004f}, 255, 0.02f, 15, 0, 12, 0, 0, 0},
    {"spell_grasp_D", "spell_grasp_particles.gunfire", Span(12), 1920, 7360, 5120, kInVolume, Axis(90, 10, 0),
     {222.00002f, 101.00001f, 53.000004f}, {203.00002f, 2, 120.00001f}, 255, 0.02f, 16, 0, 7, 0, 0.785398f,
     0},
    {"spell_grasp_C", "spell_grasp_particles.gunfire", Span(5), 1920, 5120, 4800, kAtNode, Still(),
     {239.00002f, 102.00001f, 83}, {176, 14.000001f, 90}, 255, 0.02f, 10, 0, 60, 0, 0.785398f, 0},
    // Blood, death dust and the creatures' own streams.
    {"blood_small_B", "blood_small.smoke", Rate(32, 11), 0, 1600, 3520, kAtNode, AnyDirection(20, 15), WHITE,
     WHITE, 152.99998f, 0.02f, 7, 0, 12, 0, 0, 0},
    {"blood_small_A", "blood_small.smoke", Span(8), 0, 960, 2560, kAtNode, AnyDirection(14, 5), WHITE, WHITE,
     178.5f, 0.02f, 3.5f, 0.7f, 11, 2.2f, 0.785398f, 0},
    {"blood_big_B", "blood_big.smoke", Rate(32, 13), 0, 1920, 5760, kAtNode, AnyDirection(25, 15), {96.00001f,
     111.00001f, 224.00002f}, {101.00001f, 159, 230.00002f}, 152.99998f, 0.6f, 12, 0, 16, 0, 0, 0},
    {"blood_big_A", "blood_big.smoke", Span(12), 0, 1280, 5120, kAtNode, AnyDirection(18, 5), {62.000004f,
     17.000002f, 64.00001f}, {51.000004f, 13.000001f, 41}, 178.5f, 0.6f, 5, 1, 15, 3, 0.785398f, 0},
    DUST_CLOUD("dust_small_B", "death_dust_human_small_particles.smoke", 5120, 17600, 20, 53),
    DUST_GRAINS("dust_small_B01", "death_dust_human_small_particles.smoke", 5120, 17600, 20, 53),
    DUST_CLOUD("dust_spidB", "death_dust_spider_small_particles.smoke", 12160, 20800, 20, 37),
    DUST_GRAINS("dust_spidA", "death_dust_spider_small_particles.smoke", 12160, 20800, 20, 37),
    DUST_CLOUD("dust__vulmothidC", "death_dust_vlmid_particles.smoke", 22400, 35200, 45, 121),
    DUST_GRAINS("dust__vulmothidB", "death_dust_vlmid_particles.smoke", 22400, 35200, 45, 121),
    DUST_CLOUD("dust__dark_youngB", "death_dust_dark_young_particles.smoke", 9600, 25600, 30, 101),
    DUST_GRAINS("dust__dark_youngA", "death_dust_dark_young_particles.smoke", 9600, 25600, 30, 101),
    // The polyp's dust glows in its own colours.
    {"dust_polypA", "death_dust_polyp_particles.smokeadd", Rate(20, 30), 10560, 17600, 3520, kInVolume,
     Axis(15, 4, 2.094395f), {219.00002f, 21.000002f, 35.000004f}, {78, 103.00001f, 85}, 127.5f, 0.8f, 11, 0,
     17, 0, 0.785398f, 0},
    {"dust_polypB", "death_dust_polyp_particles.smokeadd", Rate(20, 30), 10560, 17600, 3520, kInVolume,
     Axis(35, 15, 2.094395f), {94, 94, 244.00002f}, {54.000004f, 67.00001f, 245.00002f}, 255, 0.8f, 6, 3, 2,
     1, 1.570796f, 0},
    DUST_CLOUD("dust_bossC", "death_dust_star_particles.smoke", 22400, 35200, 70, 187),
    DUST_GRAINS("dust_bossB", "death_dust_star_particles.smoke", 22400, 35200, 70, 187),
    {"vlm_particleA", "vlm_particles.gunfire", Rate(10, 279612), 0, 134213440, 5120, kAtNode, Axis(25, 10,
     1.396263f), {0, 42, 148}, {90, 80, 215.00002f}, 255, 0.3f, 12, 0, 3, 0, 0.383972f, 0},
    {"polyp_perpetualA", "polyp_perp.gunfire", Rate(2, 1334), 0, 3200000, 14400, kAtNode, Axis(10, 5, 0),
     {202.00002f, 53.000004f, 200.00002f}, {2, 171, 177}, 255, 0.45f, 12, 0, 12, 0, 1.745329f, 0},
    // The battlefield: artillery, the boss, feathers, rock fall, ash and smoke markers.
    {"artillery_smoke", "artillery_particles.smoke", Rate(32, 11), 1280, 2880, 9600, kAtNode, Axis(40, 15,
     3.141593f), WHITE, WHITE, 255, 0.02f, 20, 0, 30, 0, 0, 0},
    {"artillery_flame", "artillery_particles.gunfire", Span(10), 1280, 1920, 5440, kInVolume, Axis(25, 10,
     2.792527f), WHITE, {125.00001f, 40, 40}, 255, 0.6f, 9, 0, 27, 0, 0.436332f, 0},
    {"artillery_debris", "artillery_particles.smoke", Span(14), 1280, 1920, 3520, kAtNode, Axis(90, 10,
     3.141593f), WHITE, WHITE, 255, 0.02f, 12, 0, 12, 0, 0.436332f, 0},
    {"artillery_flash", "artillery_particles.flash", Span(4), 960, 1280, 2880, kAtNode, Still(), WHITE, WHITE,
     255, 0.02f, 35, 0, 70, 0, 0.785398f, 0},
    {"artillery_smoke_miss", "artillery_miss_particles.smoke", Rate(32, 11), 1280, 2880, 9600, kAtNode,
     Axis(40, 15, 3.141593f), WHITE, WHITE, 203.99998f, 0.02f, 20, 0, 30, 0, 0, 0},
    {"artillery_debris_miss", "artillery_miss_particles.smoke", Span(14), 1280, 1920, 3520, kAtNode, Axis(90,
     10, 3.141593f), WHITE, WHITE, 255, 0.02f, 6, 0, 12, 0, 0.436332f, 0},
    {"boss_flame", "bossSpawn_particles.gunfire", Rate(30, 838835), 0, 134213440, 6400, kAtNode,
     AnyDirection(32.8f, 6), {209.00002f, 52.000004f, 44}, {253.00002f, 202.00002f, 64.00001f}, 255, 0.7f, 14,
     0, 16, 0, 2.094395f, 0.5f},
    {"boss_smoke", "bossSpawn_particles.smoke", Rate(16, 447379), 0, 134213440, 6400, kAtNode, Axis(50, 15,
     1.745329f), {60.000004f, 7.000001f, 7.000001f}, {122.00001f, 27.000002f, 15.000001f}, 255, 0.02f, 50, 0,
     20, 0, 0, 0},
    {"pigeon_feathers_A", "pigeon_feathers.feather", Span(20), 0, 1280, 3200, kAtNode, AnyDirection(18, 5),
     WHITE, WHITE, 255, 0.7f, 3, 1.8f, 3, 1.8f, 3.141593f, 0},
    {"L3_rockfallA", "l3_rockfall.smoke", Rate(55, 202), 0, 17600, 4800, kInVolume, Axis(100, 10, 0.349066f),
     {205.00002f, 187, 114.00001f}, {216.00002f, 194.00002f, 129.00002f}, 255, 0.9f, 2, 1.2f, 2, 1, 4.712389f,
     0},
    {"L7_ash_p", "l7_ash_particles.smoke", Rate(30, 838836), 0, 134213600, 9920, kInVolume, Axis(30, 10,
     1.047198f), {255, 96.00001f, 96.00001f}, {255, 101.00001f, 101.00001f}, 178.5f, 0.6f, 6, 3, 8, 4,
     1.570796f, 0},
    {"smokeA", "smoke.smoke", Rate(4, 111845), 0, 134213440, 19200, kAtNode, Axis(35, 10, 0.20944f), {0, 0,
     0}, {29.000002f, 29.000002f, 29.000002f}, 255, 0.25f, 25, 0, 33, 0, 0.523599f, 0},
    {"mach_smoke01", "machine_smoke.smoke", Rate(10, 279612), 0, 134213440, 5760, kAtNode, Axis(35, 10,
     0.20944f), {28.000002f, 30.000002f, 26.000002f}, {42, 51.000004f, 38.000004f}, 255, 0.25f, 22, 0, 27, 0,
     0.261799f, 0},
    // Spell targets.
    {"spell_bane_effect_B", "spell_bane_target_particles.gunfire", Span(18), 0, 3840, 6400, kAtNode,
     AnyDirection(50, 15), {132, 45, 76}, {90, 54.000004f, 164}, 255, 0.02f, 25, 0, 12, 0, 1.570796f, 0},
    {"spell_bane_effect_A", "spell_bane_target_particles.gunfire", Span(4), 0, 3200, 4800, kAtNode, Still(),
     {239.00002f, 102.00001f, 83}, {176, 14.000001f, 90}, 255, 0.95f, 60, 0, 6, 0, 0.785398f, 0},
    {"spell_grasp_effect_B", "spell_grasp_target_particles.smoke", Span(25), 0, 6400, 6400, kAtNode,
     AnyDirection(25, 15), {86, 20.000002f, 7.000001f}, {60.000004f, 0, 38.000004f}, 255, 0.02f, 25, 0, 12, 0,
     0, 0},
    // The one plug-in whose particles never turn: they keep the half-turn they are born with.
    {"spell_grasp_effect_D", "spell_grasp_target_particles.gunfire", Span(4), 2880, 6400, 5120, kAtNode,
     Axis(30, 10, 0), {222.00002f, 101.00001f, 53.000004f}, {203.00002f, 2, 120.00001f}, 255, 0.9f, 60, 0, 4,
     0, 0, 0, 0x1D, 3.141593f},
    {"spell_grasp_effect_C", "spell_grasp_target_particles.gunfire", Span(4), 0, 3200, 4800, kAtNode, Still(),
     {239.00002f, 102.00001f, 83}, {176, 14.000001f, 90}, 255, 0.95f, 60, 0, 6, 0, 0.785398f, 0},
    {"heat_smoke", "spell_heat_target_particles.smoke", Span(14), 0, 6400, 9600, kAtNode, Axis(15, 10,
     3.141593f), {215.00002f, 109.00001f, 15.000001f}, {34.000004f, 34.000004f, 62.000004f}, 255, 0.02f, 15,
     0, 30, 0, 0.523599f, 0},
    {"heat_flame", "spell_heat_target_particles.gunfire", Span(19), 0, 8320, 5440, kAtNode, Axis(25, 5,
     6.283185f), {37.000004f, 97.00001f, 187}, {125.00001f, 0, 156}, 255, 0.6f, 20, 0, 15, 0, 1.570796f,
     0.3f},
    {"heat_debris", "spell_heat_target_particles.gunfire", Span(22), 0, 8000, 5440, kAtNode, AnyDirection(25,
     6), {175, 238.00002f, 107.00001f}, {74, 42, 234.00002f}, 255, 0.7f, 12, 0, 12, 0, 1.047198f, 0.5f},
    {"polyp_effect_A", "spell_fixing_target_particles.gunfire", Span(12), 0, 5120, 4800, kAtNode, Still(),
     {228.00002f, 213.00002f, 226.00002f}, {200.00002f, 164, 223.00002f}, 255, 0.2f, 1, 0, 50, 0, 4.712389f,
     0},
    {"venom_smoke", "spell_venom_target_particles.smoke", Span(20), 1280, 6400, 9600, kAtNode, Axis(20, 15,
     3.141593f), {22.000002f, 56.000004f, 22.000002f}, {15.000001f, 37.000004f, 21.000002f}, 255, 0.02f, 20,
     0, 30, 0, 0, 0},
    {"venom_flame", "spell_venom_target_particles.gunfire", Span(20), 640, 8320, 5440, kAtNode, Axis(30, 5,
     6.283185f), {54.000004f, 179, 37.000004f}, {105.00001f, 117.00001f, 40}, 255, 0.6f, 9, 0, 15, 0,
     1.570796f, 0.3f},
    {"venom_debris", "spell_venom_target_particles.gunfire", Span(22), 0, 8000, 6400, kAtNode,
     AnyDirection(20, 6), {208.00002f, 226.00002f, 107.00001f}, {180, 201.00002f, 97.00001f}, 255, 0.7f, 11,
     0, 6, 0, 2.094395f, 0.5f},
    {"wracka_effectA", "spell_wrack_ages_target_particles.smoke", Span(15), 0, 6400, 6400, kAtNode, Axis(50,
     15, 1.047198f), {103.00001f, 62.000004f, 111.00001f}, {117.00001f, 125.00001f, 199.00002f}, 255, 0.3f,
     15, 0, 9, 0, 2.094395f, 0},
    {"wracka_effectB", "spell_wrack_ages_target_particles.gunfire", Span(14), 0, 5120, 5120, kInVolume,
     Axis(50, 10, 0.872665f), {212.00002f, 62.000004f, 182}, {79, 225.00002f, 162}, 127.5f, 0.4f, 13, 0, 4, 0,
     2.094395f, 0},
    {"wrackh_effectB", "spell_wrack_hate_target_particles.smoke", Span(15), 0, 6400, 6400, kAtNode, Axis(40,
     5, 2.094395f), {35.000004f, 32.000004f, 86}, {30.000002f, 186, 92}, 255, 0.02f, 20, 0, 12, 0, 0, 0},
    {"wrackh_effectA", "spell_wrack_hate_target_particles.gunfire", Span(9), 0, 5120, 5120, kAtNode, Axis(40,
     10, 2.094395f), {212.00002f, 62.000004f, 182}, {79, 225.00002f, 162}, 255, 0.3f, 20, 0, 4, 0, 0.785398f,
     0},
    {"leng_smoke", "LengSpiderWebTarget.smoke", Span(14), 0, 3200, 6400, kAtNode, Axis(20, 15, 3.141593f),
     WHITE, WHITE, 127.5f, 0.02f, 6, 0, 20, 0, 0, 0},
    {"leng_debris", "LengSpiderWebTarget.smoke", Span(16), 0, 4800, 4800, kAtNode, AnyDirection(16, 4), WHITE,
     WHITE, 255, 0.7f, 3, 0, 12, 0, 0.785398f, 0.5f},

};
// clang-format on

#undef DUST_GRAINS
#undef DUST_CLOUD
#undef WHITE

// The table is declared without a bound, so its length is the number of rows written, and a
// missing or extra row stops the build here. Order is not checked: two swapped rows still compile,
// and each id then gets the other's constants. Nor is a Rate row's count, which has to be worked
// out again when its rate or window changes. It is the rate times the window in seconds, rounded
// down, plus 1. For rifle_muzzle_smoke, 32 * (3200 - 1920) / 4800 = 8.53 gives 9; for
// dust_small_B, 20 * 12480 / 4800 = 52 gives 53. A count left too low would cut the emission
// short.
static_assert(sizeof(kTable) / sizeof(kTable[0]) == kPluginCount, "one row per plug-in name");

}  // namespace

// Finds a row by position: the id's number is the row's index, so no names are compared. The
// result points into the static table, stays valid for the whole program and must not be freed,
// which is what lets a plug-in hold a reference to its row. The table is built from literals and
// constexpr helpers, so it is filled before any run-time initialiser runs, and the lookup also
// works while global objects are being constructed. Check the result for null before dereferencing
// it to build an EffectParticlePlugin, whose constructor reads the row at once.
const EffectPluginConstants* PluginConstants(PluginId id) {
  // An enum class does not convert to a number by itself, hence the cast. The enum's underlying
  // type is uint32_t, so the index cannot be negative and the single upper comparison below is a
  // full range check.
  const size_t i = static_cast<size_t>(id);
  // Count has the value kPluginCount, one past the last row, so passing it gives null, as does any
  // larger number cast to PluginId. With three rows, for example, ids 0 to 2 would give rows and
  // 3, which is Count, would give null. The bound can be trusted to match the table's real length
  // because of the assert above.
  return i < kPluginCount ? &kTable[i] : nullptr;
}

// Reads the name from the row, not from the enumerator's spelling, so a misplaced row changes the
// node name that an id yields. EffectHolder stores this result as an entry's systemName, next to
// the plug-in that CreatePlugin makes for the same id; the two agree only while the rows keep the
// order of GW_EFFECT_PLUGINS. Renaming a node therefore means editing the string in its row, while
// the enumerator may stay as it is.
const char* PluginName(PluginId id) {
  // Going through the lookup keeps the range check in one place.
  const EffectPluginConstants* constants = PluginConstants(id);
  // An id past the table gives null, not an empty string, so a caller that prints or compares the
  // name has to test it first. CreatePlugin also returns null for such an id, so a holder entry
  // made from one would have neither a name nor a plug-in.
  return constants ? constants->name : nullptr;
}

}  // namespace PSys
