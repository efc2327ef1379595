#!/usr/bin/env python3
"""Writes the factory presets (resources/factory-presets/*.bxprs) and their filter design (.filter).

Every preset stores all 172 preset parameters: it starts from the defaults of resources/BrixolanParameters.xml,
switches every tap off, and then sets what the sound needs. Values are the parameters' plain texts. Run it after
changing a preset here; the build packs the folder into Presets.q7rpkg.
"""
import os
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "factory-presets")
AUTHOR = "Q7R Sound Team"

# One vocabulary for every preset; the filter design groups it.
VOCABULARY = {
    "Type": ["Echo", "Multitap", "Rhythmic", "Ping-Pong", "Dub", "Slapback", "Ambience", "Swell", "Utility"],
    "Timing": ["Straight", "Dotted", "Triplet", "Shuffled", "Free Time"],
    "Character": ["Clean", "Dark", "Bright", "Filtered", "Wide", "Subtle", "Extreme"],
    "Length": ["Short", "Medium", "Long"],
}
ALL_TAGS = {tag for tags in VOCABULARY.values() for tag in tags}


def load_definitions():
    root = ET.parse(os.path.join(ROOT, "resources", "BrixolanParameters.xml")).getroot()
    params = {}
    for p in root.iter("param"):
        index = int(p.get("index"))
        if index < 172:
            params[index] = (p.get("name"), p.get("type"), p.get("value"))
    assert len(params) == 172
    return params


DEFS = load_definitions()
INDEX = {name: index for index, (name, _, _) in DEFS.items()}


def text(value):
    if isinstance(value, bool):
        return "On" if value else "Off"
    if isinstance(value, float):
        return "%g" % value  # six significant digits, as the parameters print floats
    return str(value)


class Preset:
    def __init__(self, name, tags, desc, rating):
        unknown = [t for t in tags if t not in ALL_TAGS]
        assert not unknown, (name, unknown)
        self.name, self.tags, self.desc, self.rating = name, tags, desc, rating
        self.values = {index: value for index, (_, _, value) in DEFS.items()}
        for t in range(1, 17):
            self.tap(t, volume=0, feedback=0)

    def set(self, name, value):
        self.values[INDEX[name]] = text(value)
        return self

    def tap(self, t, volume=None, delay=None, feedback=None, pan=None, spread=None, filter=None, cutoff=None,
            resonance=None, input=None, output=None):
        for key, value in (("Volume", volume), ("Feedback", feedback), ("Panning", pan), ("Stereo Spread", spread),
                           ("Filter Type", filter), ("Cutoff", cutoff), ("Resonance", resonance),
                           ("Input", input), ("Output", output)):
            if value is not None:
                self.set("Tap %d %s" % (t, key), value)
        if delay is not None:
            self.set("Tap %d Delay" % t, "x%d" % delay)
        return self

    def sync(self, duration="1/16", scale="Full"):
        return self.set("Delay Time Sync", True).set("Delay Time Duration", duration) \
                   .set("Delay Time Note Scale", scale)

    def free(self, milliseconds):
        return self.set("Delay Time Sync", False).set("Delay Time", float(milliseconds))

    def master(self, feedback=None, fx=None, shuffle=None, filter=None, cutoff=None, resonance=None, volume=None):
        for name, value in (("Master Feedback", feedback), ("FX", fx), ("Shuffle", shuffle),
                            ("Master Filter Type", filter), ("Master Filter Cutoff", cutoff),
                            ("Master Filter Resonance", resonance), ("Output Volume", volume)):
            if value is not None:
                self.set(name, value if isinstance(value, str) else float(value))
        return self

    def write(self):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 "<Preset author=%s desc=%s rating=\"%d\" tags=%s>" % (
                     quoteattr(AUTHOR), quoteattr(self.desc), self.rating, quoteattr("|".join(self.tags))),
                 "  <Parameters>"]
        for index in sorted(self.values):
            lines.append("    <param name=%s value=%s/>" % (quoteattr(DEFS[index][0]), quoteattr(self.values[index])))
        lines += ["  </Parameters>", "</Preset>", ""]
        with open(os.path.join(OUT, self.name + ".bxprs"), "w", encoding="utf-8", newline="") as f:
            f.write("\r\n".join(lines))


