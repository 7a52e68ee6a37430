// The wave tool's operations on its images: cut points, selection, silencing and cutting,
// the test loop, opening, recording and saving.
#include "GetWave.h"

#include <algorithm>
#include <cctype>

#include "FileNames.h"
#include "VornFunc.h"
#include "WavImage.h"
#include "WaveFormat.h"
#include "WaveImageLoader.h"

namespace vornkv {

namespace {

// The peak, in percent, that saved selections and recordings are normalised to.
constexpr int kSavePercent = 99;
// At most 802 16-bit samples after the header.
constexpr std::size_t kLongestTestLoopSelection = kWavHeaderSize + 802 * 2;

// End of the last whole 16-bit sample: an image of 44 + 7 bytes ends at 50, and the odd byte is
// ignored.
std::size_t SamplesEnd(const std::string& image) {
  return image.size() <= kWavHeaderSize ? kWavHeaderSize : kWavHeaderSize + (image.size() - kWavHeaderSize) / 2 * 2;
}

bool HasSamples(const std::string& image) { return image.size() >= kWavHeaderSize + 2; }

// The 44100 Hz mono header, also on an image of one sample (which the header writer
// leaves alone), so that no saved file carries the sizes of the image it was cut from.
void SetMonoHeader(std::string& image) {
  // Images of 44 to 46 bytes are padded with four zero bytes so the header writer acts. The
  // original tail is then restored and the RIFF size (offset 4) and data size (offset 40) are
  // written by hand. A 46-byte image gets 38 and 2.
  if (image.size() > 46) {
    WriteWavHeader(image, 44100, 1);
    return;
  }
  if (image.size() < kWavHeaderSize) return;
  std::string padded = image + std::string(4, '\0');
  WriteWavHeader(padded, 44100, 1);
  const std::string tail = image.substr(kWavHeaderSize);
  image = padded.substr(0, kWavHeaderSize) + tail;
  const auto riffSize = static_cast<std::uint32_t>(image.size() - 8);
  const auto dataSize = static_cast<std::uint32_t>(tail.size());
  for (int i = 0; i < 4; ++i) {
    image[4 + i] = static_cast<char>((riffSize >> (8 * i)) & 0xFF);
    image[40 + i] = static_cast<char>((dataSize >> (8 * i)) & 0xFF);
  }
}

// The file name without its last extension: "take.wav" gives "take".
std::string BaseName(const std::string& path) {
  std::string name = FileNameOf(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// All ticks are cleared. The cursor is clamped into the new items, or set to -1 when there are
// none.
void TCheckList::Set(std::vector<std::string> items, int index) {
  Items = std::move(items);
  Checked.assign(Items.size(), false);
  Index = Items.empty() ? -1 : std::clamp(index, 0, Last());
}

void TCheckList::Append(const std::string& item) {
  Items.push_back(item);
  Checked.push_back(false);
}

// The cursor is only pulled back to the new last item, and becomes -1 when the list empties.
void TCheckList::RemoveAt(int index) {
  Items.erase(Items.begin() + index);
  Checked.erase(Checked.begin() + index);
  Index = std::min(Index, Last());
}

// Each list starts with a single "0" entry and offsets {0}, so FirstOffset and LastOffset have an
// entry before any wave is opened.
TGetWave::TGetWave(TPlatform& platform, TWaveToolView& view, std::string wavePath)
    : WavePath(std::move(wavePath)), platform_(platform), view_(view) {
  OptionsList.Set({"Open file...", "Record file", "Save file"}, 0);
  fpList.Set({"0"}, 0);
  lpList.Set({"0"}, 0);
  SampleList.Set({"0"}, 0);
  FirstPointOffsets = {0};
  LastPointOffsets = {0};
}

std::string TGetWave::WorkingFolder() const { return FolderOf(WavePath); }

std::int32_t TGetWave::FirstOffset() const {
  return fpList.Index >= 0 && fpList.Index < static_cast<int>(FirstPointOffsets.size()) ? FirstPointOffsets[fpList.Index] : 0;
}

std::int32_t TGetWave::LastOffset() const {
  return lpList.Index >= 0 && lpList.Index < static_cast<int>(LastPointOffsets.size()) ? LastPointOffsets[lpList.Index] : 0;
}

// Offset 22 holds the header's channel count, so stereo input is converted to mono first. The scan
// counts rising and falling zero crossings and resets both when one count runs two ahead. A cut is
// recorded at the sample that completes one crossing of each kind, and at the last sample.
void TGetWave::GetCutPoints() {
  platform_.Sleep(10);
  fpList.Set({}, 0);
  lpList.Set({}, 0);
  SampleList.Set({}, 0);
  FirstPointOffsets.clear();
  LastPointOffsets.clear();
  if (WholeWave.size() <= kWavHeaderSize) return;
  if (WavSampleAt(WholeWave, 22) != 1) WavStereoToMono(WholeWave);

  const std::size_t end = SamplesEnd(WholeWave);
  std::int16_t p = 0;
  int rising = 0, falling = 0;
  std::size_t remembered = kWavHeaderSize;
  int label = 0;
  for (std::size_t at = kWavHeaderSize; at < end; at += 2) {
    const std::int16_t c = WavSampleAt(WholeWave, at);
    const std::size_t pos = at + 2;
    if (p <= 0 && c >= 0 && c > p) {
      if (++rising > falling + 1) rising = falling = 0;
      else remembered = pos;
    } else if (p >= 0 && c <= 0 && c < p) {
      if (++falling > rising + 1) rising = falling = 0;
      else remembered = pos;
    }
    if ((pos == remembered && rising == 1 && falling == 1) || pos == end) {
      const auto offset = static_cast<std::int32_t>(at);
      FirstPointOffsets.push_back(offset);
      LastPointOffsets.push_back(offset);
      ++label;
      fpList.Append(std::to_string(label));
      lpList.Append(std::to_string(label));
      rising = falling = 0;
    }
    p = c;
  }
  // First point k and last point k now bound cycle k.
  if (!FirstPointOffsets.empty()) {
    FirstPointOffsets.pop_back();
    fpList.RemoveAt(fpList.Last());
    LastPointOffsets.erase(LastPointOffsets.begin());
    lpList.RemoveAt(0);
  }
  // With fewer than two cuts no cycle exists, and the "0" placeholders return.
  if (LastPointOffsets.empty()) {
    fpList.Set({"0"}, 0);
    lpList.Set({"0"}, 0);
    FirstPointOffsets = {0};
    LastPointOffsets = {0};
  }
  // The default selection runs from the first cut to the last.
  fpList.Index = 0;
  lpList.Index = lpList.Last();
  FillSampleList();
}

void TGetWave::FillSampleList() {
  SampleList.Set({fpList.Index >= 0 ? fpList.Items[fpList.Index] : "0"}, 0);
}

// Selection is set to the header before the range check, so an empty range leaves a header-only
// selection. The range is bytes [first, last) of the whole wave.
void TGetWave::MakeSelection() {
  if (WholeWave.size() <= kWavHeaderSize) return;
  Selection = WholeWave.substr(0, kWavHeaderSize);
  const std::size_t a = static_cast<std::size_t>(FirstOffset());
  const std::size_t b = std::min(static_cast<std::size_t>(LastOffset()), WholeWave.size());
  if (b <= a) return;
  Selection += WholeWave.substr(a, b - a);
  SetMonoHeader(Selection);
}

// Silences bytes [first, last) in place; the wave's length is unchanged.
void TGetWave::ZeroToWMS() {
  const std::size_t a = static_cast<std::size_t>(FirstOffset());
  const std::size_t b = std::min(static_cast<std::size_t>(LastOffset()), WholeWave.size());
  if (WholeWave.size() <= kWavHeaderSize || b <= a) return;
  std::fill(WholeWave.begin() + static_cast<std::ptrdiff_t>(a), WholeWave.begin() + static_cast<std::ptrdiff_t>(b), '\0');
}

// A sample counts as inside when the offset just after it lies in [a, b). With a = 100 and b =
// 104, that is the samples at 98 and 100. Mode 0 keeps only those samples, any other mode drops
// them. A result without samples leaves the wave unchanged.
void TGetWave::DeleteWMSData(int mode) {
  const std::size_t a = static_cast<std::size_t>(FirstOffset());
  const std::size_t b = static_cast<std::size_t>(LastOffset());
  if (a >= b || WholeWave.size() <= kWavHeaderSize) return;
  std::string kept = WholeWave.substr(0, kWavHeaderSize);
  for (std::size_t at = kWavHeaderSize; at < SamplesEnd(WholeWave); at += 2) {
    const std::size_t q = at + 2;  // the offset just after the sample
    const bool inside = a <= q && q < b;
    if (inside == (mode == 0)) kept.append(WholeWave, at, 2);
  }
  if (!HasSamples(kept)) return;
  SetMonoHeader(kept);
  WholeWave = std::move(kept);
}

// An image without samples stops playback instead of playing.
void TGetWave::Play(const std::string& image) {
  if (!HasSamples(image)) {
    StopPlaying();
    return;
  }
  view_.PlayWave(image, PlayLoopChecked);
}

void TGetWave::StopPlaying() { view_.StopSound(); }

// The rotated selection is played once, then 20 steps of 10 copies each. Step i pads the period
// with i × i / 2 zero bytes, e.g. 8 bytes (4 silent samples) at i = 4 and 100 silent samples at i
// = 20.
void TGetWave::PlayTestLoop() {
  StopPlaying();
  if (Selection.size() > kLongestTestLoopSelection || !HasSamples(Selection)) {
    platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
    return;
  }
  // The selection stays rotated for later playing and saving.
  RotateWavToZeroCrossing(Selection);
  TestLoop = Selection;
  const std::string samples = Selection.substr(kWavHeaderSize);
  for (std::size_t i = 1; i <= 20; ++i) {
    std::string period = samples;
    while (kWavHeaderSize + period.size() < Selection.size() + i * i / 2) period.append(2, '\0');
    for (int repeat = 0; repeat < 10; ++repeat) TestLoop += period;
  }
  SetMonoHeader(TestLoop);
  Play(TestLoop);
}

// An empty name leaves the menu item as plain "Save file".
void TGetWave::SetSaveName() {
  SaveName = FreeNumberedName(platform_.Files(), WorkingFolder(), "KVWav.wav");
  OptionsList.Items[2] = SaveName.empty() ? "Save file" : "Save " + BaseName(SaveName);
}

void TGetWave::SaveSelection(const std::string& path) {
  StopPlaying();
  // The extension is compared case-insensitively, so ".WAV" passes.
  std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".wav") {
    platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
    return;
  }
  TFileSystem& files = platform_.Files();
  if (!CanCreateFile(files, path)) {
    view_.ShowMessage("Unable to save.", kCaption, TMessageIcon::Warning);
    return;
  }
  if (!HasSamples(Selection)) MakeSelection();
  if (!HasSamples(Selection)) {
    platform_.PlayCue(TCue::Bad, TCueMode::Asynchronous);
    return;
  }
  // Before saving, the polarity is flipped so the first nonzero sample is positive, the peak is
  // brought to 99 percent, and the header is rewritten.
  if (!FirstNonZeroSamplePositive(Selection)) InvertWav(Selection);
  if (WavPeakPercent(Selection) != kSavePercent) NormaliseWav(Selection, kSavePercent);
  SetMonoHeader(Selection);
  // Through a temporary file, so that a failed write never leaves a truncated sample.
  const std::string temporary = path + ".tmp";
  // On failure the temporary file is removed and the target path is left as it was.
  if (!files.WriteFile(temporary, Selection) || !files.RenameFile(temporary, path)) {
    files.DeleteFile(temporary);
    view_.ShowMessage("Unable to save.", kCaption, TMessageIcon::Warning);
    return;
  }
  SetSaveName();
  Focus = TWaveToolControl::FirstPoints;
  platform_.PlayCue(TCue::Good1, TCueMode::Asynchronous);
}

void TGetWave::OpenFile() {
  const auto path = view_.OpenFileDialog("Open file", "Audio PCM (*.wav)|*.wav", WorkingFolder());
  if (path) OpenWaveFile(*path);
}

// A load error leaves every field unchanged. A loaded image without samples replaces the wave and
// clears the cut points, but keeps the folder, selection and test loop.
void TGetWave::OpenWaveFile(const std::string& path) {
  std::string image;
  try {
    image = LoadCanonicalWavImage(platform_.Files(), platform_.WaveDecoder(), path);
  } catch (const EWaveError& error) {
    view_.ShowMessage(error.what(), kCaption, TMessageIcon::Error);
    return;
  }
  WholeWave = std::move(image);
  GetCutPoints();
  if (WholeWave.size() <= kWavHeaderSize) return;
  WavePath = FolderOf(path);
  SetSaveName();
  Selection.clear();
  TestLoop.clear();
  platform_.PlayCue(TCue::Good1, TCueMode::Asynchronous);
  Focus = TWaveToolControl::FirstPoints;
}

void TGetWave::RecordFailed() {
  view_.ShowMessage("Unable to record.", kCaption, TMessageIcon::Error);
}

// An empty name means no free numbered file exists. WavePath then holds the file's path, and
// WorkingFolder still derives the folder from it.
void TGetWave::RecordChunk() {
  TFileSystem& files = platform_.Files();
  const std::string path = FreeNumberedName(files, WorkingFolder(), "KVRec.wav");
  if (path.empty()) {
    RecordFailed();
    return;
  }
  WavePath = path;
  if (files.FileExists(path)) files.DeleteFile(path);
  // A 48-byte image, above 46, so WriteWavHeader fills in its header before the empty file is
  // written.
  std::string empty(kWavHeaderSize + 4, '\0');
  WriteWavHeader(empty, 44100, 1);
  if (!files.WriteFile(path, empty) || !view_.StartRecording(path)) {
    files.DeleteFile(path);
    RecordFailed();
    return;
  }
  recording_ = true;
  OptionsList.Items[1] = "Stop rec";
  platform_.PlayCue(TCue::Good1, TCueMode::Asynchronous);
}

// The file is deleted both before StopRecording and after loading, so the recording is kept only
// in memory. It is re-headed as 44100 Hz mono and normalised before the cut points are found.
void TGetWave::SaveRecordedChunk() {
  if (!recording_) return;
  recording_ = false;
  OptionsList.Items[1] = "Record file";
  TFileSystem& files = platform_.Files();
  files.DeleteFile(WavePath);
  std::string image;
  bool saved = view_.StopRecording(WavePath);
  if (saved) {
    try {
      image = LoadCanonicalWavImage(files, platform_.WaveDecoder(), WavePath);
    } catch (const EWaveError&) {
      saved = false;
    }
  }
  files.DeleteFile(WavePath);
  if (!saved || !HasSamples(image)) {  // a recording without data failed
    RecordFailed();
    return;
  }
  WholeWave = std::move(image);
  WriteWavHeader(WholeWave, 44100, 1);
  NormaliseWav(WholeWave, kSavePercent);
  GetCutPoints();
  SetSaveName();
  platform_.PlayCue(TCue::Good1, TCueMode::Asynchronous);
}

}  // namespace vornkv
