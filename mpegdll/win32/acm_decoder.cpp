// MPEG audio decoding through the system's audio codec manager: the frames are found here and
// handed to a codec that turns them into 16-bit PCM. Layer III goes to the MPEG Layer-3 codec
// every Windows has; layers I and II go to an MPEG-1 audio codec, which wine has and Windows
// only where one was installed. Without one such a stream fails to open.
#include <windows.h>
// After windows.h, whose types they need.
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "mpegdll/decoder.h"
#include "mpegdll/mpeg_frame.h"

namespace mpegdll {
namespace {

constexpr std::size_t ReadBytes = 16 * 1024;
constexpr std::size_t FramesPerConvert = 8;
// How far into a stream the first frame is looked for.
constexpr std::size_t SyncWindow = 256 * 1024;
// What the MPEG Layer-3 codec expects for its priming samples.
constexpr WORD CodecDelay = 1393;

class AcmDecoder : public Decoder {
 public:
  ~AcmDecoder() override { CloseCodec(); }

  std::int32_t Open(Input& input) override {
    CloseCodec();
    input_ = &input;
    raw_.clear();
    rawPos_ = 0;
    consumed_ = 0;
    inputEnded_ = false;
    frameOffsets_.clear();
    if (!SkipId3v2() || !FindFirstFrame()) return InputStreamError;
    bitrate_ = first_.BitrateKbps;
    if (input.Seekable() && !ScanFrames()) return InputStreamError;
    return OpenCodec() ? NoError : InternalDecoderError;
  }

  long Rate() const override { return first_.SampleRate; }
  int Channels() const override { return first_.Channels; }
  int Bitrate() override { return bitrate_; }
  int Layer() override { return first_.Layer; }

  std::int64_t Length() override {
    if (frameOffsets_.empty()) return -1;
    return static_cast<std::int64_t>(frameOffsets_.size()) * first_.SamplesPerFrame;
  }

  long Read(unsigned char* buffer, std::size_t size) override {
    while (pcmPos_ >= pcm_.size()) {
      if (codecEnded_) return 0;
      if (!ConvertMore()) return -1;
    }
    std::size_t count = std::min(size, pcm_.size() - pcmPos_);
    std::memcpy(buffer, pcm_.data() + pcmPos_, count);
    pcmPos_ += count;
    return static_cast<long>(count);
  }

  bool SeekSample(std::int64_t sample) override {
    if (!input_->Seekable() || frameOffsets_.empty() || sample < 0) return false;
    auto frame = static_cast<std::size_t>(sample / first_.SamplesPerFrame);
    if (frame >= frameOffsets_.size()) frame = frameOffsets_.size() - 1;
    if (input_->Seek(static_cast<long>(frameOffsets_[frame]), SEEK_SET) < 0) return false;
    raw_.clear();
    rawPos_ = 0;
    consumed_ = frameOffsets_[frame];
    inputEnded_ = false;
    CloseCodec();
    if (!OpenCodec()) return false;
    std::int64_t within = sample - static_cast<std::int64_t>(frame) * first_.SamplesPerFrame;
    skipBytes_ = static_cast<std::size_t>(within) * first_.Channels * 2;
    return true;
  }

 private:
  // Makes at least count unread bytes available unless the input ends first.
  bool Fill(std::size_t count) {
    while (raw_.size() - rawPos_ < count && !inputEnded_) {
      if (rawPos_ > 0) {
        raw_.erase(raw_.begin(), raw_.begin() + static_cast<long>(rawPos_));
        consumed_ += static_cast<std::int64_t>(rawPos_);
        rawPos_ = 0;
      }
      std::size_t had = raw_.size();
      raw_.resize(had + ReadBytes);
      long got = input_->Read(raw_.data() + had, ReadBytes);
      raw_.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
      if (got < 0) return false;
      if (got == 0) inputEnded_ = true;
    }
    return true;
  }

  std::int64_t Offset() const { return consumed_ + static_cast<std::int64_t>(rawPos_); }

  bool SkipId3v2() {
    if (!Fill(10)) return false;
    if (raw_.size() - rawPos_ < 10) return true;
    std::size_t tag = Id3v2TagBytes(raw_.data() + rawPos_);
    while (tag > 0) {
      if (!Fill(1) || raw_.size() == rawPos_) return false;
      std::size_t step = std::min(tag, raw_.size() - rawPos_);
      rawPos_ += step;
      tag -= step;
    }
    return true;
  }

