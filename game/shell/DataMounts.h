// The data mounts and the save folder, made once at start-up.
#pragma once
#include <string>

namespace Vulmoth {

// Mounts the eight data folders under the data root, in their fixed order (indices 0-7),
// and keeps the indices the engine's readers use.
void MountDataFolders();

// A file of a mount as a person finds it: its path with single separators
// ("Data/Platform/Win32/Assets/Assets.pkg"); the name alone without such a mount.
std::string DataFilePath(int mountIndex, const std::string& name);

// Every package of the data mounts that is there opens as a ZIP archive. False for the
// first that does not (a damaged or emptied package, or a FIFO or folder in its place),
// with its path and the reason. A package that is missing is no failure: its mount's
// loose files still serve.
bool CheckDataPackages(std::string& failedFile, std::string& why);

// The save folder "<documents>/<company>", created when missing and mounted absolute as
// "SaveGames" (index 8). When it cannot be made, warns and mounts "SaveGames" under the
// data root instead. Returns the folder's path.
std::string PrepareSaveFolder(const std::string& companyName);

}  // namespace Vulmoth
