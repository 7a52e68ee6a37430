// TVSTSSModule, the plug-in: all state of the instrument and the handlers of the
// framework's events. Parameters, MIDI, audio and commands live in files of their own;
// this file holds the state and the start-up sequence.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AudioNotices.h"
#include "EditorNotes.h"
#include "LatchedRecord.h"
#include "MidiEventQueue.h"
#include "ModuleVoiceContext.h"
#include "OscilatorSettings.h"
#include "Platform.h"
#include "ProgramFileWorker.h"
#include "Relaxed.h"
#include "ShortLock.h"
#include "VSTModule.h"
#include "VoiceList.h"
#include "WaveForm.h"

namespace vornkv {

inline constexpr int kOscilatorCount = 8;
inline constexpr int kParametersPerOscilator = 100;
inline constexpr int kParameterCount = 857;
inline constexpr int kBuiltInWaveFormCount = 249;
inline constexpr int kLFOTableWaveForm = 96;

// The fixed local date and time stamped on every file the plug-in writes for itself and
// compared with a file's last-write time to recognise such a file.
inline constexpr TLocalDateTime kFileMarkerTime{2001, 1, 1, 1, 1};

// Texts of the folder question at open.
inline constexpr const char* kFolderQuestionCaption = "Vorn Kv";
inline constexpr const char* kFolderQuestionPrompt = "Pgm and Wav path:";
inline constexpr const char* kEmptyEntryFolder = "Y:\\VK_NROV";

class TVSTSSModule : public TVSTModule {
 public:
  explicit TVSTSSModule(TPlatform& platform);
  ~TVSTSSModule() override;

  void VSTModuleOpen() override;
  void VSTModuleProcess(const float* const* inputs, float* const* outputs, int frames) override;
  void VSTModuleProcessMidi(const TMidiEvent& event) override { HandleMidi(event); }
  void VSTModuleQueueMidi(const TMidiEvent& event) override;

  // Host-facing text of a value: the words of the parameter's value list ("Saw 1", "Yes").
  std::string ParameterDisplay(int index, float value) const override;
  // A number in the parameter's own units, or a word of its value list ("Sample", "Piano"),
  // compared ignoring case.
  std::optional<float> ParameterValueOfText(int index, const std::string& text) const override;
  // The bank or the current program as the host keeps it in a project (HostState.cpp).
  std::string GetChunk(bool currentProgramOnly) override;
  bool SetChunk(bool currentProgramOnly, const char* data, std::size_t size) override;
  void RestoreStartUpSound(const std::vector<int>& edits);
  // A value read from a project or a program file, held to the range a host can send (a
  // damaged file must not reach settings that take seconds per block or blow up the level).
  float HeldToRange(int index, float value) const;
  void HoldToRanges(std::vector<float>& values) const;

  // A parameter's value as the sound holds it now, in its own units (LiveValues.cpp).
  double LiveParameterValue(int index) const;
  // The host reads the live values until a program is applied.
  void TakeStartUpValues();

  // A new list of the full paths below the pattern's folder, at any depth, whose names match
  // the pattern's mask ("folder/*.wav"). Links to folders are not followed.
  std::vector<std::string> ListFilesRecursive(const std::string& pattern);

  // A copy of oscillator k's settings; the only way voices, the editor and saving read them.
  // Any thread, the audio thread included: lock-free, it never waits for a writer. An
  // empty record for k outside 0..7.
  TOscilatorSettings OscilatorSettings(int k) const;

  // The writers' door to the settings: while one exists, its thread alone may change
  // OscSettings, OscOff and OscOffSavedType; when it ends, the records it touched are
  // published to OscilatorSettings. Hold it only for a few stores: no cue, no allocation.
  class TSettingsEdit {
   public:
    explicit TSettingsEdit(TVSTSSModule& module) : module_(module) { module_.settingsLock_.lock(); }
    ~TSettingsEdit();
    TSettingsEdit(const TSettingsEdit&) = delete;
    TSettingsEdit& operator=(const TSettingsEdit&) = delete;
    // Oscillator k's master record, marked for publication.
    TOscilatorSettings& operator[](int k) {
      touched_ |= 1u << k;
      return module_.OscSettings[k];
    }

   private:
    TVSTSSModule& module_;
    unsigned touched_ = 0;
  };

  TPlatform& Platform() { return platform_; }
  TFileSystem& Files() { return platform_.Files(); }
  void PlayCue(TCue cue, TCueMode mode = TCueMode::Asynchronous) { platform_.PlayCue(cue, mode); }

