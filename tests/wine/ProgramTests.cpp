// Programs under Windows: the "Load programs?" box found by its caption and answered, a
// save into a program folder with a name beyond the code page, and the saved file listed
// and selectable in a new instance.
#include <algorithm>

#include "Scenario.h"
#include "WineTest.h"
#include "WineTests.h"

namespace wine_test {
namespace {

constexpr int kSaveProgramIndex = 856;

bool AskedToLoadPrograms(const std::vector<TSeenDialog>& seen) {
  return std::any_of(seen.begin(), seen.end(), [](const TSeenDialog& d) {
    return !d.IsInputDialog && d.Caption == L"Vorn Kv" && d.Text == L"Load programs?";
  });
}

}  // namespace

void RunProgramCases(const TPluginLibrary& library, const std::wstring& workRoot) {
  RunCase("programs: a host's save reaches nothing; a program in a unicode folder loads in the next instance", [&] {
    const TScenario s = MakeScenario(workRoot, L"programs");
    // The folder comes from the folder question (the plug-in remembers it as UTF-8).
    const std::wstring user = JoinPath(s.Root, L"M\u00FAsica \u97F3\u697D");
    CreateFolders(user);
    const std::wstring program = JoinPath(user, L"kvPgm");
    {
      TPluginInstance plugin(library);
      const auto seen = OpenPlugin(plugin, {true, user, true});
      Check(AskedToLoadPrograms(seen), "the question \"Load programs?\" with caption \"Vorn Kv\"");
      Check(plugin.Effect()->numPrograms == 270, "no user programs yet: the 269 built-ins and Merge PGMs, " +
                                                     std::to_string(plugin.Effect()->numPrograms));
      // "Save Program" belongs to the editor: a host restoring or sweeping it saves nothing.
      plugin.SetParameter(kSaveProgramIndex, 1.0f);
      Check(plugin.GetParameter(kSaveProgramIndex) == 0.0f, "the command reads 0");
    }
    Check(!FileExists(JoinPath(program, L"KVPgm000.pgm")), "nothing saved by the host");
    std::string text = "4\r\n";
    for (int i = 1; i < 154; ++i) text += i == 153 ? "14\r\n" : "0\r\n";
    WriteBytes(JoinPath(program, L"Canci\u00F3n.pgm"), text);

    TPluginInstance again(library);
    const auto seen = OpenPlugin(again, {false, L"", true});
    Check(AskedToLoadPrograms(seen), "asked again");
    Check(again.Effect()->numPrograms == 271, "the built-ins, the user's program and Merge PGMs, " +
                                                  std::to_string(again.Effect()->numPrograms));
    const TStringCall builtIn = CallString(again, vst2::kGetProgramNameIndexed, 0, 64);
    Check(builtIn.Text == "_1-osc White noise 01", "program 0 is \"" + builtIn.Text + "\"");
    const TStringCall userProgram = CallString(again, vst2::kGetProgramNameIndexed, 269, 64);
    Check(userProgram.Text == "Canci\xC3\xB3n", "program 269 is \"" + userProgram.Text + "\"");
    const TStringCall last = CallString(again, vst2::kGetProgramNameIndexed, 270, 64);
    Check(last.Text == "Merge PGMs", "program 270 is \"" + last.Text + "\"");
  });

  RunCase("programs: answering No keeps only Init", [&] {
    const TScenario s = MakeScenario(workRoot, L"programs-no");
    const std::wstring user = JoinPath(s.Root, L"user");
    CreateFolders(JoinPath(user, L"kvPgm"));
    WriteTempFile(s, user, MarkerFileTime());
    std::string text;
    for (int i = 0; i < 154; ++i) text += i == 0 ? "1\r\n" : "0\r\n";
    WriteBytes(JoinPath(JoinPath(user, L"kvPgm"), L"Sine.pgm"), text);
    TPluginInstance plugin(library);
    Check(AskedToLoadPrograms(OpenPlugin(plugin, {false, L"", false})), "asked");
    Check(plugin.Effect()->numPrograms == 1, "only Init");
  });
}

}  // namespace wine_test
