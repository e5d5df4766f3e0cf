// Texts of the text tables that the rules fill in (a unit's name in its panic message, a
// count-down): the table's string is data, so it is never handed to printf. Each "%s" or
// "%d" takes the next argument in order, "%%" is a percent sign, and anything else (a
// specifier without an argument left, another conversion) stands as written.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Vulmoth {

struct DataTextArg {
  DataTextArg(const char* t) : text(t ? t : "") {}  // NOLINT: arguments convert in place
  DataTextArg(const std::string& t) : text(t) {}    // NOLINT
  DataTextArg(int32_t n) : text(std::to_string(n)) {}  // NOLINT
  std::string text;
};

// The filled-in text, at most `limit` bytes.
std::string FormatDataText(const std::string& format, std::initializer_list<DataTextArg> args, size_t limit = 255);
// The text of a text-table id, filled in (a missing id gives the database's text for it).
std::string FormatTextId(uint32_t id, std::initializer_list<DataTextArg> args);

}  // namespace Vulmoth
