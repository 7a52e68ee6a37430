-- Run by scripts/host-test inside Ardour's headless Lua session tool, once with
-- HostTestMode "save" and once with "check" (both globals are set by the script).
-- Save: a session with one MIDI track playing Vorn Kv, parameters set as a host sets them
-- (normalised), saved. Check: the session reloaded, every value read back.
AudioEngine:set_backend("None (Dummy)", "", "")
-- parameter index -> normalised value: attack 39, interval -12, VCA waveform 172,
-- smooth cutoff 150, split 44, AM 1.5, oscillator 2 a sine, transpose -6
local values = { [1] = 0.39, [8] = 0.38, [33] = 172 / 249, [77] = 0.75, [87] = 0.75,
                 [14] = 0.546875, [100] = 1 / 9, [850] = 0.25 }
local function plugin_of(route)
  if route == nil or route:isnil() then return nil end
  local processor = route:nth_plugin(0)
  if processor:isnil() then return nil end
  return processor
end

if HostTestMode == "save" then
  if not create_session(HostTestFolder, "hosttest", 48000) then print("FAIL no session") return end
  local info = ARDOUR.LuaAPI.new_plugin_info("Vorn Kv", ARDOUR.PluginType.LXVST)
  if info:isnil() then print("FAIL Vorn Kv not found") return end
  local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
      ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1, "Synth",
      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
  local processor = plugin_of(tracks:front())
  if processor == nil then print("FAIL no plug-in on the track") return end
  for index, value in pairs(values) do ARDOUR.LuaAPI.set_processor_param(processor, index, value) end
  Session:save_state("", false, false, false, false, false)
  close_session()
  print("SAVED")
else
  if not load_session(HostTestFolder, "hosttest") then print("FAIL session did not load") return end
  local processor = plugin_of(Session:route_by_name("Synth"))
  if processor == nil then print("FAIL no plug-in after reload") return end
  local failures = 0
  for index, value in pairs(values) do
    local got = ARDOUR.LuaAPI.get_processor_param(processor, index, true)
    if math.abs(got - value) > 1e-6 then
      failures = failures + 1
      print(string.format("FAIL parameter %d: %.9f, expected %.9f", index, got, value))
    end
  end
  close_session()
  if failures == 0 then print("RELOADED") end
end
