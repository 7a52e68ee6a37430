// TGetWave: the wave file tool's model. It holds the whole wave, the selection and the test
// loop as canonical WAV images, the cut points found in the wave and the window's lists,
// and acts on the keys the window passes on. Runs on the window's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform.h"
#include "WaveToolView.h"

namespace vornkv {

// Key codes as the window receives them (Windows virtual keys).
namespace wavekeys {
inline constexpr int kEnter = 0x0D, kShift = 0x10, kControl = 0x11, kEscape = 0x1B, kSpace = 0x20;
inline constexpr int kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24;
inline constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kDelete = 0x2E;
inline constexpr int kDigit0 = 0x30, kDigit9 = 0x39, kT = 0x54, kV = 0x56;
}  // namespace wavekeys

struct TKeyShift {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Any() const { return Shift || Ctrl || Alt; }
};

enum class TWaveToolControl { OptionsList, FirstPoints, LastPoints, SampleList, PlayLoop };

// A check list box: its items, which were visited (ticked) and the cursor.
struct TCheckList {
  std::vector<std::string> Items;
  std::vector<bool> Checked;
  int Index = -1;

  void Set(std::vector<std::string> items, int index);
  void Append(const std::string& item);
  void RemoveAt(int index);
  int Last() const { return static_cast<int>(Items.size()) - 1; }
  bool Empty() const { return Items.empty(); }
};

class TGetWave {
 public:
  static constexpr const char* kCaption = "Wav file";

  // `wavePath`: the working folder, ending in the platform's separator.
  TGetWave(TPlatform& platform, TWaveToolView& view, std::string wavePath);

  // Keys as the window receives them, before its controls. KeyDown answers true when the
  // key is consumed (the focused control must not act on it).
  bool FormKeyDown(int key, TKeyShift shift);
  void FormKeyUp(int key, TKeyShift shift);
  void FormCloseQuery() { StopPlaying(); }

  void GetCutPoints();
  void MakeSelection();
  void ZeroToWMS();
  void DeleteWMSData(int mode);  // 0 keeps only the selection, 1 removes it
  void Play(const std::string& image);
  void StopPlaying();
  void PlayTestLoop();  // the T key
  void SaveSelection(const std::string& path);
  void OpenFile();                         // the file dialog, then OpenWaveFile
  void OpenWaveFile(const std::string& path);
  void RecordChunk();
  void SaveRecordedChunk();

  bool Recording() const { return recording_; }

  // The window's state, read by the window to show it and by the tests.
  TCheckList OptionsList;
  TCheckList fpList;
  TCheckList lpList;
  TCheckList SampleList;
  bool PlayLoopChecked = true;
  TWaveToolControl Focus = TWaveToolControl::OptionsList;

  std::string WholeWave;
  std::string Selection;
  std::string TestLoop;
  std::vector<std::int32_t> FirstPointOffsets;
  std::vector<std::int32_t> LastPointOffsets;
  std::string SaveName;
  std::string WavePath;

 private:
  TCheckList* FocusedList();
  void MoveListCursor(TCheckList& list, int key);
  void Navigate(int key);
  void AskAndDelete(const std::string& question, int mode);
  void SetSaveName();
  void FillSampleList();
  bool SelectionIsWholeWave() const;
  std::string WorkingFolder() const;
  void RecordFailed();
  // The offsets of the selected first and last point (0 when the lists are empty).
  std::int32_t FirstOffset() const;
  std::int32_t LastOffset() const;

  TPlatform& platform_;
  TWaveToolView& view_;
  std::uint32_t lastKeyTime_ = 0;
  bool keyTimeKnown_ = false;
  bool recording_ = false;
};

}  // namespace vornkv
