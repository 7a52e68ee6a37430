// Compressed wave data decoded by libsndfile. Each conversion hands the library a small
// wave image in memory (the file's own format record and the blocks to convert) and reads
// it back as 16-bit PCM; block-based codecs (ADPCM, A-law, µ-law, GSM) decode block
// ranges independently, which is how the reader asks for them.
#include "SndFileDecoder.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace vornkv {
namespace {

// The few libsndfile entry points used, declared here so that the build needs no headers.
using TSfCount = std::int64_t;
// Mirrors libsndfile's SF_INFO field by field, so the library can fill it in place.
struct TSfInfo {
  TSfCount Frames;
  int SampleRate;
  int Channels;
  int Format;
  int Sections;
  int Seekable;
};
// The callbacks in the order SF_VIRTUAL_IO lays them out; the user pointer passed to
// sf_open_virtual reaches each one.
struct TSfVirtualIO {
  TSfCount (*GetLength)(void* user);
  TSfCount (*Seek)(TSfCount offset, int whence, void* user);
  TSfCount (*Read)(void* destination, TSfCount count, void* user);
  TSfCount (*Write)(const void* source, TSfCount count, void* user);
  TSfCount (*Tell)(void* user);
};
// libsndfile's read-only open mode.
constexpr int kSfmRead = 0x10;

// Null pointers mean the library was not loaded.
struct TSndFile {
  void* (*OpenVirtual)(TSfVirtualIO* io, int mode, TSfInfo* info, void* user) = nullptr;
  TSfCount (*ReadShortFrames)(void* file, short* destination, TSfCount frames) = nullptr;
  int (*Close)(void* file) = nullptr;
};

// call_once makes the load happen once per process even when threads race. The handle is never
// closed, so the function pointers stay valid for the process's lifetime. RTLD_LOCAL keeps the
// library's symbols out of the global namespace, and the library counts as loaded only when all
// three symbols resolve.
const TSndFile* Library() {
  static TSndFile library;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    library.OpenVirtual = reinterpret_cast<decltype(library.OpenVirtual)>(dlsym(handle, "sf_open_virtual"));
    library.ReadShortFrames = reinterpret_cast<decltype(library.ReadShortFrames)>(dlsym(handle, "sf_readf_short"));
    library.Close = reinterpret_cast<decltype(library.Close)>(dlsym(handle, "sf_close"));
    loaded = library.OpenVirtual && library.ReadShortFrames && library.Close;
  });
  return loaded ? &library : nullptr;
}

// A wave image in memory, read by the library through its virtual I/O.
struct TMemoryFile {
  std::vector<std::uint8_t> Bytes;
  TSfCount Position = 0;

  static TSfCount Length(void* user) { return static_cast<TSfCount>(static_cast<TMemoryFile*>(user)->Bytes.size()); }
  // whence 0 counts from the start, 1 from the current position and 2 from the end; a target
  // before the start or past the end fails with -1 and leaves the position unchanged.
  static TSfCount Seek(TSfCount offset, int whence, void* user) {
    auto* file = static_cast<TMemoryFile*>(user);
    const TSfCount base = whence == 1 ? file->Position : whence == 2 ? Length(user) : 0;
    const TSfCount position = base + offset;
    if (position < 0 || position > Length(user)) return -1;
    return file->Position = position;
  }
  static TSfCount Read(void* destination, TSfCount count, void* user) {
    auto* file = static_cast<TMemoryFile*>(user);
    // The read is clamped to the bytes left: at the end it copies nothing and returns 0.
    const TSfCount n = std::max<TSfCount>(0, std::min(count, Length(user) - file->Position));
    if (n > 0) std::memcpy(destination, file->Bytes.data() + file->Position, static_cast<std::size_t>(n));
    file->Position += n;
    return n;
  }
  // The image is only read; a write stores nothing.
  static TSfCount Write(const void*, TSfCount, void*) { return 0; }
  static TSfCount Tell(void* user) { return static_cast<TMemoryFile*>(user)->Position; }
};

