#pragma once

#include <string>

// Crafted JPEG files: small, valid enough for libjpeg, and costly to decode.
namespace crafted {

// A flat grey progressive JPEG of the size, written by libjpeg with its standard scan script.
std::string ProgressiveJpeg(int width, int height);

// The file with its last scan repeated: each repeat is one more pass over the whole picture, for
// a few bytes each.
std::string WithRepeatedLastScan(const std::string& jpeg, int repeats);

// A picture within every bound of the decoders that still takes seconds of work: 4000 x 4000
// pixels in nearly as many passes as the bound allows.
std::string SlowJpeg();

}  // namespace crafted
