#pragma once

#include <string>

// Writes a photo-like JPEG: smooth gradients with fine grain, so the decoder's entropy stage
// works about as hard as on a camera's picture. The tint shifts the colours, so pictures of one
// sequence differ.
void WriteSyntheticPhoto(const std::string& path, int width, int height, int tint = 0);
