// Frame headers as the Windows decoder finds them, checked against known headers and against
// the frames of an MP3 that lame made.
#include "mpegdll/mpeg_frame.h"

#include <gtest/gtest.h>

#include "mpegdll/decoder_library.h"
#include "support/temp_env.h"

namespace {

using mpegdll::FrameHeader;
using mpegdll::ParseFrameHeader;

TEST(MpegFrameTest, HeadersGiveTheirFormatAndFrameLength) {
  struct Case {
    std::uint8_t bytes[4];
    int version, layer, kbps, rate, channels;
    std::size_t frameBytes;
    int samples;
  };
  // Version is ten times the MPEG version, so 25 is MPEG 2.5. Lengths round down: layer 3 at 128
  // kbps and 44100 Hz gives 144 * 128000 / 44100 = 417.96, so 417, and padding adds one byte.
  // Layer 1 counts 4-byte slots: 12 * 288000 / 44100 = 78.37, so 78 * 4 = 312.
  const Case cases[] = {
      {{0xFF, 0xFB, 0x90, 0x64}, 10, 3, 128, 44100, 2, 417, 1152},
      {{0xFF, 0xFB, 0x92, 0x64}, 10, 3, 128, 44100, 2, 418, 1152},  // padded
      {{0xFF, 0xFB, 0x94, 0xC4}, 10, 3, 128, 48000, 1, 384, 1152},
      {{0xFF, 0xF3, 0x80, 0xC4}, 20, 3, 64, 22050, 1, 208, 576},
      {{0xFF, 0xE3, 0x10, 0xC4}, 25, 3, 8, 11025, 1, 52, 576},
      {{0xFF, 0xFD, 0x90, 0x00}, 10, 2, 160, 44100, 2, 522, 1152},
      {{0xFF, 0xFF, 0x90, 0x00}, 10, 1, 288, 44100, 2, 312, 384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    FrameHeader header;
    // A refused header ends the test, as the fields compared below mean nothing without a
    // successful parse.
    ASSERT_TRUE(ParseFrameHeader(c.bytes, header));
    EXPECT_EQ(header.Version, c.version);
    EXPECT_EQ(header.Layer, c.layer);
    EXPECT_EQ(header.BitrateKbps, c.kbps);
    EXPECT_EQ(header.SampleRate, c.rate);
    EXPECT_EQ(header.Channels, c.channels);
    EXPECT_EQ(header.FrameBytes, c.frameBytes);
    EXPECT_EQ(header.SamplesPerFrame, c.samples);
  }
  // Each row spoils a single field of the valid header FF FB 90 64.
  const std::uint8_t invalid[][4] = {
      {0xFF, 0x7B, 0x90, 0x64},  // no sync
      {0xFF, 0xEB, 0x90, 0x64},  // reserved version
      {0xFF, 0xF9, 0x90, 0x64},  // reserved layer
      {0xFF, 0xFB, 0x00, 0x64},  // free format
      {0xFF, 0xFB, 0xF0, 0x64},  // bad bitrate
      {0xFF, 0xFB, 0x9C, 0x64},  // reserved sample rate
  };
  for (const auto& bytes : invalid) {
    FrameHeader header;
    EXPECT_FALSE(ParseFrameHeader(bytes, header)) << testing::PrintToString(bytes);
  }
}

TEST(MpegFrameTest, TheFramesOfALameMp3FollowOneAnotherToItsEnd) {
  TempEnv env;
  std::string mp3 = ReadAll(MakeMp3(env.Root(), "tone.mp3", 2, 2));
  ASSERT_FALSE(mp3.empty());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(mp3.data());
  std::size_t at = 0;
  int frames = 0;
  // Each frame's length leads to the next header, so a wrong FrameBytes lands on bytes that do not
  // parse or past the end. Starting at byte 0 relies on the file having no leading ID3v2 tag.
  while (at + mpegdll::FrameHeaderBytes <= mp3.size()) {
    FrameHeader header;
    ASSERT_TRUE(ParseFrameHeader(bytes + at, header)) << "at byte " << at;
    EXPECT_EQ(header.SampleRate, 44100);
    at += header.FrameBytes;
    ++frames;
  }
  // Fails both when the last frame overruns the file and when a tail too short for a header is
  // left.
  EXPECT_EQ(at, mp3.size());
  // Two seconds, plus lame's own information frame and its padding at both ends.
  EXPECT_NEAR(frames * 1152, 2 * 44100, 3 * 1152);
}

TEST(MpegFrameTest, Id3v2TagsAreMeasuredFromTheirHeader) {
  // Size bytes carry 7 bits each: 0, 0, 2, 1 means 2 * 128 + 1 = 257, not counting the ten-byte
  // header.
  const std::uint8_t plain[10] = {'I', 'D', '3', 3, 0, 0x00, 0, 0, 2, 1};
  // Flag 0x10 announces a ten-byte footer, which the size field leaves out.
  const std::uint8_t footer[10] = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 2, 1};
  // A size byte may not have its top bit set, as 0x82 does, so the tag measures 0.
  const std::uint8_t badSize[10] = {'I', 'D', '3', 3, 0, 0x00, 0, 0, 0x82, 1};
  const std::uint8_t frame[10] = {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(mpegdll::Id3v2TagBytes(plain), 10u + 257u);
  EXPECT_EQ(mpegdll::Id3v2TagBytes(footer), 20u + 257u);
  EXPECT_EQ(mpegdll::Id3v2TagBytes(badSize), 0u);
  EXPECT_EQ(mpegdll::Id3v2TagBytes(frame), 0u);
}

}  // namespace
