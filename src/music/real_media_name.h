#pragma once

#include <string>

// True for an address the RealAudio player takes: a RealMedia file extension in its last path
// element, or the rtsp: scheme.
bool IsRealMediaName(const std::string& url);
