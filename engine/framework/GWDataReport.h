// The one report of a data file that did not load: a line on standard error naming the
// file by its mount and name, once for each file, however often the game asks for it. The
// readers' own failure rules stay as they are (an empty table, a font that draws nothing,
// a texture without a picture); the report is only so that the failure is not silent.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickFramework {

// The reason a reader gives for a file it could not open at all.
extern const char* const kGWDataFileMissing;

struct GWDataFailure {
  int mountIndex = -1;  // -1: the name is a path of its own
  std::string name;     // the file's name in its mount
  std::string file;     // "<mount>/<name>", or the path
  std::string why;
};

// Writes "cannot load <mount>/<name>: <why>" to standard error unless that file was
// reported before.
void GWReportDataFile(int mountIndex, const std::string& name, const std::string& why);

// Whether reports go to standard error (they always go to the log): a tool that names
// the failures itself keeps them off.
void GWShowDataReports(bool shown);

// The failures reported so far, oldest first; a test forgets them (and so lets them be
// reported again) with the clear.
const std::vector<GWDataFailure>& GWDataReportLog();
void GWClearDataReportLog();

}  // namespace GlimmerwickFramework