presets = []


def add(p):
    presets.append(p)
    return p


def echo(name, tags, desc, rating, multiple, feedback, fx=35, duration="1/16", scale="Full"):
    p = Preset(name, tags, desc, rating).sync(duration, scale)
    p.tap(1, volume=100, delay=multiple, feedback=100)
    return p.master(feedback=feedback, fx=fx)


# The init preset: every parameter at its default; no tap is heard.
bypass = Preset("- Bypass -", ["Utility", "Clean"], "Init preset: every parameter at its default, no echo.", 3)
bypass.values = {index: value for index, (_, _, value) in DEFS.items()}
add(bypass)

# --- Echoes: tap 1 repeats on its own delay multiple.
add(echo("Quarter Echo", ["Echo", "Straight", "Clean", "Medium"],
         "A plain quarter-note echo that sits behind the source.", 4, 4, 45))
add(echo("Eighth Echo", ["Echo", "Straight", "Clean", "Medium"],
         "Eighth-note repeats for guitars and keys.", 4, 2, 40))
add(echo("Dotted Eighth Echo", ["Echo", "Dotted", "Clean", "Medium"],
         "The classic dotted-eighth echo that fills the gaps between sixteenths.", 5, 3, 50))
add(echo("Dotted Quarter Echo", ["Echo", "Dotted", "Clean", "Long"],
         "Dotted-quarter repeats on a dotted grid: slow, wide rhythmic space.", 4, 4, 50, scale="Dotted"))
add(echo("Triplet Eighth Echo", ["Echo", "Triplet", "Clean", "Medium"],
         "Eighth-note triplet repeats for a rolling, three-against-two feel.", 4, 1, 45, duration="1/8",
         scale="Triplet"))
add(echo("Triplet Quarter Echo", ["Echo", "Triplet", "Clean", "Long"],
         "Quarter-note triplets: lazy repeats that drift across the beat.", 3, 2, 50, duration="1/8",
         scale="Triplet"))
add(echo("Long Dark Echo", ["Echo", "Straight", "Dark", "Filtered", "Long"],
         "Half-note repeats through a low-pass filter, fading slowly.", 4, 8, 65, fx=40)
    .master(filter="LP", cutoff=1500, resonance=10))
add(echo("Bright Sixteenths", ["Echo", "Straight", "Bright", "Filtered", "Short"],
         "Tight sixteenth repeats with the lows filtered out; adds sparkle to plucks.", 3, 1, 55, fx=30)
    .master(filter="HP", cutoff=800))

# --- Ping-pong: two taps on alternate sides, each repeating every two of their steps.
def ping_pong(name, tags, desc, rating, first, spacing, feedback, duration="1/16", scale="Full", fx=40):
    p = Preset(name, tags, desc, rating).sync(duration, scale)
    p.tap(first + 1, volume=90, delay=2 * spacing, feedback=100, pan=100)
    p.tap(first + spacing + 1, volume=90, delay=2 * spacing, feedback=100, pan=-100)
    return p.master(feedback=feedback, fx=fx)

add(ping_pong("Ping-Pong Eighths", ["Ping-Pong", "Straight", "Wide", "Medium"],
              "Eighth-note echoes bouncing left, right, left.", 5, 1, 1, 50, duration="1/8"))
add(ping_pong("Ping-Pong Dotted", ["Ping-Pong", "Dotted", "Wide", "Long"],
              "Dotted-eighth echoes that alternate sides.", 5, 3, 3, 50))
add(ping_pong("Ping-Pong Triplets", ["Ping-Pong", "Triplet", "Wide", "Medium"],
              "Eighth-note triplets thrown from side to side.", 4, 1, 1, 45, duration="1/8", scale="Triplet"))
add(ping_pong("Ping-Pong Sixteenths", ["Ping-Pong", "Straight", "Bright", "Wide", "Short"],
              "Fast sixteenth ping-pong for percussion and arpeggios.", 3, 1, 1, 40)
    .master(filter="HP", cutoff=400))
