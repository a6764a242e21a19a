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

} // namespace kk
