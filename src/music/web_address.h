#pragma once

#include <string>

// True for an address the web players may be given: http or https, in any letter case. Any
// other scheme (file, udp, fd, v4l2, cdda, rtsp, ...) could reach a device, a pipe or a
// listening socket through the platform's player, so a saver's music list never hands it on.
bool IsPlayableWebAddress(const std::string& url);