add(ping_pong("Wide Ping-Pong Dub", ["Ping-Pong", "Dub", "Dotted", "Dark", "Filtered", "Long"],
              "Dark dotted ping-pong with a resonant low-pass: dub space for snares and stabs.", 5, 3, 3, 70, fx=45)
    .master(filter="LP", cutoff=1800, resonance=35))

# --- Filtered dub echoes.
add(echo("Dub Siren Echo", ["Dub", "Echo", "Dotted", "Filtered", "Extreme", "Long"],
         "Band-passed dotted echoes with heavy feedback; ride the feedback for build-ups.", 4, 3, 75, fx=45)
    .master(filter="BP", cutoff=1200, resonance=45))
add(echo("Tape Dub Delay", ["Dub", "Echo", "Straight", "Dark", "Filtered", "Long"],
         "Quarter-note repeats that lose their top end like a worn tape loop.", 5, 4, 70, fx=40)
    .master(filter="LP", cutoff=2500, resonance=20))
p = Preset("Dub Chord Stabs", ["Dub", "Rhythmic", "Dotted", "Filtered", "Medium"],
           "Two band-passed taps on the dotted grid answer every chord stab.", 4).sync()
p.tap(4, volume=85, delay=6, feedback=100, pan=30, filter="BP", cutoff=10)
p.tap(7, volume=70, delay=6, feedback=100, pan=-30, filter="BP", cutoff=-10)
add(p.master(feedback=55, fx=45, filter="LP", cutoff=3000, resonance=30))
add(echo("Resonant Dub Drift", ["Dub", "Echo", "Straight", "Filtered", "Extreme", "Long"],
         "Eighth-note echoes through a narrow, singing band-pass.", 3, 2, 80, fx=40)
    .master(filter="BP", cutoff=900, resonance=70))
add(echo("Underwater Dub", ["Dub", "Echo", "Dotted", "Dark", "Filtered", "Long"],
         "Muffled dotted echoes under a deep low-pass.", 4, 3, 65, fx=45)
    .master(filter="LP", cutoff=600, resonance=50))

# --- Rhythmic multitap patterns (no feedback: the taps are the pattern).
def pattern(name, tags, desc, rating, hits, duration="1/16", scale="Full", fx=45, pan_alternate=0):
    p = Preset(name, tags, desc, rating).sync(duration, scale)
    for n, (step, volume) in enumerate(hits):
        p.tap(step + 1, volume=volume, pan=(pan_alternate if n % 2 == 0 else -pan_alternate))
    return p.master(fx=fx)

add(pattern("Clave 3-2", ["Rhythmic", "Multitap", "Straight", "Clean", "Medium"],
            "Repeats the source on the 3-2 clave pattern across one bar of sixteenths.", 4,
            [(3, 80), (6, 75), (10, 70), (12, 65)], duration="1/8", pan_alternate=25))
add(pattern("Four On The Floor", ["Rhythmic", "Multitap", "Straight", "Clean", "Long"],
            "Quarter-note repeats fading over a bar: a steady pulse from any hit.", 3,
            [(4, 80), (8, 60), (12, 40)]))
p = pattern("Sixteenth Cascade", ["Multitap", "Straight", "Clean", "Long"],
            "All fifteen taps in a row, each softer than the last: a smooth sixteenth trail.", 4,
            [(s, 95 - 6 * s) for s in range(1, 16)], pan_alternate=40)
add(p)
add(pattern("Tresillo Taps", ["Rhythmic", "Multitap", "Straight", "Clean", "Medium"],
            "The 3-3-2 tresillo figure, twice, from one note.", 4,
            [(3, 85), (6, 80), (8, 70), (11, 60), (14, 55)], pan_alternate=35))
add(pattern("Stutter Gate", ["Rhythmic", "Multitap", "Straight", "Extreme", "Short"],
            "Machine-gun sixteenth stutters in two bursts.", 3,
            [(1, 100), (2, 90), (3, 80), (8, 100), (9, 90), (10, 80)], fx=50))
