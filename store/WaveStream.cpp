// RIFF parsing and writing over an in-memory file image.
#include "WaveStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vornkv {
namespace {

// A chunk header is a four-character id followed by a 32-bit little-endian contents size.
constexpr std::int64_t kChunkHeaderSize = 8;

// Size is taken from the file unchecked and may run past the file's end, so every caller clamps
// it.
struct TChunk {
  char Id[4];
  std::int64_t DataOffset = 0;  // first byte of the contents
  std::int64_t Size = 0;        // as the header says
};

bool IdIs(const TChunk& chunk, const char* id) { return std::memcmp(chunk.Id, id, 4) == 0; }

// The chunk header at `offset`, if the file holds all eight bytes of it.
bool ChunkAt(TWaveFileImage& image, std::int64_t offset, TChunk& chunk) {
  std::uint8_t header[kChunkHeaderSize];
  // On success the position is left at DataOffset. Parse relies on this to read the "WAVE" form
  // type straight after the RIFF header.
  image.SetPosition(offset);
  if (image.Read(header, sizeof header) != sizeof header) return false;
  std::memcpy(chunk.Id, header, 4);
  chunk.DataOffset = offset + kChunkHeaderSize;
  chunk.Size = Little32(header + 4);
  return true;
}

// Searches the chunks from `first` up to `end` for `id`; chunks are padded to even sizes.
bool FindChunk(TWaveFileImage& image, std::int64_t first, std::int64_t end, const char* id, TChunk& found) {
  // The loop needs a whole header before `end`. An odd size skips one pad byte: a chunk at 12 of
  // size 5 puts the next at 12+8+5+1=26. A huge size jumps past `end` and ends the search.
  for (std::int64_t at = first; at + kChunkHeaderSize <= end;) {
    if (!ChunkAt(image, at, found)) return false;
    if (IdIs(found, id)) return true;
    at = found.DataOffset + found.Size + (found.Size & 1);
  }
  return false;
}

}  // namespace

