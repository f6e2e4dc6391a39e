#pragma once

#include <string>

// Position (1-based, 0 when absent) of substr in text, letters A..Z compared without case.
int PosText(const std::string& substr, const std::string& text);
// The text with every character that occurs in chars removed.
std::string RemoveChars(const std::string& text, const std::string& chars);
// File name without folder and extension.
std::string FileBaseName(const std::string& path);
// The part after the last folder delimiter ("\", "/") or ":".
std::string ExtractFileName(const std::string& path);
// The part up to and including the last folder delimiter or ":".
std::string ExtractFilePath(const std::string& path);
// From the last "." of the file name part, the "." included; empty when there is none.
std::string ExtractFileExt(const std::string& path);
std::string UpperCase(const std::string& text);  // A..Z only
bool SameText(const std::string& a, const std::string& b);
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// The integer rule of the settings document: optional leading spaces and a sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing after.
// False when the text is not such an integer or does not fit 32 bits.
bool TryStrToInt(const std::string& text, int& value);
int StrToIntDef(const std::string& text, int defaultValue);
