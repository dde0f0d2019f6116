#pragma once
// Splitting text and reading numbers out of it, with the range checks that
// the C scanners (sscanf's %d and %f) leave out; text from outside made safe
// for a log line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The fields between occurrences of `delimiter`, in order, empty ones
// included; the empty text is one empty field.
std::vector<std::string> split(std::string_view text, char delimiter);

// The texts in order with `separator` between them.
std::string join(const std::vector<std::string>& texts, std::string_view separator);

// A decimal integer at the start of `text`, after any white space, with an
// optional sign: what %d reads, but false when it does not fit in 32 bits.
// Bytes after the digits are not looked at.
bool scanInt(std::string_view text, int32_t& value);

// A number at the start of `text`, after any white space, read as strtod
// reads it (signs, fractions, exponents, hexadecimal, inf and nan). False when
// no number starts there. Bytes after the number are not looked at.
bool scanNumber(std::string_view text, double& value);

// The readers of formatted values ("%d-%d", "%f,%f@%llu"): each reads what its
// scan counterpart reads from the front of `text` and removes it; on failure
// `text` is left as it was.
bool takeInt(std::string_view& text, int32_t& value);
bool takeNumber(std::string_view& text, double& value);
// As takeNumber, rounded to float as strtof rounds (out of range gives an
// infinity).
bool takeFloat(std::string_view& text, float& value);
// An unsigned decimal integer after any white space, with an optional '+';
// false for a '-' or a value above 2^64 - 1.
bool takeUint64(std::string_view& text, uint64_t& value);
// Removes `c` from the front of `text`; false when `text` does not start with it.
bool takeChar(std::string_view& text, char c);

// Text as other programs write it. Windows's Notepad, among others, begins a
// UTF-8 file with a byte order mark (EF BB BF), which a reader may pass over:
// `text` without it.
std::string_view withoutByteOrderMark(std::string_view text);
// Why `text` is not UTF-8 where it is UTF-16 or UTF-32, as its byte order
// mark or NUL bytes among its first two tell (in UTF-8 text of any of the
// program's formats those are letters or white space); null otherwise.
const char* otherUnicodeEncoding(std::string_view text);

// `text` (a file name, say) as one piece of a log line: control characters
// (a line break, the escape that starts a terminal's sequences, C1 controls)
// and bytes that are not UTF-8 become \xNN, so that no name can end the line
// or forge another; every other letter stays as it is, a Windows path's
// backslashes too.
std::string escapeForLog(std::string_view text);

}  // namespace engine
