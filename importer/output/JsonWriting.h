#pragma once
// Pieces of the JSON files the importer writes (text.json, the game tables):
// string literals copied byte for byte, and numbers as text.

#include <initializer_list>
#include <string>
#include <string_view>

namespace swfimport {

// A byte string as a JSON string literal: a double quote and a backslash get
// a backslash, bytes below 0x20 become \u00XX, every other byte (0x7F and
// the bytes of UTF-8 sequences included) is copied.
std::string jsonQuote(std::string_view bytes);
// "%g": six significant digits, no trailing zeros.
std::string formatNumber(double value);
// A JSON array of numbers through formatNumber, without spaces.
std::string jsonNumbers(std::initializer_list<double> values);

}  // namespace swfimport
