// Reading a level file: every key is found by the recursive member search below the value
// named, and a value that is missing or of another kind than the key wants is absent
// (its step is skipped, its default kept), never an error.
#pragma once
#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vulmoth {

// The key found at or below `below`, when it is of the kind (for intValue: a whole
// number that fits 32 bits); false otherwise, with `out` untouched.
bool FindLevelValue(const Json::Value& below, const std::string& key, Json::ValueType kind, Json::Value& out);
bool FindLevelString(const Json::Value& below, const std::string& key, std::string& out);
bool FindLevelInt(const Json::Value& below, const std::string& key, int32_t& out);
bool FindLevelObject(const Json::Value& below, const std::string& key, Json::Value& out);

// "<prefix><n>" for n = first, first + 1, ... while the key is found as a string: the
// numbered lists ("Item %d", "Player %d") end at their first missing number.
std::vector<std::string> NumberedStrings(const Json::Value& below, const std::string& prefix, int first,
                                         int limit);

// A dialog object's lines: its members' string values in the order of the members' names
// (byte-wise ascending); members of other kinds are passed over.
std::vector<std::string> DialogLines(const Json::Value& dialog);

}  // namespace Vulmoth