  // A frame header here whose frame is followed by another of the same stream, or by the end.
  bool FrameAtCursor(FrameHeader& header) {
    if (!Fill(FrameHeaderBytes) || raw_.size() - rawPos_ < FrameHeaderBytes) return false;
    if (!ParseFrameHeader(raw_.data() + rawPos_, header)) return false;
    if (!Fill(header.FrameBytes + FrameHeaderBytes)) return false;
    std::size_t available = raw_.size() - rawPos_;
    if (available < header.FrameBytes) return false;
    if (available < header.FrameBytes + FrameHeaderBytes) return inputEnded_;
    FrameHeader next;
    return ParseFrameHeader(raw_.data() + rawPos_ + header.FrameBytes, next) &&
           next.Layer == header.Layer && next.SampleRate == header.SampleRate;
  }

  bool FindFirstFrame() {
    std::int64_t start = Offset();
    while (Offset() - start < static_cast<std::int64_t>(SyncWindow)) {
      if (FrameAtCursor(first_)) {
        dataStart_ = Offset();
        return true;
      }
      if (!Fill(FrameHeaderBytes + 1) || raw_.size() - rawPos_ <= FrameHeaderBytes) return false;
      ++rawPos_;
    }
    return false;
  }

  // The next frame of the stream appended to out; false at the end of the stream. Bytes that
  // are no frame of the stream (a tag, damage) are skipped.
  bool NextFrame(std::vector<std::uint8_t>& out, std::int64_t* offset = nullptr) {
    FrameHeader header;
    while (true) {
      if (!Fill(FrameHeaderBytes) || raw_.size() - rawPos_ < FrameHeaderBytes) return false;
      if (ParseFrameHeader(raw_.data() + rawPos_, header) && header.Layer == first_.Layer &&
          header.SampleRate == first_.SampleRate && header.Channels == first_.Channels) {
        if (!Fill(header.FrameBytes)) return false;
        if (raw_.size() - rawPos_ < header.FrameBytes) return false;  // cut off at the end
        if (offset != nullptr) *offset = Offset();
        out.insert(out.end(), raw_.begin() + static_cast<long>(rawPos_),
                   raw_.begin() + static_cast<long>(rawPos_ + header.FrameBytes));
        rawPos_ += header.FrameBytes;
        bitrate_ = header.BitrateKbps;
        return true;
      }
      ++rawPos_;
    }
  }

  // Notes where every frame starts, then returns to the first.
  bool ScanFrames() {
    std::vector<std::uint8_t> scratch;
    std::int64_t offset = 0;
    while (NextFrame(scratch, &offset)) {
      frameOffsets_.push_back(offset);
      scratch.clear();
    }
    if (input_->Seek(static_cast<long>(dataStart_), SEEK_SET) < 0) return false;
    raw_.clear();
    rawPos_ = 0;
    consumed_ = dataStart_;
    inputEnded_ = false;
    bitrate_ = first_.BitrateKbps;
    return true;
  }

  // The source format of the stream's codec, described by its first frame.
  WAVEFORMATEX* SourceFormat() {
    if (first_.Layer == 3) {
      layer3Format_ = MPEGLAYER3WAVEFORMAT{};
      DescribeStream(layer3Format_.wfx, WAVE_FORMAT_MPEGLAYER3, 1, MPEGLAYER3_WFX_EXTRA_BYTES);
      layer3Format_.wID = MPEGLAYER3_ID_MPEG;
      layer3Format_.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
      layer3Format_.nBlockSize = static_cast<WORD>(first_.FrameBytes);
      layer3Format_.nFramesPerBlock = 1;
      layer3Format_.nCodecDelay = CodecDelay;
      return &layer3Format_.wfx;
    }
    mpeg1Format_ = MPEG1WAVEFORMAT{};
    DescribeStream(mpeg1Format_.wfx, WAVE_FORMAT_MPEG, static_cast<WORD>(first_.FrameBytes),
                   sizeof(MPEG1WAVEFORMAT) - sizeof(WAVEFORMATEX));
    mpeg1Format_.fwHeadLayer = first_.Layer == 1 ? ACM_MPEG_LAYER1 : ACM_MPEG_LAYER2;
    mpeg1Format_.dwHeadBitrate = static_cast<DWORD>(first_.BitrateKbps * 1000);
    // The modes the stream may use: a stereo stream may switch between them frame by frame.
    mpeg1Format_.fwHeadMode =
        first_.Channels == 1 ? ACM_MPEG_SINGLECHANNEL : ACM_MPEG_STEREO | ACM_MPEG_JOINTSTEREO;
    mpeg1Format_.fwHeadModeExt = first_.Channels == 1 ? 0 : 0x000F;
    mpeg1Format_.wHeadEmphasis = 1;  // none
    mpeg1Format_.fwHeadFlags = first_.Version == 10 ? ACM_MPEG_ID_MPEG1 : 0;
    return &mpeg1Format_.wfx;
  }

