#pragma once

namespace raster {

// The vector instructions this processor has beyond the build's baseline, asked once. All are
// false where the build is not for x86, whose vector paths are then not built either.
struct CpuFeatures {
  bool Sse2 = false;
  bool Ssse3 = false;
  bool Avx2 = false;
};
const CpuFeatures& Cpu();

}  // namespace raster
