// The one report of a data file that did not load: a line on standard error naming the
// file by its mount and name, once for each file, however often the game asks for it. The
// readers' own failure rules stay as they are (an empty table, a font that draws nothing,
// a texture without a picture); the report is only so that the failure is not silent.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickFramework {

// Writes "cannot load <mount>/<name>: <why>" to standard error unless that file was
// reported before. `mountIndex` -1 means the name is a path of its own.
void GWReportDataFile(int mountIndex, const std::string& name, const std::string& why);
void GWReportDataFile(const std::string& mountName, const std::string& name, const std::string& why);

// Whether reports go to standard error (they always go to the log): a tool that names
// the failures itself keeps them off.
void GWShowDataReports(bool shown);

// The lines reported so far, oldest first; a test forgets them (and so lets them be
// reported again) with the clear.
const std::vector<std::string>& GWDataReportLog();
void GWClearDataReportLog();

}  // namespace GlimmerwickFramework
