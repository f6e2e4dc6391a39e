/*
 * Builds a style set from a comma list, skipping pieces that are not numbers from 0 to 175:
 * "5,x,200,7," sets bits 5 and 7.
 */
#include "settings/style_list.h"

#include "util/strings.h"

namespace {

// Must stay below the size of StyleSet, since set throws beyond it.
constexpr int HighestStyle = 175;

}  // namespace

StyleSet ParseStyleList(const std::string& text) {
  StyleSet styles;
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos;
       comma = text.find(',', start)) {
    int style = 0;
    if (TryStrToInt(text.substr(start, comma - start), style) && style >= 0 &&
        style <= HighestStyle) {
      styles.set(static_cast<std::size_t>(style));
    }
    start = comma + 1;
  }
  return styles;
}