add(pattern("Triplet Cascade", ["Multitap", "Triplet", "Clean", "Long"],
            "Twelve sixteenth-triplet repeats falling away in a rolling trail.", 4,
            [(s, 96 - 7 * s) for s in range(1, 13)], scale="Triplet", pan_alternate=50))
add(pattern("Dotted Bounce", ["Rhythmic", "Multitap", "Dotted", "Wide", "Medium"],
            "Dotted-sixteenth hits bouncing between the speakers.", 4,
            [(s, 92 - 10 * s) for s in range(1, 8)], scale="Dotted", pan_alternate=70))
p = pattern("Polyrhythm Fives", ["Rhythmic", "Straight", "Wide", "Long"],
            "Groups of five sixteenths against the bar, repeating with feedback.", 3,
            [(5, 85), (10, 70), (15, 55)], pan_alternate=60)
p.tap(6, delay=15, feedback=100)
add(p.master(feedback=35))

# --- Shuffled grooves: odd steps pushed late.
add(pattern("Shuffled Sixteenths", ["Rhythmic", "Multitap", "Shuffled", "Clean", "Medium"],
            "A sixteenth trail with a swung feel.", 4, [(s, 92 - 9 * s) for s in range(1, 9)], pan_alternate=30)
    .master(shuffle=60))
add(pattern("Swing Eighths", ["Rhythmic", "Multitap", "Shuffled", "Clean", "Medium"],
            "Swung eighth-note repeats for jazz and hip-hop grooves.", 4,
            [(s, 90 - 11 * s) for s in range(1, 8)], duration="1/8").master(shuffle=66))
p = ping_pong("Lazy Groove", ["Ping-Pong", "Shuffled", "Wide", "Medium"],
              "Ping-pong echoes that lean back behind the beat.", 4, 1, 1, 50)
add(p.master(shuffle=100))
add(pattern("Drunk Drummer", ["Rhythmic", "Multitap", "Shuffled", "Extreme", "Medium"],
            "Uneven, heavily shuffled hits that stumble around the groove.", 3,
            [(1, 70), (2, 40), (3, 85), (5, 55), (6, 90), (9, 45), (11, 75), (14, 60)], pan_alternate=55)
    .master(shuffle=85))
p = pattern("Shuffle Echo Dub", ["Dub", "Rhythmic", "Shuffled", "Dark", "Filtered", "Long"],
            "Swung sixteenth echoes that repeat and darken.", 4, [(1, 80), (3, 70)], pan_alternate=50)
p.tap(2, delay=4, feedback=100)
p.tap(4, delay=4, feedback=100)
add(p.master(shuffle=55, feedback=55, filter="LP", cutoff=1400, resonance=25))

# --- Wide ambience: short free-time grids, spread taps.
def ambience(name, tags, desc, rating, milliseconds, count, decay, feedback=0, fx=35, spread=80):
    p = Preset(name, tags, desc, rating).free(milliseconds)
    for s in range(1, count + 1):
        p.tap(s + 1, volume=max(5, 90 - decay * s), pan=(60 if s % 2 else -60), spread=(spread if s % 2 else -spread))
    return p.master(feedback=feedback, fx=fx)

add(ambience("Wide Room", ["Ambience", "Free Time", "Wide", "Short"],
             "A small, wide room from fifteen early reflections.", 4, 13, 15, 5, fx=30)
    .master(filter="LP", cutoff=6000))
p = ambience("Hall Cloud", ["Ambience", "Free Time", "Wide", "Dark", "Long"],
             "Reflections that feed back into a long, soft cloud.", 5, 37, 12, 6, feedback=55, fx=40)
for t, multiple in ((3, 13), (6, 11), (9, 7), (12, 5)):
    p.tap(t, delay=multiple, feedback=100)
add(p.master(filter="LP", cutoff=4000))
add(ambience("Bright Space", ["Ambience", "Free Time", "Wide", "Bright", "Filtered", "Medium"],
             "An airy, high-passed space that opens up vocals without muddying them.", 4, 23, 14, 5,
             feedback=30, fx=30).master(filter="HP", cutoff=1200))
