#pragma once
#include <string>
#include <string_view>

namespace rt {

// UTF-8 <-> code points. Malformed bytes decode as U+FFFD so bad input never stops a text.
std::u32string utf8ToU32(std::string_view text);
std::string u32ToUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t cp);

}  // namespace rt