TMemoryFile WaveImage(const TWaveFormatRecord& format, const std::uint8_t* data, std::uint32_t size) {
  // A format record of odd length gets a pad byte, since RIFF chunks start on even offsets, while
  // its chunk size field keeps the true length.
  const std::size_t formatSize = format.size() + (format.size() & 1);
  TMemoryFile file;
  // For a 20-byte format and 512 data bytes the image is 12 + 8 + 20 + 8 + 512 = 560 bytes, and
  // the RIFF size field holds 552.
  file.Bytes.assign(12 + 8 + formatSize + 8 + size, 0);
  std::uint8_t* p = file.Bytes.data();
  std::memcpy(p, "RIFF", 4);
  PutLittle32(p + 4, static_cast<std::uint32_t>(file.Bytes.size() - 8));
  std::memcpy(p + 8, "WAVEfmt ", 8);
  PutLittle32(p + 16, static_cast<std::uint32_t>(format.size()));
  std::memcpy(p + 20, format.data(), format.size());
  p += 20 + formatSize;
  std::memcpy(p, "data", 4);
  PutLittle32(p + 4, size);
  if (size > 0) std::memcpy(p + 8, data, size);
  return file;
}

// Decodes the blocks as 16-bit PCM into `pcm` (room for `capacityFrames` frames); the
// frames decoded, or nothing when the library refuses the image.
std::optional<std::int64_t> Decode(const TWaveFormatRecord& format, const std::uint8_t* data, std::uint32_t size,
                                   short* pcm, std::int64_t capacityFrames, TSfInfo* infoOut = nullptr) {
  const TSndFile* library = Library();
  if (!library) return std::nullopt;
  TMemoryFile file = WaveImage(format, data, size);
  TSfVirtualIO io{&TMemoryFile::Length, &TMemoryFile::Seek, &TMemoryFile::Read, &TMemoryFile::Write, &TMemoryFile::Tell};
  TSfInfo info{};
  // The image lives in this frame and outlives the open sound, which is closed before return.
  void* sound = library->OpenVirtual(&io, kSfmRead, &info, &file);
  if (!sound) return std::nullopt;
  std::int64_t frames = 0;
  // Without an output buffer only the header is parsed, filling info; a negative count from the
  // library becomes zero.
  if (pcm && capacityFrames > 0) frames = std::max<TSfCount>(0, library->ReadShortFrames(sound, pcm, capacityFrames));
  library->Close(sound);
  if (infoOut) *infoOut = info;
  return frames;
}

// Holds the file's format record and the per-block ratio measured by FramesPerBlock; Prepare does
// nothing, because each Convert builds its own image.
class TSndFileConversion final : public TWaveConversion {
 public:
  TSndFileConversion(TWaveFormatRecord source, std::uint32_t framesPerBlock, std::uint16_t pcmBlockAlign)
      : source_(std::move(source)),
        blockAlign_(DecodeWaveFormat(source_).BlockAlign),
        framesPerBlock_(framesPerBlock),
        pcmBlockAlign_(pcmBlockAlign) {}

