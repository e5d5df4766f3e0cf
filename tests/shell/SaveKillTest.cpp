// A game killed with SIGKILL while it writes its saves: every slot holds a whole save
// afterwards, the one it had or the one being written, never a part of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "game/shell/SaveFiles.h"
#include "tests/shell/CampaignFixtures.h"

extern char** environ;

using namespace Vulmoth;

namespace {

class KilledWhileSaving : public CampaignTest::CampaignApp {
 protected:
  // Starts the writer and waits until every slot holds a save; its pid, or -1.
  pid_t StartWriter() {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = GW_TEST_SAVE_WRITER;
    char* argv[] = {&program[0], &saves[0], nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char c = 0;
    while (spawned == 0 && said.find("ready\n") == std::string::npos && read(out[0], &c, 1) == 1) said += c;
    close(out[0]);
    if (spawned != 0) return -1;
    if (said.find("ready\n") == std::string::npos) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    return pid;
  }
};

}  // namespace

TEST_F(KilledWhileSaving, EverySlotHoldsAWholeSave) {
  std::set<std::string> slots;
  for (uint32_t k = 0; k < kSaveSlotCount; ++k) slots.insert(SaveFileName(0, k));
  int interrupted = 0;
  for (int round = 0; round < 12; ++round) {
    const pid_t writer = StartWriter();
    ASSERT_GT(writer, 0);
    usleep(static_cast<useconds_t>(1000 + (round * 7919) % 20000));
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    for (uint32_t k = 0; k < kSaveSlotCount; ++k) {
      const std::string slot = SaveFileName(0, k);
      const std::string bytes = SlotBytes(slot);
      GlimmerwickFramework::GWFile file;
      file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
      CampaignSave save;
      ASSERT_TRUE(ReadCampaignSave(file, save))
          << slot << " in round " << round << ", " << bytes.size() << " bytes";
      EXPECT_EQ(file.Remaining(), 0u) << slot;
      EXPECT_EQ(save.sectionName, "TEAM_MANAGEMENT");
      // Slot k takes the saves numbered k, k + 4, ...
      EXPECT_EQ(save.counters.score % kSaveSlotCount, k) << slot;
    }
    // What a write in progress left behind shows that the kill came in the middle of one.
    for (const auto& entry : std::filesystem::directory_iterator(saves))
      if (!slots.count(entry.path().filename())) {
        ++interrupted;
        std::filesystem::remove(entry.path());
      }
  }
  EXPECT_GT(interrupted, 0) << "no kill came while a save was being written";
}
