#pragma once
#include <string>
#include <string_view>

namespace kk {

// Windows-1252 bytes to UTF-8. Bytes the code page leaves undefined map to the
// C1 control of the same number, so nothing read is ever dropped.
std::string cp1252ZuUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; a character the code page lacks becomes '?'.
// Invalid UTF-8 sequences count as one such character per byte.
std::string utf8ZuCp1252(std::string_view utf8);

// The characters of UTF-8 text that Windows-1252 lacks, each once, in the
// order they first appear; an invalid sequence counts as U+FFFD.
std::u32string fehlendeZeichen(std::string_view utf8);

// The same characters listed for a message, as UTF-8: each in quotes with its
// code point, since some are invisible: "😀" (U+1F600), "中" (U+4E2D).
// Empty when the code page has every character.
std::string fehlendeZeichenText(std::string_view utf8);

} // namespace kk
