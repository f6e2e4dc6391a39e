#include "platform/codecs/heif_boxes.h"

#include <string_view>

namespace codecs {

namespace {

// The payload of the first box of the given type among the boxes that fill range; empty
// when there is none. Full boxes keep their version and flags at the payload's start.
Bytes FindBox(Bytes range, std::string_view type) {
  ByteReader in(range);
  while (in.Remaining() >= 8) {
    const std::size_t start = in.Position();
    std::uint64_t size = in.U32BE();
    const Bytes name = in.Take(4);
    if (size == 1) {
      size = (static_cast<std::uint64_t>(in.U32BE()) << 32) | in.U32BE();
    } else if (size == 0) {
      size = range.size() - start;  // the box runs to the end
    }
    const std::size_t header = in.Position() - start;
    if (!in.Ok() || size < header || size - header > in.Remaining()) return {};
    const Bytes payload = in.Take(static_cast<std::size_t>(size - header));
    if (std::string_view(reinterpret_cast<const char*>(name.data()), 4) == type) return payload;
  }
  return {};
}

}  // namespace

bool HeifHasTransformProperties(Bytes file) {
  const Bytes meta = FindBox(file, "meta");
  if (meta.size() < 4) return false;
  const Bytes properties = FindBox(FindBox(meta.subspan(4), "iprp"), "ipco");
  return !FindBox(properties, "irot").empty() || !FindBox(properties, "imir").empty();
}
}  // namespace codecs
