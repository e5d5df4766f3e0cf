// JSON access: a document loaded from the "Json" mount, the recursive member search the
// game uses to find keys anywhere below a value, and the guard readers through which
// every value is read.
//
// JsonCpp throws on a conversion of the wrong kind (asInt on an object, say) and on a
// document nested deeper than its limit; the program catches nothing. So nothing here
// lets an exception out: parsing is caught inside Load, and game code reads values only
// through the guard readers below, which give the caller's fallback for a missing value
// or a value of the wrong kind.
#pragma once
#include <json/json.h>

#include <string>

namespace GlimmerwickFramework {

class GWJson {
 public:
  // Parses a file of the "Json" mount (its package, then its folder; a bare path when
  // there is no such mount) into root. On failure the engine's box is shown, root is
  // left empty (null) and false is returned.
  bool Load(const std::string& fileName);
  // Parses a document held in memory (the same reader and rules as Load, no box).
  static bool Parse(const char* begin, const char* end, Json::Value& out, std::string* error = nullptr);

  // The member named `key` at or below `value`: a direct member first; otherwise the
  // last match found below in the members' (sorted) order; matches inside arrays are
  // never returned. With no match the result is a copy of `value` itself.
  static Json::Value& Find(Json::Value& result, const Json::Value& value, const std::string& key);

  // --- Guard readers: none of them throws, whatever the value is. ---
  // The direct member `key` of an object, or null when `object` is not an object or has
  // no such member.
  static const Json::Value* Member(const Json::Value& object, const std::string& key);
  // The same, and only when the member is of `kind` (for intValue: any number that
  // asInt takes without loss of range).
  static const Json::Value* MemberOfKind(const Json::Value& object, const std::string& key,
                                         Json::ValueType kind);
  // A value as a number, string or truth value, or `fallback` when it is null (missing)
  // or of a kind that does not convert (objects, arrays, text for numbers, numbers out
  // of range). Numbers convert as JsonCpp converts them (a real to an int truncates).
  static int AsInt(const Json::Value& v, int fallback);
  static unsigned AsUInt(const Json::Value& v, unsigned fallback);
  static double AsDouble(const Json::Value& v, double fallback);
  static std::string AsString(const Json::Value& v, const std::string& fallback);
  static bool AsBool(const Json::Value& v, bool fallback);
  // Direct members read through the above.
  static int GetInt(const Json::Value& object, const std::string& key, int fallback);
  static double GetDouble(const Json::Value& object, const std::string& key, double fallback);
  static std::string GetString(const Json::Value& object, const std::string& key,
                               const std::string& fallback);
  static bool GetBool(const Json::Value& object, const std::string& key, bool fallback);
  // Members found by Find anywhere below `value`; the fallback when Find finds none.
  static bool Has(const Json::Value& value, const std::string& key);
  static int FindInt(const Json::Value& value, const std::string& key, int fallback);
  static double FindDouble(const Json::Value& value, const std::string& key, double fallback);
  static std::string FindString(const Json::Value& value, const std::string& key,
                                const std::string& fallback);
  static bool FindBool(const Json::Value& value, const std::string& key, bool fallback);
  // The element count of an array or the member count of an object (0 for anything
  // else), and an array's element (a shared null value when `array` is not an array or
  // the index is past its end).
  static unsigned Size(const Json::Value& array);
  static const Json::Value& At(const Json::Value& array, unsigned index);

  // The stateless service object through which game code calls Find; created on first
  // use, deleted by the application's teardown.
  static GWJson* Service();
  static void DestroyService();

  Json::Value root;
};

}  // namespace GlimmerwickFramework
