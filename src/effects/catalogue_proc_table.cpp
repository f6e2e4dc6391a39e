/*
 * Finds the drawing procedure of a style number in a table with one slot per style from First to
 * Last. MakeTable fills every slot with a region copy, then overwrites those of the styles that
 * have their own procedure. ProcOf builds the table on its first call and answers null outside the
 * range.
 */
#include <array>
#include <utility>

#include "effects/catalogue_procs.h"

namespace catalogue {
namespace {

constexpr int First = 128, Last = 172;

template <int Style>
void RegionProc(raster::Bitmap24& screen, const raster::Bitmap24& picture, int w, int h, int x,
                int y, int progress) {
  RegionCopy(Style, screen, picture, w, h, x, y, progress);
}

template <std::size_t... I>
constexpr std::array<Proc, sizeof...(I)> RegionProcs(std::index_sequence<I...>) {
  return {&RegionProc<First + static_cast<int>(I)>...};
}

std::array<Proc, Last - First + 1> MakeTable() {
  std::array<Proc, Last - First + 1> table = RegionProcs(std::make_index_sequence<Last - First + 1>());
  const std::pair<int, Proc> own[] = {
      {129, PushRight},    {130, PushLeft},    {131, SqueezeRight},
      {132, SqueezeLeft},  {133, PushDown},    {134, PushUp},
      {135, SqueezeDown},  {136, SqueezeUp},   {168, Pixelate},
      {169, Dissolve},     {170, RandomBarsHorizontal},
      {171, RandomBarsVertical},               {172, ChannelMix},
  };
  for (const auto& [style, proc] : own) table[style - First] = proc;
  return table;
}

}  // namespace

Proc ProcOf(int style) {
  static const std::array<Proc, Last - First + 1> table = MakeTable();
  return style >= First && style <= Last ? table[style - First] : nullptr;
}

}  // namespace catalogue
