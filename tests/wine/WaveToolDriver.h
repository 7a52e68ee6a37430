// Helpers that drive the wave tool's window from a second thread: the fixture sine, the
// tool and its four check lists found, key presses (posted to a control, or real ones
// through SendInput) and the "Open file" dialog answered with a path.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wine_test {

// 500 samples of a sine of period 100 with no sample exactly 0: five cycles. A negative
// amplitude starts each cycle falling.
std::string SineImage(double amplitude = 10000.0);
// Cycle `cycle` (1-based) of SineImage(amplitude) as the tool saves it after T: rotated to
// its first zero crossing, inverted if it starts negative, normalised to 99 %.
std::string SavedCycle(int cycle, double amplitude = 10000.0);

// A visible top-level window of this class and caption (waits up to 10 s).
HWND WaitForWindow(const wchar_t* className, const wchar_t* caption);
bool WaitUntilGone(HWND window, DWORD milliseconds);

struct TToolControls {
  HWND Lists[4] = {};  // options, first points, last points, sample
  bool Found = false;
};
TToolControls ControlsOf(HWND tool);
std::wstring ItemText(HWND list, int index);

// A press and a release sent to a control (each handled, dialogs included, before the next),
// then a pause past the tool's 50 ms key filter.
void Press(HWND control, UINT key);

struct TKey {
  WORD Key;
  bool Shift = false;
  bool Alt = false;
};
// Real key presses for the thread of `receiver`, each followed by the same pause.
void TypeKeys(HWND receiver, const std::vector<TKey>& keys);

// Waits for the "Open file" dialog and answers it with `path`.
void AnswerOpenDialog(const std::wstring& path);

}  // namespace wine_test
