-- Runs inside ardour7-lua (Ardour's headless session tool) on the dummy backend.
-- Arguments: <session folder>
-- Prints "ok: ..." per step and "PASSED" at the end. A failed step prints "FAIL: ..." and exits 1 at once,
-- except a silent plug-in, which lets the later steps run before the check fails.

local sessionFolder = arg[1]
local sessionName = "vantrel-daw-check"

local pluginName = "VANTREL 52"
local pluginUniqueId = "ABCDEF019182FAEB546C766F566E3532"
local drumTrackName = "Drums"

local notes = { 36, 38, 42 }
local velocity = 100
local audibleFloorDb = -60.0
local levelWaitMs = 3000
local valueTolerance = 1e-5

-- Edited away from their defaults before saving: a float, a choice, a switch and a skewed float.
local editedParameters = {
    { label = "KICK Tune (st)",        value = 0.75 },
    { label = "SNARE Filter Type",     value = 1.0 },
    { label = "Delay Ping-Pong",       value = 0.0 },
    { label = "Reverb Pre-delay (ms)", value = 0.25 },
}

local function fail (message)
    print ("FAIL: " .. message)
    io.stdout:flush ()
    os.exit (1)
end

local function ok (message)
    print ("ok: " .. message)
end

local function check (condition, message)
    if not condition then fail (message) end
end

local function trackNamed (name)
    local route = Session:route_by_name (name)
    local track = route:isnil () and route or route:to_track ():to_midi_track ()
    check (not track:isnil (), "the session has no MIDI track named '" .. name .. "'")
    return track
end

local function drumTrack ()
    return trackNamed (drumTrackName)
end

local function vantrelPlugin (route)
    local processor = route:the_instrument ()
    check (not processor:isnil (), "track '" .. route:name () .. "' has no instrument plug-in")
    local plugin = processor:to_insert ():plugin (0)
    check (plugin:name () == pluginName and plugin:unique_id () == pluginUniqueId,
           "track '" .. route:name () .. "' holds '" .. plugin:name () .. "' (" .. plugin:unique_id ()
           .. "), not " .. pluginName .. " (" .. pluginUniqueId .. ")")
    return processor, plugin
end

local function parameterIndex (plugin, label)
    for index = 0, plugin:parameter_count () - 1 do
        if plugin:parameter_label (index) == label then return index end
    end
    fail (pluginName .. " has no parameter labelled '" .. label .. "'")
end

-- Normalised values read back from the plug-in, 1-based: values[index + 1].
local function allParameterValues (processor, plugin)
    local values = {}
    for index = 0, plugin:parameter_count () - 1 do
        values[index + 1] = ARDOUR.LuaAPI.get_processor_param (processor, index)
    end
    return values
end

local function addDrumTrack ()
    local info = ARDOUR.LuaAPI.new_plugin_info (pluginName, ARDOUR.PluginType.VST3)
    check (not info:isnil (), "Ardour does not know the VST3 plug-in " .. pluginName
           .. ": the scanner's cache has no valid entry for it")
    -- The input stays unconnected: only the notes sent below reach the instrument.
    local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
                                           ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                                           true, info, nil, nil, 1, drumTrackName,
                                           ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
                                           false, false)
    check (tracks:size () == 1, "Ardour could not create the MIDI track '" .. drumTrackName .. "'")
end

