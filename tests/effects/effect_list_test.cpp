/*
 * Checks the effect list as its users see it: 172 entries, sample names compared letter for
 * letter, and a procedure present exactly from style 128 on.
 */
#include "effects/effect_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EffectList, NamesAreTheStoredTextsAndOnlyCatalogueStylesHaveProcedures) {
  ASSERT_EQ(EffectList.size(), 172u);
  const struct {
    int style;
    const char* name;
  } samples[] = {
      {1, "Expand from right"},
      {33, "Expand from bottom"},  // the same name as 18: both are stored so
      {76, "Unven shred from bottom"},
      {117, "Starburst anticlockwise from center"},
      {118, "Triangular shred"},
      {135, "Push and sqeeze down"},
      {146, "Rectangles apear from left and disapear to right"},
      {172, "Channel Mix"},
  };
  // Styles count from 1 and the list from 0, so style 172 is entry 171.
  for (const auto& s : samples) EXPECT_EQ(std::string(EffectList[s.style - 1].Name), s.name);
  for (int style = 1; style <= 172; ++style) {
    SCOPED_TRACE(style);
    EXPECT_EQ(EffectList[style - 1].Proc != nullptr, style >= 128);
  }
}

}  // namespace
