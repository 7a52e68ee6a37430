// The folder question at open, with real dialogs: the input dialog, what the answer does,
// the remembered-folder file in the Temp folder and its marker times.
#include <algorithm>

#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

// Counts only the input dialogs among all the dialogs seen during an open.
int InputDialogs(const std::vector<TSeenDialog>& seen) {
  return static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const TSeenDialog& d) { return d.IsInputDialog; }));
}

// Returns a pointer into seen, valid only while that vector lives, or nullptr when no input dialog
// appeared.
const TSeenDialog* FirstInputDialog(const std::vector<TSeenDialog>& seen) {
  const auto found = std::find_if(seen.begin(), seen.end(), [](const TSeenDialog& d) { return d.IsInputDialog; });
  return found == seen.end() ? nullptr : &*found;
}

// Checks the count first. Caption, prompt and proposed folder are checked on the first input
// dialog only, and skipped when there is none.
void CheckAskedOnce(const std::vector<TSeenDialog>& seen, const TScenario& scenario) {
  Check(InputDialogs(seen) == 1, "the folder question was asked once, asked " + std::to_string(InputDialogs(seen)));
  if (const TSeenDialog* dialog = FirstInputDialog(seen)) {
    Check(dialog->Caption == L"Vorn Kv", "caption \"" + Utf8(dialog->Caption) + "\"");
    Check(dialog->Text == L"Pgm and Wav path:", "prompt \"" + Utf8(dialog->Text) + "\"");
    Check(dialog->Proposed == scenario.DefaultUserFolder, "proposed \"" + Utf8(dialog->Proposed) + "\"");
  }
}

void CheckProgramFolder(const std::wstring& userFolder) {
  Check(FolderExists(JoinPath(userFolder, L"kvPgm")), "program folder made in " + Utf8(userFolder));
}

}  // namespace

void RunFolderQuestionCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  RunCase("folder question: a confirmed folder is remembered, stamped and used without asking again", [&] {
    const TScenario s = MakeScenario(workRoot, L"confirmed");
    // A name with non-ASCII characters, so the remembered path is checked with them in it.
    const std::wstring chosen = JoinPath(s.Root, L"\u00DCn\u00EFc\u00F8d\u00E9 \u97F3 folder");
    CreateFolders(chosen);
    {
      // The instance ends at the block's close, before the temp file and the folders are checked.
      TPluginInstance plugin(library);
      CheckAskedOnce(OpenPlugin(plugin, {true, chosen, false}), s);
    }
    CheckTempFile(s, chosen);
    CheckProgramFolder(chosen);
    Check(!FolderExists(JoinPath(s.DefaultUserFolder, L"kvPgm")), "nothing made in the proposed folder");

    // The program folder is removed, so the second open shows it uses the remembered folder by
    // making the program folder there again.
    RemoveDirectoryW(JoinPath(chosen, L"kvPgm").c_str());
    TPluginInstance again(library);
    const auto seen = OpenPlugin(again, {});
    Check(InputDialogs(seen) == 0, "the next open asks nothing");
    CheckProgramFolder(chosen);
  });

  struct TAnswerCase {
    const char* Name;
    bool Confirm;
    std::wstring Entry;  // relative to the scenario root unless absolute
    bool ExpectDefault;  // else the remembered folder is ExpectedFolder
    std::wstring ExpectedFolder;
  };
  // Each row gives the answer, the typed entry, and where the remembered folder should point
  // afterwards.
  const TAnswerCase answers[] = {
      {"an empty entry stands for Y:\\VK_NROV", true, L"", false, L"Y:\\VK_NROV"},
      {"a folder that does not exist keeps the proposed folder", true, L"missing\\folder", true, L""},
      {"Cancel keeps the proposed folder", false, L"", true, L""},
  };
  for (const TAnswerCase& answer : answers) {
    RunCase(std::string("folder question: ") + answer.Name, [&] {
      // Each scenario is named by the first 12 characters of its case name: "an empty ent", "a
      // folder tha" and "Cancel keeps", all distinct.
      const TScenario s = MakeScenario(workRoot, Wide(answer.Name).substr(0, 12));
      // An empty entry stays empty instead of becoming the scenario root.
      const std::wstring entry = answer.Entry.empty() ? L"" : JoinPath(s.Root, answer.Entry);
      TPluginInstance plugin(library);
      CheckAskedOnce(OpenPlugin(plugin, {answer.Confirm, entry, false}), s);
      const std::wstring expected = answer.ExpectDefault ? s.DefaultUserFolder : answer.ExpectedFolder;
      CheckTempFile(s, expected);
      if (answer.ExpectDefault) CheckProgramFolder(expected);
      // Only the missing-folder row has a non-empty entry, and that folder must still not exist
      // afterwards.
      if (!entry.empty()) Check(!FolderExists(entry), "the missing folder is not made");
    });
  }

  RunCase("folder question: a temp file with a foreign time is replaced without asking", [&] {
    const TScenario s = MakeScenario(workRoot, L"foreign");
    const std::wstring other = JoinPath(s.Root, L"other");
    CreateFolders(other);
    // Stamped with the current time instead of MarkerFileTime, so the file's time is not the
    // marker's.
    WriteTempFile(s, other, Now());
    TPluginInstance plugin(library);
    Check(InputDialogs(OpenPlugin(plugin, {})) == 0, "no question");
    CheckTempFile(s, s.DefaultUserFolder);
    CheckProgramFolder(s.DefaultUserFolder);
    Check(!FolderExists(JoinPath(other, L"kvPgm")), "the foreign file's folder is not used");
  });

  RunCase("folder question: without a Temp setting the question comes and nothing is written", [&] {
    const TScenario s = MakeScenario(workRoot, L"no-temp");
    // Removing Temp from the environment key takes away the folder for the remembered-folder file.
    DeleteRegistryValue(kEnvironmentKey, L"Temp");
    // A relative temp file would land in the current folder.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    // The current folder moves to the scenario root so that a relatively placed file would be
    // caught there. It is restored before the checks.
    SetCurrentDirectoryW(s.Root.c_str());
    {
      TPluginInstance plugin(library);
      CheckAskedOnce(OpenPlugin(plugin, {}), s);
    }
    SetCurrentDirectoryW(previous);
    CheckProgramFolder(s.DefaultUserFolder);
    // The question is asked and the proposed folder used, yet no vorn_kvst.tmp lands in the
    // current folder.
    Check(!FileExists(JoinPath(s.Root, L"vorn_kvst.tmp")), "no temp file in the current folder");
  });
}

}  // namespace wine_test
