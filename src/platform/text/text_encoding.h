#pragma once

#include <string>
#include <string_view>

namespace text {

bool IsValidUtf8(std::string_view bytes);

// The characters of a caption: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252
// (the Western code page the builder writes).
std::u32string DecodeText(std::string_view bytes);
// The same characters as UTF-8.
std::string ToUtf8(std::string_view bytes);

}  // namespace text
