// Format records and the reader's numbered messages.
#include "WaveFormat.h"

namespace vornkv {

// Reads the fields at their fixed little-endian offsets: tag 0, channels 2, rate 4, average bytes
// 8, block align 12, bits 14. A record under 16 bytes yields all fields 0. A record of 16 or 17
// bytes yields ExtraSize 0, because cbSize at offset 16 is read only when all 18 bytes are
// present.
TWaveFormatEx DecodeWaveFormat(const TWaveFormatRecord& record) {
  TWaveFormatEx f;
  if (record.size() < 16) return f;
  const std::uint8_t* p = record.data();
  f.FormatTag = Little16(p);
  f.Channels = Little16(p + 2);
  f.SamplesPerSec = Little32(p + 4);
  f.AvgBytesPerSec = Little32(p + 8);
  f.BlockAlign = Little16(p + 12);
  f.BitsPerSample = Little16(p + 14);
  f.ExtraSize = record.size() >= kWaveFormatExSize ? Little16(p + 16) : 0;
  return f;
}

// Always exactly 18 bytes, with ExtraSize copied into cbSize. The extra bytes that ExtraSize
// counts are not written, so a caller needing a full record appends them itself.
TWaveFormatRecord EncodeWaveFormat(const TWaveFormatEx& f) {
  TWaveFormatRecord record(kWaveFormatExSize);
  std::uint8_t* p = record.data();
  PutLittle16(p, f.FormatTag);
  PutLittle16(p + 2, f.Channels);
  PutLittle32(p + 4, f.SamplesPerSec);
  PutLittle32(p + 8, f.AvgBytesPerSec);
  PutLittle16(p + 12, f.BlockAlign);
  PutLittle16(p + 14, f.BitsPerSample);
  PutLittle16(p + 16, f.ExtraSize);
  return record;
}

// Maps each enumerator to its user-visible text. The number in the text equals the enumerator's
// value, and 01/02, 04/06/07 and 29–31 share wording, differing only in number.
const char* WaveErrorMessage(TWaveErrorCode code) {
  switch (code) {
    case TWaveErrorCode::CreateRiff: return "Error 01: Cannot create chunk.";
    case TWaveErrorCode::CreateFmt: return "Error 02: Cannot create chunk.";
    case TWaveErrorCode::WriteFormat: return "Error 03: Cannot write wave format.";
    case TWaveErrorCode::AscendFmt: return "Error 04: Cannot ascend chunk.";
    case TWaveErrorCode::CreateData: return "Error 05: Cannot create chunk.";
    case TWaveErrorCode::AscendData: return "Error 06: Cannot ascend chunk.";
    case TWaveErrorCode::AscendRiff: return "Error 07: Cannot ascend chunk.";
    case TWaveErrorCode::Flush: return "Error 08: Cannot flush.";
    case TWaveErrorCode::Read: return "Error 09: Cannot read from file.";
    case TWaveErrorCode::Seek: return "Error 10: Cannot seek in file.";
    case TWaveErrorCode::Write: return "Error 11: Cannot write to file.";
    case TWaveErrorCode::NotMultimedia: return "Error 12: Invalid multimedia file!";
    case TWaveErrorCode::NotWave: return "Error 13: Not a wave file!";
    case TWaveErrorCode::NoFmt: return "Error 14: Cannot find 'fmt' chunk!";
    case TWaveErrorCode::FmtSize: return "Error 15: Abnormal 'fmt' size!";
    case TWaveErrorCode::ReadFmt: return "Error 16: Cannot read 'fmt' chunk!";
    case TWaveErrorCode::ReadExtraSize: return "Error 17: Cannot read 'waveformatex' length!";
    case TWaveErrorCode::ReadExtra: return "Error 18: Cannot read 'waveformatex'!";
    case TWaveErrorCode::MPEGLayer3: return "Error 19: MPEG Layer-3 compression is not supported.";
    case TWaveErrorCode::AscendFromFmt: return "Error 20: Cannot ascend from 'fmt' chunk!";
    case TWaveErrorCode::SeekToData: return "Error 21: Cannot seek to data!";
    case TWaveErrorCode::GetInfo: return "Error 22: Cannot get info!";
    case TWaveErrorCode::OpenFile: return "Error 24: Cannot open file.";
    case TWaveErrorCode::OpenFileStream: return "Error 25: Cannot open file stream.";
    case TWaveErrorCode::SuggestPCM: return "Error 26: Cannot suggest pcm format.";
    case TWaveErrorCode::OpenConversion: return "Error 27: Cannot open acm stream.";
    case TWaveErrorCode::PrepareHeaders: return "Error 28: Cannot prepare headers.";
    case TWaveErrorCode::StreamSize1:
    case TWaveErrorCode::StreamSize2:
    case TWaveErrorCode::StreamSize3: {
      // The three texts sit in the order of StreamSize1..3, whose values 29, 30 and 31 are
      // consecutive.
      static const char* const kSize[] = {"Error 29: Cannot recommend an acm stream size.",
                                          "Error 30: Cannot recommend an acm stream size.",
                                          "Error 31: Cannot recommend an acm stream size."};
      // The index is the code minus 29, so StreamSize2 (30) gives 1, the "Error 30" text. This
      // depends on the three enumerators staying consecutive.
      return kSize[static_cast<int>(code) - static_cast<int>(TWaveErrorCode::StreamSize1)];
    }
    case TWaveErrorCode::PositionBeforeBuffer: return "Error 33: Position smaller than PCMBufferSamplePos";
    case TWaveErrorCode::Convert: return "Error 34: Unable to convert sample.";
  }
  // Reached only for a value that matches no enumerator, such as 23 or 32 cast to the enum.
  // EWaveError then carries an empty what().
  return "";
}

}  // namespace vornkv
