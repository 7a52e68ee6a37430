#include "FakePlatform.h"

#include "InternalPgm.h"

namespace vornkv {
namespace {

// In-process tests open modules by the hundred and count their slots: they start from an
// empty built-in store and supply the texts they need. The built-in texts themselves are
// tested through the plug-in binary (tests/builtin).
const bool kBuiltInStoreEmptied = (ReplaceInternalPrograms({}), true);

}  // namespace

std::optional<std::string> TFakePlatform::AskText(const std::string& caption, const std::string& prompt,
                                                  const std::string& proposed) {
  Questions.push_back({caption, prompt, proposed});
  if (TextAnswers.empty()) return proposed;
  auto answer = TextAnswers.front();
  TextAnswers.pop_front();
  return answer;
}

bool TFakePlatform::AskYesNo(const std::string& caption, const std::string& text, bool defaultYes) {
  YesNoQuestions.push_back({caption, text, {}});
  if (YesNoAnswers.empty()) return defaultYes;
  const bool answer = YesNoAnswers.front();
  YesNoAnswers.pop_front();
  return answer;
}

std::vector<TCue> TFakePlatform::CueNames() const {
  std::vector<TCue> names;
  for (const auto& played : Cues) names.push_back(played.Cue);
  return names;
}

}  // namespace vornkv