  // ---- parameter handlers (the parameter table wires them to their rows) ----
  // Oscillator rows: (index 100·k + j, value in the row's own units).
  void VSTSSModuleOscsTypeChange(int index, float& value);
  void VSTSSModuleOscsAttackChange(int index, float& value);
  void VSTSSModuleOscsDecayChange(int index, float& value);
  void VSTSSModuleOscsBreakPointChange(int index, float& value);
  void VSTSSModuleOscsSustainAttackChange(int index, float& value);
  void VSTSSModuleOscsSustainChange(int index, float& value);
  void VSTSSModuleOscsReleaseChange(int index, float& value);
  void VSTSSModuleOscsLevelChange(int index, float& value);
  void VSTSSModuleOscsIntervalChange(int index, float& value);
  void VSTSSModuleOscsDetuneChange(int index, float& value);
  void VSTSSModuleOscsDelayChange(int index, float& value);
  void VSTSSModuleOscsShiftStartChange(int index, float& value);
  void VSTSSModuleOscsShiftEndChange(int index, float& value);
  void VSTSSModuleOscsShiftSpeedChange(int index, float& value);
  void VSTSSModuleOscsAM1Change(int index, float& value);
  void VSTSSModuleOscsAM2Change(int index, float& value);
  void VSTSSModuleOscsFixedAM1Change(int index, float& value);
  void VSTSSModuleOscsFixedAM2Change(int index, float& value);
  void VSTSSModuleOscsVelocitySenseChange(int index, float& value);
  void VSTSSModuleOscsAttackSenseChange(int index, float& value);
  void VSTSSModuleOscsDecaySenseChange(int index, float& value);
  void VSTSSModuleOscsSustainAttackSenseChange(int index, float& value);
  void VSTSSModuleOscsPhaseInvertedChange(int index, float& value);
  void VSTSSModuleOscsHPFChange(int index, float& value);
  void VSTSSModuleOscsHPFAttackChange(int index, float& value);
  void VSTSSModuleOscsHPFDecayChange(int index, float& value);
  void VSTSSModuleOscsHPFSustainChange(int index, float& value);
  void VSTSSModuleOscsHPFReleaseChange(int index, float& value);
  void VSTSSModuleOscsHPFAttackSenseChange(int index, float& value);
  void VSTSSModuleOscsHPFDecaySenseChange(int index, float& value);
  void VSTSSModuleOscsHPFSustainSenseChange(int index, float& value);
  void VSTSSModuleOscsHPFReleaseSenseChange(int index, float& value);
  void VSTSSModuleOscsVCADepthChange(int index, float& value);
  void VSTSSModuleOscsVCAWaveFormChange(int index, float& value);
  void VSTSSModuleOscsVCASpeedChange(int index, float& value);
  void VSTSSModuleOscsVibratoDepthChange(int index, float& value);
  void VSTSSModuleOscsVibratoWaveFormChange(int index, float& value);
  void VSTSSModuleOscsVibratoSpeedChange(int index, float& value);
  void VSTSSModuleOscsLFODelayChange(int index, float& value);
  void VSTSSModuleOscsPortamentoTimeChange(int index, float& value);
  void VSTSSModuleOscsNoisyChange(int index, float& value);
  void VSTSSModuleOscsShiftToChange(int index, float& value);
  void VSTSSModuleOscsAM1ToChange(int index, float& value);
  void VSTSSModuleOscsLPFAttackChange(int index, float& value);
  void VSTSSModuleOscsLPFDecayChange(int index, float& value);
  void VSTSSModuleOscsLPFBreakPointChange(int index, float& value);
  void VSTSSModuleOscsLPFSustainAttackChange(int index, float& value);
  void VSTSSModuleOscsLPFSustainChange(int index, float& value);
  void VSTSSModuleOscsLPFReleaseChange(int index, float& value);
  void VSTSSModuleOscsLPFVelocitySenseChange(int index, float& value);
  void VSTSSModuleOscsLPFAttackSenseChange(int index, float& value);
  void VSTSSModuleOscsLPFDecaySenseChange(int index, float& value);
  void VSTSSModuleOscsLPFSustainAttackSenseChange(int index, float& value);
  void VSTSSModuleOscsLPFReleaseSenseChange(int index, float& value);
  void VSTSSModuleOscsCutoffChange(int index, float& value);
  void VSTSSModuleOscsResonanceChange(int index, float& value);
  void VSTSSModuleOscsApplyAM1Change(int index, float& value);
  void VSTSSModuleOscsApplyAM2Change(int index, float& value);
  void VSTSSModuleOscsDriveChange(int index, float& value);
  void VSTSSModuleOscsLPFWaveFormChange(int index, float& value);
  void VSTSSModuleOscsLPFSpeedChange(int index, float& value);
  void VSTSSModuleOscsRealSoundChange(int index, float& value);
  void VSTSSModuleOscsLPFKeyTrackChange(int index, float& value);
  void VSTSSModuleOscsPitchADDepthChange(int index, float& value);
  void VSTSSModuleOscsPitchADWaveFormChange(int index, float& value);
  void VSTSSModuleOscsPitchADSpeedChange(int index, float& value);
  void VSTSSModuleOscsPitchADSenseChange(int index, float& value);
  void VSTSSModuleOscsAM1LevelChange(int index, float& value);
  void VSTSSModuleOscsAM2LevelChange(int index, float& value);
  void VSTSSModuleOscsLFOAttackChange(int index, float& value);
  void VSTSSModuleOscsLPFCenterKeyChange(int index, float& value);
  void VSTSSModuleOscsVelocityBoundsChange(int index, float& value);
  void VSTSSModuleOscsSampleLoopStartChange(int index, float& value);
  void VSTSSModuleOscsLoFiStartChange(int index, float& value);
  void VSTSSModuleOscsQWaveFormChange(int index, float& value);
  void VSTSSModuleOscsQSpeedChange(int index, float& value);
  void VSTSSModuleOscsInvertCutoffChange(int index, float& value);
  void VSTSSModuleOscsSmoothCutoffChange(int index, float& value);
  void VSTSSModuleOscsAMTrackOffChange(int index, float& value);
  void VSTSSModuleOscsAMModTypeChange(int index, float& value);
  void VSTSSModuleOscsForceCycleChange(int index, float& value);
  void VSTSSModuleOscsForceCycleFixedChange(int index, float& value);
  void VSTSSModuleOscsReverseSampleChange(int index, float& value);
  void VSTSSModuleOscsSampleLoopWaveChange(int index, float& value);
  void VSTSSModuleOscsAttack2Change(int index, float& value);
  void VSTSSModuleOscsLPFAttack2Change(int index, float& value);
  void VSTSSModuleOscsADSRKeyTrackChange(int index, float& value);
  void VSTSSModuleOscsSplitChange(int index, float& value);
  void VSTSSModuleOscsNotUsed1Change(int index, float& value);
  void VSTSSModuleOscsSinesStringChange(int index, float& value);
  void VSTSSModuleOscsLoFiSampleIndexChange(int index, float& value);
  void VSTSSModuleOscsSampleFileIndexChange(int index, float& value);
  // Global rows.
  void VSTSSModuleMonophonicParameterChange(int index, float& value);
  void VSTSSModuleDriveParameterChange(int index, float& value);
  void VSTSSModuleLPFCutoffParameterChange(int index, float& value);
  void VSTSSModuleLPFResonanceParameterChange(int index, float& value);
  void VSTSSModuleLPFWaveFormParameterChange(int index, float& value);
  void VSTSSModuleLPFSpeedParameterChange(int index, float& value);
  void VSTSSModuleNotUsed1ParameterChange(int index, float& value);
  void VSTSSModuleMergePGMsParameterChange(int index, float& value);
  void VSTSSModuleHelpLngParameterChange(int index, float& value);
  void VSTSSModuleTransposeParameterChange(int index, float& value);
  void VSTSSModuleGlobalDetuneParameterChange(int index, float& value);
  void VSTSSModuleLevelWarningParameterChange(int index, float& value);
  void VSTSSModuleLevelParameterChange(int index, float& value);
  void VSTSSModuleOscilatorsOffOn(int index, float& value);
  void VSTSSModuleCopyOscilator(int index, float& value);
  void VSTSSModuleSaveProgram(int index, float& value);

