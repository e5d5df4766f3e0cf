// File-system services the engine needs from the operating system: thin functions
// over POSIX. Paths are plain strings in the system's encoding (UTF-8 here).
#pragma once
#include <cstdint>
#include <string>

namespace GlimmerwickPlatform {

bool GWFileExists(const std::string& path);       // a regular file
bool GWFolderExists(const std::string& path);
int64_t GWFileSize(const std::string& path);      // -1 when it cannot be read
// Copies a regular file; with failIfExists an existing target is left alone and the
// copy fails. The target is written whole or not at all.
bool GWCopyFile(const std::string& from, const std::string& to, bool failIfExists);
bool GWDeleteFile(const std::string& path);
// Renames over an existing file atomically.
bool GWRenameFile(const std::string& from, const std::string& to);
// Creates one folder; true when it exists afterwards.
bool GWCreateFolder(const std::string& path);

std::string GWGetCurrentFolder();                 // empty on failure
bool GWSetCurrentFolder(const std::string& path);

// The user's documents folder: XDG_DOCUMENTS_DIR from user-dirs.dirs, else
// $HOME/Documents. False when there is no home.
bool GWGetDocumentsFolder(std::string& out);

// The running executable's absolute path and its folder ("" when unknown).
std::string GWExecutablePath();
std::string GWExecutableFolder();

// Joins two path parts with one separator.
std::string GWJoinPath(const std::string& a, const std::string& b);

}  // namespace GlimmerwickPlatform
