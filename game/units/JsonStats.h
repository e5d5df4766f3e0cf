// The base of every game object whose numbers come from a JSON data file (items and the
// statistics part of units), and the one reader that walks a JSON object into it.
//
// Values are read only through the guard readers of the JSON layer: a value of a kind
// that has no integer (or string) form is treated as absent, so a malformed data file
// leaves the field as it was instead of stopping the program.
#pragma once
#include <cstdint>

#include "engine/framework/GWJson.h"

namespace Vulmoth {

class JsonStats {
 public:
  virtual ~JsonStats() = default;

  // Stores one JSON value found under `key` (possibly null) into the right field; true
  // when the key was recognised and stored. This base stores nothing.
  virtual bool ParseKey(const Json::Value& value, const char* key);

  // Hands every member of `object` to the target's ParseKey, in the JSON library's
  // order of names (ascending bytes). A member holding an object is read into the same
  // target as if its members stood at this level, depth first; arrays are passed whole.
  // Results are ignored: unknown keys are skipped. Anything but an object reads nothing.
  static void ReadJson(JsonStats& target, const Json::Value& object);

  // --- The rules every reader of statistics follows. ---
  // ASCII comparison of two whole keys without regard to letter case.
  static bool KeyIs(const char* key, const char* accepted);
  // The value's integer form as the data files mean it: null is 0, a truth value 0 or 1,
  // a real number truncated toward zero. False, and `out` untouched, for a value with no
  // such form (text, arrays, objects, numbers outside the signed 32-bit range).
  static bool IntegerOf(const Json::Value& value, int32_t& out);
  // The text id of the text-database key the value names (-1 when no loaded table holds
  // it). False, and `out` untouched, for an array or an object.
  static bool TextIdOf(const Json::Value& value, int32_t& out);
};

}  // namespace Vulmoth
