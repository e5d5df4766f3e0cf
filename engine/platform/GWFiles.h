// File-system services the engine needs from the operating system: thin functions
// over POSIX. Paths are plain strings in the system's encoding (UTF-8 here).
#pragma once
#include <cstdint>
#include <string>

namespace GlimmerwickPlatform {

bool GWFileExists(const std::string& path);       // a regular file
// Opens a regular file for reading without ever waiting on what stands in its place: a
// FIFO, a device or a folder is refused unread. The descriptor (blocking, close-on-exec),
// or -1 with `why` saying what stands there or what the system answered.
int GWOpenRegularFile(const std::string& path, std::string* why = nullptr);
bool GWFolderExists(const std::string& path);
bool GWPathExists(const std::string& path);       // anything at all, a broken link too
int64_t GWFileSize(const std::string& path);      // -1 when it cannot be read
// Copies a regular file; with failIfExists an existing target is left alone and the
// copy fails. The target is written whole or not at all.
bool GWCopyFile(const std::string& from, const std::string& to, bool failIfExists);
bool GWDeleteFile(const std::string& path);
// Renames over an existing file atomically.
bool GWRenameFile(const std::string& from, const std::string& to);
// Creates one folder; true when it exists afterwards.
bool GWCreateFolder(const std::string& path);
// Flushes a folder's entries (a file renamed into it) to the disk.
bool GWSyncFolder(const std::string& path);
// Creates a new file of a unique name "<prefix>XXXXXX" for writing (mode 0644), never
// replacing anything; the descriptor, or -1. `path` receives its name.
int GWCreateUniqueFile(const std::string& prefix, std::string& path);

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
