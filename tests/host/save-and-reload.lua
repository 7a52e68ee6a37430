-- Run by scripts/host-test inside Ardour's headless Lua session tool, once with
-- HostTestMode "save" and once with "check" (both globals are set by the script).
-- Save: a session with one MIDI track playing Vorn Kv, a lane played, parameters set
-- through the controls Ardour makes of them (a position along each control's own range,
-- as a user moving the generic slider gets), and the session saved. Check: the session
-- reloaded, every value read back, and saved again under another name for comparison.
AudioEngine:set_backend("None (Dummy)", "", "")
-- In order: parameter index, position along the control (0..1). Attack 39, interval -12,
-- VCA waveform 172, smooth cutoff 150, split 44, AM 1.5, transpose -6; oscillator 2's
-- level set while it is empty, then the oscillator switched on as a sine (the chunk must
-- bring back the level it plays with, not the slot's).
local values = { { 1, 0.39 }, { 8, 0.38 }, { 33, 172 / 249 }, { 77, 0.75 }, { 87, 0.75 },
                 { 14, 0.546875 }, { 850, 0.25 }, { 107, 0.6 }, { 100, 1 / 9 } }
local lane = 7       -- oscillator 1's level: a new note takes the value of the moment
local notes = 10     -- notes played along the lane, one every 0.2 s
local function plugin_of(route)
  if route == nil or route:isnil() then return nil end
  local processor = route:nth_plugin(0)
  if processor:isnil() then return nil end
  return processor
end
-- The control's value at `position` along its own range.
local function control_value(processor, index, position)
  local _, _, descriptor = ARDOUR.LuaAPI.plugin_automation(processor, index)
  return descriptor.lower + position * (descriptor.upper - descriptor.lower), descriptor
end
local function send_midi(track, bytes)
  local parser = ARDOUR.RawMidiParser()
  for _, byte in ipairs(bytes) do
    if parser:process_byte(byte) then
      track:write_immediate_event(Evoral.EventType.MIDI_EVENT, parser:buffer_size(), parser:midi_buffer())
    end
  end
end

-- A lane from the bottom to the top of the level's control over the notes; each note is
-- played while the transport rolls and its peak at the master read.
local function play_lane(route, processor)
  local rate = Session:nominal_sample_rate()
  local _, list, descriptor = ARDOUR.LuaAPI.plugin_automation(processor, lane)
  list:clear_list()
  list:add(Temporal.timepos_t(0), descriptor.lower, false, false)
  list:add(Temporal.timepos_t(math.floor(notes * 0.2 * rate)), descriptor.upper, false, false)
  local control = processor:to_plugininsert():to_automatable():automation_control(
      Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, lane), false)
  control:set_automation_state(ARDOUR.AutoState.Play)
  local track = route:to_track():to_midi_track()
  ARDOUR.LuaAPI.usleep(300000)  -- the track's connections settle
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(50000)
  local meter = Session:master_out():peak_meter()
  for n = 1, notes do
    send_midi(track, { 0x90, 69, 100 })
    ARDOUR.LuaAPI.usleep(150000)
    local peak = math.max(meter:meter_level(0, ARDOUR.MeterType.MeterPeak), -200)  -- silence: -200
    print(string.format("LANE %d %.3f %.2f", n, control:get_value(), peak))
    send_midi(track, { 0x80, 69, 0 })
    ARDOUR.LuaAPI.usleep(50000)
  end
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(200000)
  control:set_automation_state(ARDOUR.AutoState.Off)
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
  local _, attack = control_value(processor, 1, 0)
  print(string.format("RANGE attack %g..%g", attack.lower, attack.upper))
  play_lane(tracks:front(), processor)  -- first, while oscillator 1 plays alone
  for _, entry in ipairs(values) do
    local value = control_value(processor, entry[1], entry[2])
    if not ARDOUR.LuaAPI.set_processor_param(processor, entry[1], value) then
      print(string.format("FAIL parameter %d refused %g", entry[1], value))
    end
  end
  Session:save_state("", false, false, false, false, false)
  close_session()
  print("SAVED")
else
  if not load_session(HostTestFolder, "hosttest") then print("FAIL session did not load") return end
  local processor = plugin_of(Session:route_by_name("Synth"))
  if processor == nil then print("FAIL no plug-in after reload") return end
  local failures = 0
  for _, entry in ipairs(values) do
    local expected = control_value(processor, entry[1], entry[2])
    local got = ARDOUR.LuaAPI.get_processor_param(processor, entry[1], true)
    if math.abs(got - expected) > 1e-6 then
      failures = failures + 1
      print(string.format("FAIL parameter %d: %.9f, expected %.9f", entry[1], got, expected))
    end
  end
  Session:save_state("again", false, false, false, false, false)
  close_session()
  if failures == 0 then print("RELOADED") end
end
