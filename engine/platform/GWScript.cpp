// The GW_SCRIPT parser and player.
#include "engine/platform/GWScript.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace GlimmerwickPlatform {
namespace {
// Turns script text into commands sorted by frame, then hands them out as frames pass.
// GWParseScript splits each line into words for ParseCommand, whose empty return means success;
// other text becomes the error, with the line number in front. The player moves one cursor forward
// through the sorted list, so a caller repeats NextEvent for a frame until it returns false. Shots
// are looked up apart from that cursor.
bool ParseInt(const std::string& s, long lo, long hi, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // errno catches numbers too large for long, and the end check rejects trailing text, so "12a"
  // fails instead of reading as 12. out is untouched on failure.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseKey(const std::string& s, GWKey& key) {
  static const struct { const char* name; GWKey key; } kKeys[] = {
      {"escape", GWKey::Escape}, {"left", GWKey::Left}, {"right", GWKey::Right},
      {"up", GWKey::Up},         {"down", GWKey::Down}, {"space", GWKey::Space},
      {"f1", GWKey::F1},         {"f2", GWKey::F2},
  };
  for (const auto& k : kKeys) {
    if (s == k.name) {
      key = k.key;
      return true;
    }
  }
  return false;
}

bool ParseButton(const std::string& s, GWMouseButton& b) {
  if (s == "left") b = GWMouseButton::Left;
  else if (s == "middle") b = GWMouseButton::Middle;
  else if (s == "right") b = GWMouseButton::Right;
  else return false;
  return true;
}

// Parses one non-comment line's words into a command; returns a reason on failure.
std::string ParseCommand(const std::vector<std::string>& w, GWScriptCommand& cmd) {
  long frame = 0;
  // The frame is checked before the word count, so a line holding one bad word is reported as a
  // bad frame.
  if (!ParseInt(w[0], 0, UINT32_MAX, frame)) return "the frame must be a whole number";
  cmd.frame = static_cast<uint32_t>(frame);
  if (w.size() < 2) return "a command must follow the frame";
  const std::string& op = w[1];
  const size_t args = w.size() - 2;
  GWWindowEvent& e = cmd.event;
  long x = 0, y = 0;
  if (op == "key") {
    if (args != 2) return "key takes a key and down or up";
    if (!ParseKey(w[2], e.key)) return "unknown key '" + w[2] + "'";
    if (w[3] == "down") e.kind = GWWindowEventKind::KeyDown;
    else if (w[3] == "up") e.kind = GWWindowEventKind::KeyUp;
    else return "key state must be down or up";
    return "";
  }
  if (op == "move" || op == "down" || op == "up") {
    const bool isMove = op == "move";
    if (isMove ? args != 2 : (args != 2 && args != 3))
      return op + (isMove ? " takes x and y" : " takes x, y and an optional button");
    if (!ParseInt(w[2], 0, 65535, x) || !ParseInt(w[3], 0, 65535, y))
      return "coordinates must be whole numbers from 0 to 65535";
    e.x = static_cast<int>(x);
    e.y = static_cast<int>(y);
    if (isMove) {
      e.kind = GWWindowEventKind::MouseMove;
      return "";
    }
    e.kind = op == "down" ? GWWindowEventKind::ButtonDown : GWWindowEventKind::ButtonUp;
    // Left stands unless a third argument names a button, so "10 down 50 60" is a left press at
    // 50, 60.
    e.button = GWMouseButton::Left;
    if (args == 3 && !ParseButton(w[4], e.button)) return "button must be left, middle or right";
    return "";
  }
  if (op == "wheel") {
    long delta = 0;
    if (args != 1 || !ParseInt(w[2], -32768, 32767, delta)) return "wheel takes a signed delta";
    e.kind = GWWindowEventKind::Wheel;
    e.wheelDelta = static_cast<int>(delta);
    return "";
  }
  if (op == "shot") {
    if (args != 1) return "shot takes one file name";
    cmd.kind = GWScriptCommand::Kind::Shot;
    cmd.file = w[2];
    return "";
  }
  if (op == "quit") {
    if (args != 0) return "quit takes no arguments";
    e.kind = GWWindowEventKind::Quit;
    return "";
  }
  return "unknown command '" + op + "'";
}
}  // namespace

bool GWParseScript(const std::string& text, std::vector<GWScriptCommand>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A script with Windows line ends leaves a carriage return on every line; it is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Only the first word can start a comment. In "5 shot #a.png" the hash is part of the file
    // name.
    if (w.empty() || w[0][0] == '#') continue;
    GWScriptCommand cmd;
    cmd.line = number;
    std::string why = ParseCommand(w, cmd);
    if (!why.empty()) {
      error = "line " + std::to_string(number) + ": " + why;
      // One bad line empties the result, so a caller never gets half a script.
      out.clear();
      return false;
    }
    out.push_back(cmd);
  }
  // The sort must be stable: a down and an up written for the same frame have to stay in that
  // order.
  std::stable_sort(out.begin(), out.end(),
                   [](const GWScriptCommand& a, const GWScriptCommand& b) { return a.frame < b.frame; });
  return true;
}

GWScriptPlayer::GWScriptPlayer(std::vector<GWScriptCommand> commands) : commands_(std::move(commands)) {}

bool GWScriptPlayer::NextEvent(uint32_t frame, GWWindowEvent& out) {
  // Events of skipped frames are not lost: one written for frame 10 still comes out when the first
  // call asks for frame 12. Shots met on the way are stepped over.
  while (nextEvent_ < commands_.size() && commands_[nextEvent_].frame <= frame) {
    const GWScriptCommand& c = commands_[nextEvent_++];
    if (c.kind == GWScriptCommand::Kind::Event) {
      out = c.event;
      return true;
    }
  }
  return false;
}

std::vector<std::string> GWScriptPlayer::ShotsFor(uint32_t frame) const {
  std::vector<std::string> files;
  // This scans the whole list, because NextEvent may already have moved past this frame's shots.
  // The frame must match exactly, and asking twice gives the same files.
  for (const auto& c : commands_)
    if (c.kind == GWScriptCommand::Kind::Shot && c.frame == frame) files.push_back(c.file);
  return files;
}

}  // namespace GlimmerwickPlatform