// At or past the end, or for count 0, nothing is copied and the position stays. Otherwise it
// copies as much as is left: size 10, position 8, count 4 copies 2 bytes.
std::size_t TWaveFileImage::Read(void* destination, std::size_t count) {
  if (position_ >= Size() || count == 0) return 0;
  const std::size_t available = static_cast<std::size_t>(Size() - position_);
  const std::size_t n = std::min(count, available);
  std::memcpy(destination, bytes_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

// A position beyond the end grows the string first, so any gap is filled with zero bytes. The
// position ends just after the written bytes.
void TWaveFileImage::Write(const void* source, std::size_t count) {
  if (count == 0) return;
  const std::size_t end = static_cast<std::size_t>(position_) + count;
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, source, count);
  position_ = static_cast<std::int64_t>(end);
}

TWaveStream::TWaveStream(TWaveFileImage& handle, const TWaveFormatRecord& format) : handle_(handle) {
  if (format.empty()) {
    Parse();
    // Puts the position on frame 0, because Parse leaves it wherever its last chunk search
    // stopped.
    handle_.SetPosition(dataOffset_);
  } else {
    StartFile(format);
  }
}

void TWaveStream::Parse() {
  TChunk riff;
  // After the header read the position is 8, so the next four bytes are the form type.
  if (!ChunkAt(handle_, 0, riff)) RaiseWaveError(TWaveErrorCode::NotMultimedia);
  std::uint8_t formType[4];
  if (!IdIs(riff, "RIFF") || handle_.Read(formType, 4) != 4 || std::memcmp(formType, "WAVE", 4) != 0)
    RaiseWaveError(TWaveErrorCode::NotWave);
  // A RIFF size beyond the file (a file cut short) counts up to the file's end.
  const std::int64_t riffEnd = std::min(riff.DataOffset + riff.Size, handle_.Size());
  // Chunks begin after the RIFF header and form type, at offset 12.
  const std::int64_t firstChunk = riff.DataOffset + 4;

  TChunk fmt;
  if (!FindChunk(handle_, firstChunk, riffEnd, "fmt ", fmt)) RaiseWaveError(TWaveErrorCode::NoFmt);
  if (fmt.Size < 16) RaiseWaveError(TWaveErrorCode::FmtSize);
  // Reads of the format stop at the chunk's end: a short chunk is a short read, never the
  // bytes of the chunk that follows.
  const std::int64_t fmtEnd = std::min(fmt.DataOffset + fmt.Size, handle_.Size());
  // Refuses, without reading, any count that does not fit before the fmt chunk's end.
  auto readFmt = [&](void* destination, std::size_t count) {
    const std::int64_t left = fmtEnd - handle_.Position();
    return left >= static_cast<std::int64_t>(count) && handle_.Read(destination, count) == count;
  };
  handle_.SetPosition(fmt.DataOffset);
  // Zero-filled, so bytes 16 and 17 are defined before cbSize is stored there.
  TWaveFormatRecord record(kWaveFormatExSize, 0);
  if (!readFmt(record.data(), 16)) RaiseWaveError(TWaveErrorCode::ReadFmt);
  const std::uint16_t tag = Little16(record.data());
  std::uint16_t extraSize = 0;
  // PCM and float records carry no cbSize, and any further fmt bytes are ignored. Every other tag
  // must supply it.
  if (tag != kWaveFormatPCM && tag != kWaveFormatIEEEFloat) {
    std::uint8_t bytes[2];
    if (!readFmt(bytes, 2)) RaiseWaveError(TWaveErrorCode::ReadExtraSize);
    extraSize = Little16(bytes);
  }
  // Stores cbSize in the record so it agrees with its own length, even for a 16-byte PCM chunk.
  PutLittle16(record.data() + 16, extraSize);
  record.resize(kWaveFormatExSize + extraSize);
  if (extraSize > 0 && !readFmt(record.data() + kWaveFormatExSize, extraSize)) RaiseWaveError(TWaveErrorCode::ReadExtra);
  // Checked only after the whole record is read, so a truncated MPEG fmt chunk raises 17 or 18
  // instead.
  if (tag == kWaveFormatMPEGLayer3) RaiseWaveError(TWaveErrorCode::MPEGLayer3);
  const TWaveFormatEx f = DecodeWaveFormat(record);
  // Frames are counted by the block align: a format without channels or blocks has no
  // frames to count.
  if (f.BlockAlign == 0 || f.Channels == 0) RaiseWaveError(TWaveErrorCode::ReadFmt);
  format_ = std::move(record);
  blockAlign_ = f.BlockAlign;

  TChunk data;
  // The search restarts at the first chunk, so a "data" chunk placed before "fmt " is still found.
  if (!FindChunk(handle_, firstChunk, riffEnd, "data", data)) RaiseWaveError(TWaveErrorCode::SeekToData);
  // Data cut short by the file's end gives the frames present, never frames beyond it.
  const std::int64_t dataBytes = std::max<std::int64_t>(0, std::min(data.Size, handle_.Size() - data.DataOffset));
  dataOffset_ = static_cast<std::int32_t>(data.DataOffset);
  // A trailing partial block is dropped: 1003 bytes with block align 4 give 250 frames.
  frameCount_ = static_cast<std::int32_t>(dataBytes / blockAlign_);
  dataFrames_ = frameCount_;
}

void TWaveStream::StartFile(const TWaveFormatRecord& format) {
  writing_ = true;
  if (format.size() < kWaveFormatExSize) RaiseWaveError(TWaveErrorCode::CreateFmt);
  const TWaveFormatEx f = DecodeWaveFormat(format);
  const std::size_t formatSize = kWaveFormatExSize + f.ExtraSize;
  if (format.size() < formatSize) RaiseWaveError(TWaveErrorCode::WriteFormat);
  if (f.BlockAlign == 0) RaiseWaveError(TWaveErrorCode::CreateFmt);
  // The header is RIFF (12), the fmt header (8), the record, a pad byte when the record is odd,
  // then the data header (8). An 18-byte record gives 46, which becomes dataOffset_. The RIFF and
  // data sizes stay 0 until Close.
  std::vector<std::uint8_t> header(12 + 8 + formatSize + (formatSize & 1) + 8, 0);
  std::uint8_t* p = header.data();
  std::memcpy(p, "RIFF", 4);
  std::memcpy(p + 8, "WAVE", 4);
  std::memcpy(p + 12, "fmt ", 4);
  PutLittle32(p + 16, static_cast<std::uint32_t>(formatSize));
  std::memcpy(p + 20, format.data(), formatSize);
  std::uint8_t* data = p + 20 + formatSize + (formatSize & 1);
  std::memcpy(data, "data", 4);
  handle_.SetPosition(0);
  handle_.Write(header.data(), header.size());
  // Only the 18 fixed bytes are kept, although the file receives the extra bytes too.
  format_.assign(format.begin(), format.begin() + kWaveFormatExSize);
  blockAlign_ = f.BlockAlign;
  dataOffset_ = static_cast<std::int32_t>(header.size());
}

std::int32_t TWaveStream::Read(void* buffer, std::int32_t frames) {
  if (frames <= 0 || blockAlign_ == 0) return 0;
  const std::size_t bytes = static_cast<std::size_t>(frames) * blockAlign_;
  // Bytes of a trailing partial frame are copied and the position moves past them, but they are
  // not counted: 10 bytes left with block align 4 returns 2.
  return static_cast<std::int32_t>(handle_.Read(buffer, bytes) / blockAlign_);
}

// Any origin other than 1 or 2 counts from the data start. Origin 2 counts from the file's end,
// not the data's. With data at 44, block align 4 and origin 0, 10 frames moves to 84 and returns
// 10.
std::int32_t TWaveStream::Seek(std::int32_t frames, int origin) {
  if (blockAlign_ == 0) RaiseWaveError(TWaveErrorCode::Seek);
  const std::int64_t step = static_cast<std::int64_t>(frames) * blockAlign_;
  std::int64_t base = dataOffset_;
  if (origin == 1) base = handle_.Position();
  if (origin == 2) base = handle_.Size();
  const std::int64_t position = base + step;
  if (position < dataOffset_ || (position - dataOffset_) / blockAlign_ > std::numeric_limits<std::int32_t>::max())
    RaiseWaveError(TWaveErrorCode::Seek);
  handle_.SetPosition(position);
  return static_cast<std::int32_t>((position - dataOffset_) / blockAlign_);
}

std::int32_t TWaveStream::Write(const void* buffer, std::int32_t frames) {
  if (!writing_ || closed_) RaiseWaveError(TWaveErrorCode::Write);
  if (frames <= 0) return 0;
  const std::size_t bytes = static_cast<std::size_t>(frames) * blockAlign_;
  // Keeps the file below the 32-bit limit of RIFF sizes.
  if (handle_.Size() + static_cast<std::int64_t>(bytes) > std::numeric_limits<std::uint32_t>::max() - 1)
    RaiseWaveError(TWaveErrorCode::Write);
  handle_.Write(buffer, bytes);
  return frames;
}

// The data size is everything after dataOffset_, and the RIFF size is the total minus 8. A 46-byte
// header plus 1001 bytes gets data size 1001 and a pad byte, giving 1048 bytes and RIFF size 1040.
// Once closed, Write raises.
void TWaveStream::Close() {
  if (!writing_ || closed_) return;
  closed_ = true;
  std::string& bytes = handle_.Bytes();
  if (bytes.size() < static_cast<std::size_t>(dataOffset_)) RaiseWaveError(TWaveErrorCode::AscendData);
  const std::size_t dataSize = bytes.size() - static_cast<std::size_t>(dataOffset_);
  PutLittle32(reinterpret_cast<std::uint8_t*>(bytes.data()) + dataOffset_ - 4, static_cast<std::uint32_t>(dataSize));
  if (dataSize & 1) bytes.push_back('\0');  // chunks end on even offsets
  if (bytes.size() < 8) RaiseWaveError(TWaveErrorCode::AscendRiff);
  PutLittle32(reinterpret_cast<std::uint8_t*>(bytes.data()) + 4, static_cast<std::uint32_t>(bytes.size() - 8));
  handle_.SetPosition(static_cast<std::int64_t>(bytes.size()));
}

namespace {

// A file being written starts from an empty image. A read image is capped at the int32 range
// because offsets and sizes are kept as int32.
TWaveFileImage OpenImage(TFileSystem& files, const std::string& path, bool reading) {
  if (!reading) return {};
  auto contents = files.ReadFile(path);
  if (!contents) RaiseWaveError(TWaveErrorCode::OpenFile);
  if (contents->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    RaiseWaveError(TWaveErrorCode::OpenFileStream);
  return TWaveFileImage(std::move(*contents));
}

}  // namespace

// TOwnedWaveFileImage comes first in the base list, so Image is built before TWaveStream parses it
// or writes the headers into it.
TFileWaveStream::TFileWaveStream(TFileSystem& files, const std::string& path, const TWaveFormatRecord& format)
    : TOwnedWaveFileImage{OpenImage(files, path, format.empty())},
      TWaveStream(Image, format),
      files_(files),
      path_(path),
      writing_(!format.empty()) {
  // For reading this is the whole file; for writing it is just the header size.
  fileSize_ = static_cast<std::int32_t>(Image.Size());
}

void TFileWaveStream::Close() {
  if (!writing_) return;
  TWaveStream::Close();
  // Cleared before saving, so a second Close after an Error 08 does nothing.
  writing_ = false;
  const auto& bytes = Image.Bytes();
  if (!files_.WriteFile(path_, bytes)) RaiseWaveError(TWaveErrorCode::Flush);
}

}  // namespace vornkv