  void DescribeStream(WAVEFORMATEX& wave, WORD tag, WORD blockAlign, WORD extraBytes) const {
    wave.wFormatTag = tag;
    wave.nChannels = static_cast<WORD>(first_.Channels);
    wave.nSamplesPerSec = static_cast<DWORD>(first_.SampleRate);
    wave.nAvgBytesPerSec = static_cast<DWORD>(first_.BitrateKbps * 1000 / 8);
    wave.nBlockAlign = blockAlign;
    wave.wBitsPerSample = 0;
    wave.cbSize = extraBytes;
  }

  bool OpenCodec() {
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = static_cast<WORD>(first_.Channels);
    pcm.nSamplesPerSec = static_cast<DWORD>(first_.SampleRate);
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(first_.Channels * 2);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;
    if (acmStreamOpen(&codec_, nullptr, SourceFormat(), &pcm, nullptr, 0, 0,
                      ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
      codec_ = nullptr;
      return false;
    }
    started_ = false;
    codecEnded_ = false;
    pending_.clear();
    pcm_.clear();
    pcmPos_ = 0;
    skipBytes_ = 0;
    return true;
  }

  void CloseCodec() {
    if (codec_ != nullptr) acmStreamClose(codec_, 0);
    codec_ = nullptr;
  }

  // Decodes the next frames into pcm_; false on a codec failure.
  bool ConvertMore() {
    std::size_t frames = 0;
    while (frames < FramesPerConvert && NextFrame(pending_)) ++frames;
    bool last = frames < FramesPerConvert;
    pcm_.clear();
    pcmPos_ = 0;
    if (pending_.empty()) {
      codecEnded_ = last;
      return true;
    }
    DWORD outputBytes = 0;
    if (acmStreamSize(codec_, static_cast<DWORD>(pending_.size()), &outputBytes,
                      ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR) {
      return false;
    }
    pcm_.resize(outputBytes + 16 * 1024);
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = pending_.data();
    header.cbSrcLength = static_cast<DWORD>(pending_.size());
    header.pbDst = pcm_.data();
    header.cbDstLength = static_cast<DWORD>(pcm_.size());
    if (acmStreamPrepareHeader(codec_, &header, 0) != MMSYSERR_NOERROR) return false;
    DWORD flags = started_ ? 0 : ACM_STREAMCONVERTF_START;
    flags |= last ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
    MMRESULT result = acmStreamConvert(codec_, &header, flags);
    acmStreamUnprepareHeader(codec_, &header, 0);
    if (result != MMSYSERR_NOERROR) return false;
    started_ = true;
    pending_.erase(pending_.begin(), pending_.begin() + header.cbSrcLengthUsed);
    pcm_.resize(header.cbDstLengthUsed);
    std::size_t skip = std::min(skipBytes_, pcm_.size());
    pcmPos_ = skip;
    skipBytes_ -= skip;
    if (last) {
      pending_.clear();
      codecEnded_ = true;
    }
    return true;
  }

  Input* input_ = nullptr;
  FrameHeader first_;
  std::int64_t dataStart_ = 0;
  std::vector<std::int64_t> frameOffsets_;  // of a seekable stream
  std::vector<std::uint8_t> raw_;           // input read ahead, unread from rawPos_
  std::size_t rawPos_ = 0;
  std::int64_t consumed_ = 0;  // input offset of raw_[0]
  bool inputEnded_ = false;
  MPEGLAYER3WAVEFORMAT layer3Format_{};
  MPEG1WAVEFORMAT mpeg1Format_{};
  HACMSTREAM codec_ = nullptr;
  bool started_ = false;
  bool codecEnded_ = false;
  std::vector<std::uint8_t> pending_;  // frames not yet taken by the codec
  std::vector<std::uint8_t> pcm_;
  std::size_t pcmPos_ = 0;
  std::size_t skipBytes_ = 0;  // PCM still to drop after a seek into a frame
  int bitrate_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> CreateDecoder() { return std::make_unique<AcmDecoder>(); }

}  // namespace mpegdll
