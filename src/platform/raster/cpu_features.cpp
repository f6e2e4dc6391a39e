/*
 * Queries the processor on the first call to Cpu; later calls, from any thread, share that one
 * stored result.
 */
#include "platform/raster/cpu_features.h"

namespace raster {

const CpuFeatures& Cpu() {
  static const CpuFeatures features = [] {
    CpuFeatures found;
#if defined(__x86_64__) || defined(__i386__)
    found.Sse2 = __builtin_cpu_supports("sse2");
    found.Ssse3 = __builtin_cpu_supports("ssse3");
    found.Avx2 = __builtin_cpu_supports("avx2");
#endif
    return found;
  }();
  return features;
}

}  // namespace raster
