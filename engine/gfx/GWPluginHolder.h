// An effect holder: the owner of one effect's table and of its entries' plug-ins. Game
// holders derive from GWPluginHolderTable<N>, whose constructor leaves the N entries and the
// terminating entry empty for the derived constructor to fill (a system name and a new
// plug-in each). A holder lives as long as its owner (a unit, a weapon, the battle) and its
// destruction is the one place that removes its systems with their materials released.
#pragma once
#include <cstdint>

#include "engine/gfx/GWEffectTableEntry.h"
#include "engine/gfx/GWParticleSystemPlugin.h"

namespace GlimmerwickGfx {

class GWParticleSystemPlugin::GWPluginHolder {
 public:
  GWPluginHolder() = default;
  GWPluginHolder(const GWPluginHolder&) = delete;
  GWPluginHolder& operator=(const GWPluginHolder&) = delete;

  // The first entry of the embedded table.
  virtual GWEffectTableEntry* GetTable() = 0;
  virtual ~GWPluginHolder();

 protected:
  // What a holder's destruction does to its table, entry by entry in table order: a bound
  // system of a manager leaves it with its materials released and is unbound; the system's
  // plug-in is released and cleared; then the entry's plug-in is released. The entries are
  // left empty. Each holder's destructor calls it while the table still exists.
  static void DestroyTable(GWEffectTableEntry* table);
};

// A holder with a table of N entries and the terminating one.
template <uint32_t N>
class GWPluginHolderTable : public GWParticleSystemPlugin::GWPluginHolder {
 public:
  GWPluginHolderTable() = default;
  ~GWPluginHolderTable() override { DestroyTable(entries); }
  GWEffectTableEntry* GetTable() override { return entries; }

  GWEffectTableEntry entries[N + 1];
};

}  // namespace GlimmerwickGfx