  std::optional<std::uint32_t> PCMSizeFor(std::uint32_t sourceBytes) override {
    // Only whole source blocks count: with blockAlign_ 256, 505 frames per block and 2 PCM bytes
    // per frame, 1000 source bytes hold 3 blocks and give 3030 bytes.
    const std::uint64_t size = static_cast<std::uint64_t>(sourceBytes / blockAlign_) * framesPerBlock_ * pcmBlockAlign_;
    if (size > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(size);
  }
  std::optional<std::uint32_t> SourceSizeFor(std::uint32_t pcmBytes) override {
    const std::uint64_t perBlock = static_cast<std::uint64_t>(framesPerBlock_) * pcmBlockAlign_;
    // Rounds up to whole blocks: with the same numbers, 3030 PCM bytes need 3 blocks (768 bytes),
    // while 3031 need 4 (1024).
    const std::uint64_t size = (pcmBytes + perBlock - 1) / perBlock * blockAlign_;
    if (size > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(size);
  }
  bool Prepare(std::uint32_t, std::uint32_t) override { return true; }
  std::optional<std::uint32_t> Convert(const std::uint8_t* source, std::uint32_t sourceBytes, std::uint8_t* pcm,
                                       std::uint32_t pcmCapacity) override {
    // A trailing partial block is left out, and less than one block converts to nothing.
    const std::uint32_t whole = sourceBytes / blockAlign_ * blockAlign_;
    if (whole == 0) return 0u;
    const std::int64_t capacity = pcmCapacity / pcmBlockAlign_;
    // Room for capacity frames of pcmBlockAlign_ / 2 samples each.
    scratch_.resize(static_cast<std::size_t>(capacity) * (pcmBlockAlign_ / 2));
    const auto frames = Decode(source_, source, whole, scratch_.data(), capacity);
    if (!frames) return std::nullopt;
    const std::size_t bytes = static_cast<std::size_t>(*frames) * pcmBlockAlign_;
    // Samples are written little-endian whatever the host's byte order.
    for (std::size_t i = 0; i < bytes / 2; ++i) PutLittle16(pcm + 2 * i, static_cast<std::uint16_t>(scratch_[i]));
    return static_cast<std::uint32_t>(bytes);
  }

 private:
  TWaveFormatRecord source_;
  std::uint32_t blockAlign_;
  std::uint32_t framesPerBlock_;
  std::uint16_t pcmBlockAlign_;
  std::vector<short> scratch_;
};

// Frames one source block decodes to, as the library counts them for an image of one
// silent block; nothing when the library does not take the format. No codec makes more
// than a few frames of a byte, so a larger count is not believed.
std::optional<std::uint32_t> FramesPerBlock(const TWaveFormatRecord& source, TSfInfo& info) {
  const TWaveFormatEx f = DecodeWaveFormat(source);
  if (f.BlockAlign == 0 || f.Channels == 0) return std::nullopt;
  // An all-zero block of the file's own size is enough for the library to count its frames without
  // producing any output.
  const std::vector<std::uint8_t> block(f.BlockAlign, 0);
  if (!Decode(source, block.data(), f.BlockAlign, nullptr, 0, &info)) return std::nullopt;
  constexpr std::int64_t kMaxFramesPerByte = 16;
  // A channel count that differs from the record's, or an implausible frame count, is refused; for
  // a 256-byte block more than 4096 frames is rejected.
  if (info.Channels != f.Channels || info.Frames <= 0 || info.Frames > kMaxFramesPerByte * f.BlockAlign)
    return std::nullopt;
  return static_cast<std::uint32_t>(info.Frames);
}

}  // namespace

// The first call triggers the load.
bool TSndFileDecoder::Available() { return Library() != nullptr; }

// Whatever the source, the suggestion is 16-bit PCM with the source's channels and rate: 2
// channels at 22050 give a BlockAlign of 4 and 88200 bytes per second.
std::optional<TWaveFormatEx> TSndFileDecoder::SuggestPCMFormat(const TWaveFormatRecord& source) {
  TSfInfo info{};
  if (!FramesPerBlock(source, info)) return std::nullopt;
  const TWaveFormatEx f = DecodeWaveFormat(source);
  TWaveFormatEx pcm;
  pcm.FormatTag = kWaveFormatPCM;
  pcm.Channels = f.Channels;
  pcm.SamplesPerSec = f.SamplesPerSec;
  pcm.BitsPerSample = 16;
  pcm.BlockAlign = static_cast<std::uint16_t>(2 * f.Channels);
  pcm.AvgBytesPerSec = pcm.SamplesPerSec * pcm.BlockAlign;
  return pcm;
}

std::unique_ptr<TWaveConversion> TSndFileDecoder::Open(const TWaveFormatRecord& source, const TWaveFormatEx& pcm) {
  TSfInfo info{};
  const auto frames = FramesPerBlock(source, info);
  // Only 16-bit PCM with the channel count the library reports is accepted.
  if (!frames || pcm.BitsPerSample != 16 || pcm.Channels != info.Channels) return nullptr;
  return std::make_unique<TSndFileConversion>(source, *frames, pcm.BlockAlign);
}

}  // namespace vornkv
