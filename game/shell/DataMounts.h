// The data mounts and the save folder, made once at start-up.
#pragma once
#include <string>

namespace Vulmoth {

// Mounts the eight data folders under the data root, in their fixed order (indices 0-7),
// and keeps the indices the engine's readers use.
void MountDataFolders();

// The save folder "<documents>/<company>", created when missing and mounted absolute as
// "SaveGames" (index 8). When it cannot be made, warns and mounts "SaveGames" under the
// data root instead. Returns the folder's path.
std::string PrepareSaveFolder(const std::string& companyName);

}  // namespace Vulmoth
