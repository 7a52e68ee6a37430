// TWaveStream and TFileWaveStream: a RIFF WAVE file seen as frames of its own format
// (nBlockAlign bytes each). Reading parses the headers; writing creates them and patches the
// chunk sizes when the stream is closed. Every failure raises its numbered EWaveError.
//
// The file is held as an image in memory (TWaveFileImage, the stream's "file handle"), read
// whole through the file-system interface and written back whole on close, so that the same
// parser runs on every platform and no size in the file can make it read past its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "WaveFormat.h"

namespace vornkv {

// A file's bytes and a current position. Reads past the end deliver less; writes extend it.
class TWaveFileImage {
 public:
  TWaveFileImage() = default;
  explicit TWaveFileImage(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t Read(void* destination, std::size_t count);
  void Write(const void* source, std::size_t count);
  std::int64_t Position() const { return position_; }
  void SetPosition(std::int64_t position) { position_ = position; }  // any position >= 0
  std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
  std::int64_t position_ = 0;
};

class TWaveStream {
 public:
  // Read mode when `format` is empty (parses the file and seeks to the data), write mode
  // otherwise (writes the RIFF, "fmt " and empty "data" headers).
  TWaveStream(TWaveFileImage& handle, const TWaveFormatRecord& format = {});
  virtual ~TWaveStream() = default;
  TWaveStream(const TWaveStream&) = delete;
  TWaveStream& operator=(const TWaveStream&) = delete;

  virtual std::int32_t Read(void* buffer, std::int32_t frames);
  // Origin 0: from the start of the data; 1: from the current position; 2: from the end.
  virtual std::int32_t Seek(std::int32_t frames, int origin);
  virtual std::int32_t Write(const void* buffer, std::int32_t frames);

  // The write-mode teardown: patches the "data" and RIFF sizes. Raises Errors 06 and 07.
  virtual void Close();

  const TWaveFormatRecord& FormatRecord() const { return format_; }
  TWaveFormatEx Format() const { return DecodeWaveFormat(format_); }
  std::int32_t DataOffset() const { return dataOffset_; }
  std::int32_t FrameCount() const { return frameCount_; }
  std::int32_t FileSize() const { return fileSize_; }

 protected:
  TWaveFileImage& handle_;
  std::int32_t fileSize_ = 0;

 private:
  void Parse();
  void StartFile(const TWaveFormatRecord& format);

  TWaveFormatRecord format_;
  std::uint16_t blockAlign_ = 0;
  std::int32_t dataOffset_ = 0;
  std::int32_t frameCount_ = 0;
  std::int32_t dataFrames_ = 0;  // the second count, set with the first when parsing
  bool writing_ = false;
  bool closed_ = false;
};

// The file's image, set up before the TWaveStream part that parses it.
struct TOwnedWaveFileImage {
  TWaveFileImage Image;
};

class TFileWaveStream : private TOwnedWaveFileImage, public TWaveStream {
 public:
  // Opens `path` for reading (empty format: Error 24 when it cannot be read) or starts it
  // for writing (a format).
  TFileWaveStream(TFileSystem& files, const std::string& path, const TWaveFormatRecord& format = {});
  // Without a Close, a written file is not saved; the teardown raises nothing here.
  ~TFileWaveStream() override = default;

  // Finishes a written file and saves it (Error 08 when it cannot be written).
  void Close() override;

 private:
  TFileSystem& files_;
  std::string path_;
  bool writing_;
};

}  // namespace vornkv
