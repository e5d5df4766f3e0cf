// The probe kinds and their factory rows.
#include "tests/assets/AssetProbes.h"

#include "engine/gfx/GWCloneOptions.h"

using namespace GlimmerwickGfx;

namespace AssetTest {

// Swaps factory rows so that the objects a loader makes report their own deletion. Each probe
// destructor appends a line to one function-local static log, which outlives any single test and
// is emptied when a ProbeKinds is constructed.
std::vector<std::string>& DeleteLog() {
  static std::vector<std::string> log;
  return log;
}

ProbeDummy::~ProbeDummy() {
  DeleteLog().push_back("delete " + name);
  // Logged before the release, so if this deletes a held probe, its line comes after this one.
  GWRef::Release(held);
}

ProbeBone::~ProbeBone() { DeleteLog().push_back("delete " + name); }

ProbeRecord::~ProbeRecord() { DeleteLog().push_back("delete " + name); }

namespace {
GWEntity* MakeDummy(AssetLoaderClass&, const char*, bool&) { return new ProbeDummy(); }

// As the built-in bone row: share the bind matrix of a bone found by name.
GWEntity* MakeBone(AssetLoaderClass& loader, const char* name, bool&) {
  GWRef* found = loader.FindAsset(GW_TYPE_BONE, name);
  auto* bone = new ProbeBone();
  // With no earlier bone of that name, nothing is copied into the new one.
  if (found) {
    const GWCloneOptions none;
    bone->CopyFrom(found, &none, &loader);
  }
  return bone;
}

GWEntity* MakeRecord(AssetLoaderClass&, const char*, bool&) { return new ProbeRecord(); }
}  // namespace

ProbeKinds::ProbeKinds() {
  DeleteLog().clear();
  saved_[0] = AssetLoaderClass::SetFactory(GW_TYPE_DUMMY, {MakeDummy, GW_TYPE_DUMMY});
  saved_[1] = AssetLoaderClass::SetFactory(GW_TYPE_BONE, {MakeBone, GW_TYPE_BONE});
  saved_[2] = AssetLoaderClass::SetFactory(ProbeRecord::kTypeId, {MakeRecord, ProbeRecord::kTypeId});
}

// A load meant to make probes must run while this object lives.
ProbeKinds::~ProbeKinds() {
  AssetLoaderClass::SetFactory(GW_TYPE_DUMMY, saved_[0]);
  AssetLoaderClass::SetFactory(GW_TYPE_BONE, saved_[1]);
  AssetLoaderClass::SetFactory(ProbeRecord::kTypeId, saved_[2]);
}

}  // namespace AssetTest