add(ambience("Early Reflections", ["Ambience", "Free Time", "Subtle", "Short"],
             "Just the first reflections of a room: depth without a tail.", 3, 7, 10, 8, fx=25, spread=50))
add(ambience("Stereo Widener", ["Ambience", "Utility", "Free Time", "Wide", "Subtle", "Short"],
             "Two very short opposite taps that widen a mono source.", 3, 11, 2, 30, fx=30, spread=100))

# --- Slapback.
def slap(name, tags, desc, rating, milliseconds, taps, fx=40):
    p = Preset(name, tags, desc, rating).free(milliseconds)
    for t, volume, pan in taps:
        p.tap(t, volume=volume, pan=pan)
    return p.master(fx=fx)

add(slap("Rockabilly Slap", ["Slapback", "Free Time", "Clean", "Short"],
         "A single 110 ms slap for vocals and guitars.", 5, 110, [(2, 70, 0)]))
add(slap("Double Slap", ["Slapback", "Free Time", "Clean", "Short"],
         "Two quick slaps, the second softer.", 4, 75, [(2, 60, 20), (3, 35, -20)]))
add(slap("Vocal Slap", ["Slapback", "Free Time", "Dark", "Subtle", "Short"],
         "A soft, darkened slap that thickens a lead vocal.", 4, 90, [(2, 45, 0)], fx=35)
    .master(filter="LP", cutoff=5000))
p = slap("Slap Spread", ["Slapback", "Free Time", "Wide", "Short"],
         "A 120 ms slap spread across the stereo field.", 3, 120, [(2, 65, 0)])
add(p.tap(2, spread=100))

# --- Reverse-feeling swells: repeats that grow louder and brighter.
def swell(name, tags, desc, rating, count, duration="1/16", scale="Full", milliseconds=None, feedback=0, fx=55):
    p = Preset(name, tags, desc, rating)
    p.free(milliseconds) if milliseconds else p.sync(duration, scale)
    for s in range(1, count + 1):
        p.tap(s + 1, volume=min(100, 4 + s * 96 // count), filter="LP", cutoff=-80 + s * 120 // count,
              pan=(25 if s % 2 else -25))
    return p.master(feedback=feedback, fx=fx, filter="LP", cutoff=2000)

add(swell("Reverse Swell", ["Swell", "Straight", "Filtered", "Long"],
          "Repeats that rise out of nothing and open up, as if played backwards.", 5, 15))
add(swell("Backwards Bloom", ["Swell", "Triplet", "Filtered", "Long"],
          "A triplet crescendo of repeats that blooms into the next beat.", 4, 12, scale="Triplet"))
add(swell("Rising Tide", ["Swell", "Free Time", "Filtered", "Wide", "Medium"],
          "A fast free-time swell that washes in behind each note.", 4, 15, milliseconds=60))
p = swell("Swell Pad", ["Swell", "Straight", "Filtered", "Extreme", "Long"],
          "A slow crescendo of repeats that feed back into a pad.", 4, 15, feedback=45, fx=60)
p.tap(16, delay=16, feedback=100)
add(p)

assert len(presets) >= 41, len(presets)
assert len({p.name.lower() for p in presets}) == len(presets)

os.makedirs(OUT, exist_ok=True)
for old in os.listdir(OUT):
    if old.endswith(".bxprs"):
        os.remove(os.path.join(OUT, old))
for p in presets:
    p.write()

used = {tag for p in presets for tag in p.tags}
assert used == ALL_TAGS, ALL_TAGS - used

filter_lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<Filter name="Factory">']
for group, tags in VOCABULARY.items():
    filter_lines.append('  <group name=%s tags=%s all="0"/>' % (quoteattr(group), quoteattr("|".join(tags))))
filter_lines += ["</Filter>", ""]
with open(os.path.join(OUT, ".filter"), "w", encoding="utf-8", newline="") as f:
    f.write("\r\n".join(filter_lines))

print("wrote %d presets" % len(presets))