local function sendMidi (route, bytes)
    local message = C.ByteVector ()
    message:add (bytes)
    check (route:write_immediate_event (Evoral.EventType.MIDI_EVENT, #bytes, message:to_array ()),
           "track '" .. route:name () .. "' refused a MIDI message")
end

-- The track's meter lists its MIDI channels first, then its audio channels.
local function meterChannels (route)
    local streams = route:peak_meter ():input_streams ()
    return streams:n_midi (), streams:n_total ()
end

-- Highest peak in dBFS that the meter held on any audio channel since its last reset.
local function heldAudioPeakDb (route)
    local meter = route:peak_meter ()
    local midiChannels, allChannels = meterChannels (route)
    local peak = -math.huge
    for channel = midiChannels, allChannels - 1 do
        peak = math.max (peak, meter:meter_level (channel, ARDOUR.MeterType.MeterMaxPeak))
    end
    return peak
end

-- The meter's MIDI level (0 to 1, falls back slowly): above 0 once the notes went through the track.
local function midiLevel (route)
    local meter = route:peak_meter ()
    local midiChannels = meterChannels (route)
    local level = 0.0
    for channel = 0, midiChannels - 1 do
        level = math.max (level, meter:meter_level (channel, ARDOUR.MeterType.MeterPeak))
    end
    return level
end

local function waitForCycles (count)
    check (ARDOUR.LuaAPI.wait_for_process_callback (count, 2000), "the audio engine stopped processing")
end

-- Plays the notes and returns the track's held audio peak in dBFS and the highest MIDI level seen,
-- waiting until the audio rose above the floor or the time ran out.
local function playNotes (route)
    route:peak_meter ():reset_max ()
    waitForCycles (2)
    for _, note in ipairs (notes) do sendMidi (route, { 0x90, note, velocity }) end
    local started = ARDOUR.LuaAPI.monotonic_time ()
    local audioPeak, midiSeen
    repeat
        waitForCycles (1)
        audioPeak, midiSeen = heldAudioPeakDb (route), math.max (midiSeen or 0.0, midiLevel (route))
    until audioPeak > audibleFloorDb or ARDOUR.LuaAPI.monotonic_time () - started > levelWaitMs * 1000
    for _, note in ipairs (notes) do sendMidi (route, { 0x80, note, 0 }) end
    waitForCycles (2)
    return audioPeak, midiSeen
end

local function checkLevel (when)
    local audioPeak, midiSeen = playNotes (drumTrack ())
    local summary = string.format ("%s: %s peak %.1f dBFS after notes 36/38/42", when, pluginName, audioPeak)
    if audioPeak > audibleFloorDb then
        ok (summary)
        return
    end
    check (midiSeen > 0.0, when .. ": notes 36/38/42 never showed on the track's MIDI meter:"
           .. " the note path of this check is broken, not the plug-in")
    fail (summary .. ": silent (needs > " .. audibleFloorDb .. " dBFS)")
end

local function checkParameters (expected, when)
    local processor, plugin = vantrelPlugin (drumTrack ())
    check (plugin:parameter_count () == #expected, string.format (
        "%s: %s has %d parameters, saved were %d", when, pluginName, plugin:parameter_count (), #expected))
    local actual = allParameterValues (processor, plugin)
    local wrong = {}
    for i = 1, #expected do
        if not (math.abs (actual[i] - expected[i]) <= valueTolerance) then
            wrong[#wrong + 1] = string.format ("'%s' is %.7g, saved %.7g",
                                               plugin:parameter_label (i - 1), actual[i], expected[i])
        end
    end
    check (#wrong == 0, when .. ": parameters differ from the saved session: " .. table.concat (wrong, "; "))
    ok (when .. ": all " .. #expected .. " parameters as saved")
end

local function closeSession ()
    collectgarbage ()
    close_session ()
end

local function openSession (when)
    local session = load_session (sessionFolder, sessionName)
    check (session ~= nil, when .. ": Ardour could not open the saved session")
    check (Session:unknown_processors ():size () == 0,
           when .. ": Ardour could not load a plug-in of the saved session")
    ok (when .. ": session opened, " .. pluginName .. " loaded")
end

-- 1. A new session with the plug-in on a MIDI track.
check (AudioEngine:set_backend ("None (Dummy)", "", "") ~= nil, "Ardour has no dummy audio backend")
check (create_session (sessionFolder, sessionName, 48000) ~= nil,
       "Ardour could not create a session in " .. sessionFolder)
addDrumTrack ()
vantrelPlugin (drumTrack ())
ok ("new session with " .. pluginName .. " on MIDI track '" .. drumTrackName .. "'")

-- 2. Notes through it raise the track's level.
checkLevel ("new session")

-- 3. Edit parameters through the plug-in's controls, and save.
local expected
do
    local processor, plugin = vantrelPlugin (drumTrack ())
    for _, edit in ipairs (editedParameters) do
        local index = parameterIndex (plugin, edit.label)
        local before = ARDOUR.LuaAPI.get_processor_param (processor, index)
        check (math.abs (before - edit.value) > valueTolerance,
               "'" .. edit.label .. "' already holds " .. edit.value .. " before the edit")
        check (ARDOUR.LuaAPI.set_processor_param (processor, index, edit.value),
               "Ardour refused to set '" .. edit.label .. "'")
    end
    waitForCycles (4)
    expected = allParameterValues (processor, plugin)
    for _, edit in ipairs (editedParameters) do
        local index = parameterIndex (plugin, edit.label)
        check (math.abs (expected[index + 1] - edit.value) <= valueTolerance, string.format (
            "'%s' reads %.7g after being set to %.7g", edit.label, expected[index + 1], edit.value))
    end
end
check (Session:save_state ("", false, false, false, false, false) == 0, "Ardour could not save the session")
ok ("edited " .. #editedParameters .. " parameters and saved the session")
closeSession ()

-- 4. Reopened, the plug-in holds every parameter as saved, and still plays.
openSession ("reopened")
checkParameters (expected, "reopened")
checkLevel ("reopened")
closeSession ()

print ("PASSED")
