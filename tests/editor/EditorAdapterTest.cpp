// The binary interface's editor calls: answered only when the library has a window to
// give, the size before and after opening, one window at a time, forwarded keys with
// their modifiers, and bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FakePlatform.h"
#include "Vst2Adapter.h"
#include "VornKvModule.h"

namespace vornkv {
namespace {

// Outlives the windows, so the test can read the counts after the adapter has destroyed them.
struct TWindowLog {
  int Made = 0, Opened = 0, Destroyed = 0;
  std::vector<std::vector<int>> Keys;  // {down, character, key, modifiers}
};

// A fixed 200 × 98 window that logs its key calls and reports key-downs as used and key-ups as
// unused; the dispatch results echo these answers.
class TFakeWindow final : public TEditorWindow {
 public:
  explicit TFakeWindow(TWindowLog& log) : log_(log) { ++log_.Made; }
  ~TFakeWindow() override { ++log_.Destroyed; }
  bool Open(void* parent) override {
    handle_ = parent;
    ++log_.Opened;
    return true;
  }
  void* Handle() const override { return handle_; }
  int Width() const override { return 200; }
  int Height() const override { return 98; }
  bool ForwardedKeyDown(int character, int key, int modifiers) override {
    log_.Keys.push_back({1, character, key, modifiers});
    return true;
  }
  bool ForwardedKeyUp(int character, int key, int modifiers) override {
    log_.Keys.push_back({0, character, key, modifiers});
    return false;
  }

 private:
  TWindowLog& log_;
  void* handle_ = nullptr;
};

struct TAdapterFixture {
  TWindowLog Log;
  // Created with new; the destructor ends it by dispatching kClose.
  TVst2Adapter* Adapter = new TVst2Adapter(nullptr, std::make_unique<TFakePlatform>(), [](TPlatform&) {
    return std::make_unique<TVSTModule>();
  });
  ~TAdapterFixture() { Dispatch(vst2::kClose); }
  vst2::IntPtr Dispatch(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                        float opt = 0.0f) {
    vst2::Effect* effect = Adapter->Effect();
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  // Until this runs the adapter has no editor factory, so its flags do not claim an editor.
  void GiveWindow() {
    Adapter->SetEditorFactory([this](TVSTModule&) { return std::make_unique<TFakeWindow>(Log); });
  }
};

TEST(EditorAdapter, WithoutAWindowNoEditorIsClaimed) {
  TAdapterFixture f;
  EXPECT_EQ(f.Adapter->Effect()->flags & vst2::kFlagHasEditor, 0);
  int parent = 0;
  EXPECT_EQ(f.Dispatch(vst2::kEditOpen, 0, 0, &parent), 0);
}

TEST(EditorAdapter, OpensOneWindowAtATimeAndForwardsKeys) {
  TAdapterFixture f;
  f.GiveWindow();
  EXPECT_NE(f.Adapter->Effect()->flags & vst2::kFlagHasEditor, 0);

  vst2::Rect* rect = nullptr;
  // kEditGetRect writes a rectangle pointer into ptr and answers 1 before any open, with the
  // window's 200 × 98 size.
  ASSERT_EQ(f.Dispatch(vst2::kEditGetRect, 0, 0, &rect), 1) << "the size is known before opening";
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 200);
  EXPECT_EQ(rect->bottom - rect->top, 98);
  EXPECT_EQ(f.Log.Opened, 0);
  // With a null ptr there is nowhere to write the pointer, so the answer is 0.
  EXPECT_EQ(f.Dispatch(vst2::kEditGetRect), 0) << "no place to write";

  EXPECT_EQ(f.Dispatch(vst2::kEditOpen), 0) << "no parent window";
  int parent = 0;
  EXPECT_EQ(f.Dispatch(vst2::kEditOpen, 0, 0, &parent), 1);
  // A second open with a parent also succeeds; the counts show the first window was destroyed when
  // the second was made.
  EXPECT_EQ(f.Dispatch(vst2::kEditOpen, 0, 0, &parent), 1);
  EXPECT_EQ(f.Log.Opened, 2);
  EXPECT_EQ(f.Log.Made - f.Log.Destroyed, 1) << "a second open replaces the first window";

  // opt carries the modifiers as a float: 9.0 arrives as shift plus control, while NaN, 1e30 and
  // the key -5 all arrive as 0.
  EXPECT_EQ(f.Dispatch(vst2::kEditKeyDown, 'a', 14, nullptr, 9.0f), 1);
  EXPECT_EQ(f.Dispatch(vst2::kEditKeyUp, 0, 14, nullptr, NAN), 0);
  EXPECT_EQ(f.Dispatch(vst2::kEditKeyDown, 0, -5, nullptr, 1e30f), 1);
  ASSERT_EQ(f.Log.Keys.size(), 3u);
  EXPECT_EQ(f.Log.Keys[0], (std::vector<int>{1, 'a', 14, kForwardedShift | kForwardedControl}));
  EXPECT_EQ(f.Log.Keys[1], (std::vector<int>{0, 0, 14, 0})) << "modifiers that are no number count as none";
  EXPECT_EQ(f.Log.Keys[2], (std::vector<int>{1, 0, 0, 0}));

  EXPECT_EQ(f.Dispatch(vst2::kEditIdle), 0);
  // Closing destroys the window, after which a key-down finds no window and answers 0.
  EXPECT_EQ(f.Dispatch(vst2::kEditClose), 1);
  EXPECT_EQ(f.Log.Made, f.Log.Destroyed);
  EXPECT_EQ(f.Dispatch(vst2::kEditKeyDown, 0, 14), 0) << "no window: no key used";
}

}  // namespace
}  // namespace vornkv
