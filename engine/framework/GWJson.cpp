// JSON access over JsonCpp. This file is the one place of the program that catches
// exceptions: JsonCpp's, so that none of them reaches game code.
#include "engine/framework/GWJson.h"

#include <cstring>
#include <exception>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWMessageBox.h"

namespace GlimmerwickFramework {
namespace {
// Loads JSON text into JsonCpp values and reads them back without letting a JsonCpp exception out.
// Load takes the bytes from a file and hands them to Parse, which does the reading for text in
// memory too. Reading has two routes: the Get functions look only at direct members through
// Member, while the Find functions and Has search the whole tree through FindMember. Both routes
// end in the As functions, where IsKind decides whether a value may be converted or the caller's
// fallback is returned.
const char kCannotOpenBox[] = "cpp\\GWJson,166";
const char kCannotParseBox[] = "cpp\\GWJson,158";

// Returned by reference to the pointer, so that Service and DestroyService change the same one.
GWJson*& TheService() {
  static GWJson* service = nullptr;
  return service;
}

// The shared null lives in a static, so At can return a reference to it that outlives the call.
const Json::Value& NullValue() {
  static const Json::Value null;
  return null;
}
}  // namespace

bool GWJson::Parse(const char* begin, const char* end, Json::Value& out, std::string* error) {
  out = Json::Value();
  Json::Features features = Json::Features::all();
  features.allowComments_ = true;
  // The root may then be a bare value such as a number or a string, not only an object or an
  // array.
  features.strictRoot_ = false;
  Json::Reader reader(features);
  bool parsed = false;
  try {
    // The last argument tells the reader not to keep comments: they are accepted in the text but
    // not stored in the values.
    parsed = reader.parse(begin, end, out, false);
    if (!parsed && error) *error = reader.getFormattedErrorMessages();
  } catch (const std::exception& e) {
    // Nesting deeper than the reader's limit is thrown, not returned.
    parsed = false;
    if (error) *error = e.what();
  }
  // A parse that stops midway can leave part of the document in out; clearing it means a failure
  // gives null, not half the data.
  if (!parsed) out = Json::Value();
  return parsed;
}

bool GWJson::Load(const std::string& fileName) {
  // Emptied before the file is opened, so that a missing file does not leave the previous document
  // in root.
  root = Json::Value();
  GWFile file;
  // Without a "Json" mount the name is taken as a path.
  const bool opened = g_JsonMount >= 0 ? file.OpenFromMount(g_JsonMount, fileName)
                                       : file.OpenRead(fileName, GWFile::kWholeFile, -1);
  if (!opened) {
    GWReportDataFile(g_JsonMount, fileName, kGWDataFileMissing);
    GlimmerwickPlatform::GWMessageBox(kCannotOpenBox, "", GlimmerwickPlatform::GWMessageIcon::None);
    return false;
  }
  // The document ends at the end of the file or at a zero byte, whichever comes first.
  const char* text = reinterpret_cast<const char*>(file.image);
  const void* zero = file.size ? std::memchr(text, 0, file.size) : nullptr;
  const char* end = zero ? static_cast<const char*>(zero) : text + file.size;
  std::string error;
  const bool parsed = Parse(text, end, root, &error);
  // Closed only after the parse, because text and end point into the file's image.
  file.Close();
  if (!parsed) {
    // JsonCpp's message comes on several lines; the report is one.
    for (char& c : error)
      if (c == '\n') c = ' ';
    while (!error.empty() && error.back() == ' ') error.pop_back();
    GWReportDataFile(g_JsonMount, fileName, "does not parse: " + error);
    GlimmerwickPlatform::GWMessageBox(kCannotParseBox, "", GlimmerwickPlatform::GWMessageIcon::None);
    return false;
  }
  return true;
}

Json::Value& GWJson::Find(Json::Value& result, const Json::Value& value, const std::string& key) {
  if (&result == &value) {
    // Searching a value into itself: search a copy, or the walk would see it change.
    const Json::Value copy = value;
    return Find(result, copy, key);
  }
  try {
    // The result starts as a copy of the searched value, and this copy is the sign for "no match"
    // that callers test for. It is made at every level of the walk, so a search high up in a large
    // document copies much of it.
    result = value;
    if (value.isObject()) {
      for (auto it = value.begin(); it != value.end(); ++it) {
        const Json::Value& member = *it;
        if (it.name() == key) {
          // A direct member ends the walk at once and replaces what was found below earlier
          // members. In {"a":{"b":1},"b":5} the search for b first holds 1 from below a, then
          // returns 5. In {"a":{"b":1},"c":{"b":2}} there is no direct b, so the later match, 2,
          // stays.
          result = member;
          return result;
        }
        Json::Value below;
        Find(below, member, key);
        // Something different came back: a match below this member.
        if (below != member) result = below;
      }
    } else if (value.isArray()) {
      // Arrays are searched, but what is found in them is not returned.
      for (Json::Value::ArrayIndex i = 0; i < value.size(); ++i) {
        Json::Value discarded;
        Find(discarded, value[i], key);
      }
    }
  } catch (const std::exception&) {
    // Each level of the walk catches its own exception and reports no match, so a failure deep in
    // one branch does not stop the search of the others.
    result = value;
  }
  return result;
}

const Json::Value* GWJson::Member(const Json::Value& object, const std::string& key) {
  if (!object.isObject()) return nullptr;
  try {
    // The pointer leads into the object itself, not to a copy, so it holds only while the object
    // lives and is not changed.
    return object.find(key.data(), key.data() + key.size());
  } catch (const std::exception&) {
    return nullptr;
  }
}

namespace {
// Whether a value is of `kind` for the guard readers. Null never is: it means missing.
bool IsKind(const Json::Value& v, Json::ValueType kind) {
  // JsonCpp would convert null to 0, false or empty text, which would hide that the value is
  // missing. Only a request for nullValue accepts it, so MemberOfKind can still look for an
  // explicit null.
  if (v.isNull()) return kind == Json::nullValue;
  switch (kind) {
    case Json::intValue:
      // The range counts, not only the type: 3.7 passes and is cut to 3, while 3000000000 is too
      // large for an int and gives the fallback. For uintValue 3000000000 passes and -1 does not.
      return v.isBool() || v.isConvertibleTo(Json::intValue);
    case Json::uintValue:
      return v.isBool() || v.isConvertibleTo(Json::uintValue);
    case Json::realValue:
      return v.isNumeric() || v.isBool();
    case Json::stringValue:
      // Conversion goes one way: the number 5 can be read as text, but the text "5" is refused for
      // the number kinds above.
      return v.isString() || v.isNumeric() || v.isBool();
    case Json::booleanValue:
      // A number counts as a truth value: 0 reads as false and 5 as true.
      return v.isBool() || v.isNumeric();
    case Json::arrayValue:
      return v.isArray();
    case Json::objectValue:
      return v.isObject();
    case Json::nullValue:
      return false;
  }
  return false;
}
}  // namespace

const Json::Value* GWJson::MemberOfKind(const Json::Value& object, const std::string& key,
                                        Json::ValueType kind) {
  const Json::Value* m = Member(object, key);
  return m && IsKind(*m, kind) ? m : nullptr;
}

int GWJson::AsInt(const Json::Value& v, int fallback) {
  try {
    // The kind is checked before the conversion, so a wrong kind takes the fallback without an
    // exception being thrown; the catch covers what the check lets through.
    return IsKind(v, Json::intValue) ? v.asInt() : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

unsigned GWJson::AsUInt(const Json::Value& v, unsigned fallback) {
  try {
    return IsKind(v, Json::uintValue) ? v.asUInt() : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

double GWJson::AsDouble(const Json::Value& v, double fallback) {
  try {
    return IsKind(v, Json::realValue) ? v.asDouble() : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

std::string GWJson::AsString(const Json::Value& v, const std::string& fallback) {
  try {
    return IsKind(v, Json::stringValue) ? v.asString() : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

bool GWJson::AsBool(const Json::Value& v, bool fallback) {
  try {
    return IsKind(v, Json::booleanValue) ? v.asBool() : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

int GWJson::GetInt(const Json::Value& object, const std::string& key, int fallback) {
  const Json::Value* m = Member(object, key);
  return m ? AsInt(*m, fallback) : fallback;
}

double GWJson::GetDouble(const Json::Value& object, const std::string& key, double fallback) {
  const Json::Value* m = Member(object, key);
  return m ? AsDouble(*m, fallback) : fallback;
}

std::string GWJson::GetString(const Json::Value& object, const std::string& key,
                              const std::string& fallback) {
  const Json::Value* m = Member(object, key);
  return m ? AsString(*m, fallback) : fallback;
}

bool GWJson::GetBool(const Json::Value& object, const std::string& key, bool fallback) {
  const Json::Value* m = Member(object, key);
  return m ? AsBool(*m, fallback) : fallback;
}

namespace {
// The value Find gives for `key`, or null when it finds none (it gave `value` back).
bool FindMember(const Json::Value& value, const std::string& key, Json::Value& found) {
  GWJson::Find(found, value, key);
  try {
    // A match lies strictly inside the value and so cannot equal it; equality therefore means that
    // Find gave the value back. A plain number or string, which has no members, always ends up
    // here as not found.
    return found != value;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

// A key that holds null counts as present here, although the typed Find functions give their
// fallback for it.
bool GWJson::Has(const Json::Value& value, const std::string& key) {
  Json::Value found;
  return FindMember(value, key, found);
}

int GWJson::FindInt(const Json::Value& value, const std::string& key, int fallback) {
  Json::Value found;
  return FindMember(value, key, found) ? AsInt(found, fallback) : fallback;
}

double GWJson::FindDouble(const Json::Value& value, const std::string& key, double fallback) {
  Json::Value found;
  return FindMember(value, key, found) ? AsDouble(found, fallback) : fallback;
}

std::string GWJson::FindString(const Json::Value& value, const std::string& key,
                               const std::string& fallback) {
  Json::Value found;
  return FindMember(value, key, found) ? AsString(found, fallback) : fallback;
}

bool GWJson::FindBool(const Json::Value& value, const std::string& key, bool fallback) {
  Json::Value found;
  return FindMember(value, key, found) ? AsBool(found, fallback) : fallback;
}

unsigned GWJson::Size(const Json::Value& array) {
  return array.isArray() || array.isObject() ? array.size() : 0;
}

const Json::Value& GWJson::At(const Json::Value& array, unsigned index) {
  // Objects are refused here although Size counts their members, so a loop over Size and At gets
  // the shared null for each member of an object.
  if (!array.isArray() || index >= array.size()) return NullValue();
  try {
    return array[static_cast<Json::Value::ArrayIndex>(index)];
  } catch (const std::exception&) {
    return NullValue();
  }
}

GWJson* GWJson::Service() {
  GWJson*& s = TheService();
  if (!s) s = new GWJson();
  return s;
}

// Pointers obtained from Service earlier are dead after this; a later call to Service creates a
// new object with an empty root.
void GWJson::DestroyService() {
  GWJson*& s = TheService();
  delete s;
  s = nullptr;
}

}  // namespace GlimmerwickFramework