  // ---- module state ----
  // The master records: written only inside a TSettingsEdit, read by others only through
  // OscilatorSettings(k).
  std::array<TOscilatorSettings, kOscilatorCount> OscSettings{};
  std::array<TRelaxed<std::int32_t>, kOscilatorCount> OscOffSavedType{};
  std::array<TRelaxed<std::uint8_t>, kOscilatorCount> OscOff{};
  TRelaxed<std::uint8_t> MaxVoices{0};

  TRelaxed<float> Monophonic, ModuleDrive, OutputLevel, GlobalLPFCutoff, GlobalLPFWaveForm,
      GlobalLPFSpeed, HelpLanguage, Transpose, GlobalDetune, LevelWarning;
  TRelaxed<float> CopySource, CopyDestination, MergeProgramA, MergeProgramB;
  TRelaxed<float> LastNoteFrequency;
  TRelaxed<std::uint8_t> SilenceFlag{0};
  // The output stage's global filter: where its coefficients head, and its modulator's step.
  TRelaxed<float> GlobalLPFCutoffTarget, GlobalLPFResonanceTarget, LFOIncrement;
  std::atomic<const TWaveForm*> LFOTable{nullptr};
  // The output stage's own state: audio thread only.
  float GlobalLPFCutoffCoefficient = 0.0f;
  float GlobalLPFResonanceCoefficient = 0.0f;
  float GlobalLPFStage1 = 0.0f;
  float GlobalLPFStage2 = 0.0f;
  std::array<float, 2> GlobalLPFBend{};  // the last two stage-2 values, for the zeros off 44.1 kHz
  std::int32_t LFOIndex = 0;
  float LFOPhase = 0.0f;
  std::array<float, 4> LFOHistory{};  // the last four table values read, oldest first
  std::int32_t StageStepFrame = 0;    // frames of audio since the last step
  float StageDepth = 0.0f;
  float StageFeedback = 0.0f;
  float StageLastOut = 0.0f;  // the last value pass 2 produced
  // The fade of the swept low-pass's output once no voice sounds.
  bool Draining = false;
  float DrainFrom = 0.0f;
  std::int32_t DrainLength = 1;
  std::int32_t DrainLeft = 0;

