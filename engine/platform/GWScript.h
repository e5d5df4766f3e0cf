// GW_SCRIPT: input played into the window procedure as if it came from the window.
// One command a line, "<frame> <command> [arguments]"; '#' starts a comment line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GWWindowEvent.h"

namespace GlimmerwickPlatform {

struct GWScriptCommand {
  enum class Kind { Event, Shot };
  uint32_t frame = 0;
  Kind kind = Kind::Event;
  GWWindowEvent event;   // for Event (quit is an event of kind Quit)
  std::string file;      // for Shot
  int line = 0;
};

// Parses a whole script. On a bad line returns false and says which line and why.
bool GWParseScript(const std::string& text, std::vector<GWScriptCommand>& out, std::string& error);

// Hands out a parsed script frame by frame. Commands come out in frame order; commands
// of one frame in the order they were written.
class GWScriptPlayer {
 public:
  GWScriptPlayer() = default;
  explicit GWScriptPlayer(std::vector<GWScriptCommand> commands);

  // The next event due at or before `frame`, if any.
  bool NextEvent(uint32_t frame, GWWindowEvent& out);
  // Files of the shots to take of `frame` once it has been drawn.
  std::vector<std::string> ShotsFor(uint32_t frame) const;
  bool Empty() const { return commands_.empty(); }

 private:
  std::vector<GWScriptCommand> commands_;
  size_t nextEvent_ = 0;
};

}  // namespace GlimmerwickPlatform
