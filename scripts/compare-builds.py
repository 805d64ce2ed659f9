"""Compares what the Linux build and the Windows build (under Wine) of vantrel-host report and write.

  compare-builds.py info LINUX.json WINDOWS.json
      the same plug-in: names, parameters (texts and values), buses, programs
  compare-builds.py render LINUX_DIR WINDOWS_DIR TOLERANCE
      every rendered bus, sample by sample, within TOLERANCE (absolute, full scale 1.0); Main not silent
  compare-builds.py add-sample STATE_IN KIT_FILE DRUM STATE_OUT
      a host state file with the first sample of KIT_FILE put on DRUM
  compare-builds.py same-state STATE_A STATE_B ...
      host state files holding the same plug-in state, each with at least one sample
Exits 1 with the differences when they differ.
"""
import array
import json
import math
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

MAGIC = b"VC2!"


def fail(message):
    print(f"compare-builds: {message}", file=sys.stderr)
    sys.exit(1)


# JUCE's XML-in-a-block: "VC2!", the XML's byte count (32-bit little-endian), the XML, a zero byte.
def xml_from_block(block):
    if block[:4] != MAGIC:
        fail("not a JUCE state block")
    size = struct.unpack("<I", block[4:8])[0]
    return ET.fromstring(block[8:8 + size].rstrip(b"\0"))


def block_from_xml(root):
    text = b'<?xml version="1.0" encoding="UTF-8"?>' + ET.tostring(root, encoding="unicode").encode()
    return MAGIC + struct.pack("<I", len(text) + 1) + text + b"\0"


# juce::MemoryBlock::toBase64Encoding: the byte count, ".", then the bytes as a little-endian stream of
# bits, six at a time, in JUCE's own alphabet; so every 3 bytes make 4 characters.
JUCE_ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64_decode(text):
    size, _, characters = text.strip().partition(".")
    size = int(size)
    values = [JUCE_ALPHABET.index(c) for c in characters]
    data = bytearray()
    for start in range(0, len(values), 4):
        bits = sum(v << (6 * i) for i, v in enumerate(values[start:start + 4]))
        data += bits.to_bytes(3, "little")
    return bytes(data[:size])


def juce_base64_encode(data):
    characters = []
    for start in range(0, len(data), 3):
        bits = int.from_bytes(data[start:start + 3], "little")
        characters += [JUCE_ALPHABET[(bits >> (6 * i)) & 63] for i in range(4)]
    return f"{len(data)}." + "".join(characters[:(len(data) * 8 + 5) // 6])


# vantrel-host's state file: the host's XML block "VST3PluginState" with the plug-in's block in JUCE's
# Base64.
def plugin_state(path):
    host = xml_from_block(Path(path).read_bytes())
    component = host.find("IComponent")
    if component is None:
        fail(f"{path}: no plug-in state")
    return xml_from_block(juce_base64_decode("".join(component.itertext())))


def write_host_state(path, plugin_root):
    host = ET.Element("VST3PluginState")
    ET.SubElement(host, "IComponent").text = juce_base64_encode(block_from_xml(plugin_root))
    Path(path).write_bytes(block_from_xml(host))


def compare_info(linux_path, windows_path):
    linux, windows = (json.load(open(p)) for p in (linux_path, windows_path))
    if linux != windows:
        differences = [key for key in sorted(set(linux) | set(windows)) if linux.get(key) != windows.get(key)]
        for key in differences:
            print(f"  {key}:\n    Linux:   {str(linux.get(key))[:300]}\n    Windows: {str(windows.get(key))[:300]}")
        fail(f"the builds report different plug-ins: {', '.join(differences)}")
    print(f"info: the same plug-in ({len(linux['parameters'])} parameters, {len(linux['outputBuses'])} output buses, "
          f"{len(linux['programs'])} programs)")


def read_float_wav(path):
    data = Path(path).read_bytes()
    position, channels, samples = 12, 0, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            kind, channels = struct.unpack("<HH", body[:4])
            bits = struct.unpack("<H", body[14:16])[0]
            if bits != 32 or kind not in (3, 0xFFFE):
                fail(f"{path}: not 32-bit float audio")
        elif chunk == b"data":
            samples = array.array("f", body)
        position += 8 + size + (size & 1)
    if samples is None:
        fail(f"{path}: no audio")
    return channels, samples


def compare_render(linux_dir, windows_dir, tolerance):
    files = sorted(p.name for p in Path(linux_dir).glob("*.wav"))
    if not files or files != sorted(p.name for p in Path(windows_dir).glob("*.wav")):
        fail("the renders wrote different files")
    for name in files:
        linux_channels, linux = read_float_wav(Path(linux_dir) / name)
        windows_channels, windows = read_float_wav(Path(windows_dir) / name)
        if linux_channels != windows_channels or len(linux) != len(windows):
            fail(f"{name}: different lengths or channel counts")
        worst, where, peak, squares = 0.0, 0, 0.0, 0.0
        for i, (a, b) in enumerate(zip(linux, windows)):
            if not (math.isfinite(a) and math.isfinite(b)):
                fail(f"{name}: a sample that is not finite at {i}")
            peak = max(peak, abs(a))
            squares += (a - b) ** 2
            if abs(a - b) > worst:
                worst, where = abs(a - b), i
        print(f"render {name}: {len(linux) // linux_channels} frames, peak {peak:.3f}, largest difference "
              f"{worst:.3g} (frame {where // linux_channels}), RMS difference {math.sqrt(squares / len(linux)):.3g}")
        if worst > tolerance:
            fail(f"{name}: the renders differ by {worst:.3g}, more than {tolerance}")
    if max(abs(x) for x in read_float_wav(Path(linux_dir) / "Main.wav")[1]) < 0.01:
        fail("Main: silent render")


def add_sample(state_in, kit_file, drum, state_out):
    plugin = plugin_state(state_in)
    sample = ET.parse(kit_file).getroot().find("SAMPLE")
    element = ET.SubElement(plugin, "SAMPLE")
    element.set("instrument", drum)
    element.set("name", sample.get("name"))
    element.set("data", sample.get("data"))
    write_host_state(state_out, plugin)


def state_summary(path):
    plugin = plugin_state(path)
    params = {p.get("id"): float(p.get("value")) for p in plugin.iter("PARAM")}
    samples = sorted((s.get("instrument"), s.get("name"), s.get("data")) for s in plugin.iter("SAMPLE"))
    attributes = {k: v for k, v in plugin.attrib.items()}
    return attributes, params, samples


def same_state(paths):
    first = state_summary(paths[0])
    if not first[2]:
        fail(f"{paths[0]}: no sample in the state")
    for path in paths[1:]:
        other = state_summary(path)
        for label, a, b in zip(("attributes", "parameters", "samples"), first, other):
            if a != b:
                if isinstance(a, dict):
                    keys = [k for k in sorted(set(a) | set(b)) if a.get(k) != b.get(k)][:10]
                    fail(f"{path}: {label} differ from {paths[0]}: {keys}")
                fail(f"{path}: {label} differ from {paths[0]}")
    print(f"state: {len(paths)} states alike, {len(first[1])} parameters, "
          f"samples on drums {', '.join(s[0] for s in first[2])}")


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "info":
        compare_info(*arguments)
    elif command == "render":
        compare_render(arguments[0], arguments[1], float(arguments[2]))
    elif command == "add-sample":
        add_sample(*arguments)
    elif command == "same-state":
        same_state(arguments)
    else:
        fail(f"unknown command {command}")
