#include "FakePlatform.h"

namespace vornkv {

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