  // The sounding voices (MIDI input, the editor's keyboard, the audio block).
  TVoiceList VoiceList;
  // Notes of the editor's computer keyboard (EditorNotes.cpp): posted on the window thread
  // (false when dropped), carried out by the audio call at the start of its next block.
  bool PostEditorNote(TEditorNoteRequest::TKind kind, int note = 0);
  void RunEditorNotes();
  // What the audio thread hands to another thread to play or show.
  TAudioNotices& Notices() { return notices_; }
  TVoiceContext& VoiceContext() { return voiceContext_; }
  // Saves and merges that the audio thread asked for wait here for a non-audio thread.
  TProgramFileWorker& ProgramFileWork() { return programFiles_; }

  std::vector<TWaveForm> WaveForms;
  std::vector<std::string> WaveFormNames;
  std::vector<std::string> SampleFolders;  // the sample folder list: folders of the user samples in sorted order, each ending in a separator
  std::vector<std::string> ProgramNames;
  std::vector<std::string> ProgramFolders;
  std::string UserFolder;
  std::string ProgramFolder;
  std::string TempFile;
  // The name of the program file the last save off the audio thread wrote (the editor's
  // saves), empty when it failed. Window thread only.
  std::string LastEditorSave;

 protected:
  // Start-up steps, in the order VSTModuleOpen runs them.
  void RegisterParameters();          // step 2
  void SetOpenDefaults();             // step 3
  void ReadUserSettings();            // step 4
  bool ChooseUserFolder();            // step 5; true when the temp file was already valid
  void CreateProgramFolder();         // step 6
  void LoadBuiltInWaveForms();        // step 7
  void ListUserSamples();             // step 8
  void RememberUserFolder();          // step 9
  void LoadUserSamples();             // step 10
  void LoadPrograms();                // step 11
  // Before the programs: each parameter's range in its own units and its steps, for the
  // host's 0..1 (and for the values a program file or a chunk brings).
  void SetParameterRanges();

 private:
  // Oscillator rows that follow the table alone: the scope, conversion and side effect of
  // the row of `index`.
  void ApplyOscilatorRow(int index, float& value);

  // MIDI input and the output stage.
  int TransposedNote(std::uint8_t key) const;
  // Releases the voices a key started (call with the voice list locked).
  void ReleaseKey(std::uint8_t key);
  void SweptLowPass(float* out, int frames, float depth, float feedback);
  // The output stage's step period in frames, and one step: the depth and the eased
  // coefficients of the swept low-pass.
  int OutputStageStepFrames() const;
  void StepOutputStage();
  bool AnyVoiceSounding();
  // The output stage after the mix over frames that lie within one step period.
  void OutputStageRun(float* out, int frames, bool voiceSounding);
  void ScanSilence(const float* out, int frames);
  // No voice sounds: the swept low-pass's output falls from its last value to 0 in 5 ms.
  void DrainSweptLowPass(float* out, int frames);
  // Applies one event; returns what it cost (TVornKvVoice::StartWork's units).
  std::int64_t HandleMidi(const TMidiEvent& event);
  // Adds the voices to the block in runs, applying each queued event at its frame.
  void MixVoices(float* out, int frames);
  // Once per block: a non-finite value in the output stage's state or in the block resets
  // that state and silences the block.
  void RecoverOutputStage(float* out, int frames);

  TPlatform& platform_;
  bool opened_ = false;  // host thread only: open has run once
  TAudioNotices notices_{platform_};
  TModuleVoiceContext voiceContext_{*this, notices_};
  TMidiEventQueue timedMidi_;  // the host's events waiting for their frame
  TEditorNoteQueue editorNotes_;
  std::array<TMidiEvent, TEditorNoteQueue::kCapacity> editorMidiOut_{};  // audio thread only
  TShortLock settingsLock_;  // serialises the writers of the settings (TSettingsEdit)
  std::array<TLatchedRecord<TOscilatorSettings>, kOscilatorCount> publishedSettings_;
  std::vector<std::string> userSamplePaths_;
  // Last, so that it ends first: pending file work still finds the whole module.
  TProgramFileWorker programFiles_{*this};
};

}  // namespace vornkv
