#!/usr/bin/env python3
"""Writes the factory presets (resources/factory-presets/*.bxprs) and their filter design (.filter).

Every preset stores all 172 preset parameters: it starts from the defaults of resources/BrixolanParameters.xml,
switches every tap off, and then sets what the sound needs. Values are the parameters' plain texts. Run it after
changing a preset here; the build packs the folder into Presets.q7rpkg, and the library test (tests/content)
plays every preset through the engine and holds it to the library's rules:

- no preset is more than 6 dB louder than the dry input, with a sustained tone on the grid and with pink noise
  (dense patterns and strong feedback are balanced with the taps' volumes and Output Volume);
- the tags say what the settings do: Wide pans or spreads by at least 50, Filtered exactly when a filter is heard,
  Triplet, Free Time and Shuffled as the grid is set;
- nothing is set that has no effect (feedback without Master Feedback, a filter or shuffle no tap hears, ...);
- rooms and ambiences do not ring: their taps sit at uneven times and places, so that no frequency stands out
  from its octave.
"""
import os
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "factory-presets")
AUTHOR = "Q7R Sound Team"

# One vocabulary for every preset; the filter design groups it.
VOCABULARY = {
    "Type": ["Echo", "Multitap", "Rhythmic", "Ping-Pong", "Dub", "Slapback", "Ambience", "Swell", "Polyrhythm",
             "Sequence", "Utility"],
    "Timing": ["Straight", "Dotted", "Triplet", "Shuffled", "Free Time"],
    "Character": ["Clean", "Dark", "Bright", "Filtered", "Wide", "Moving", "Subtle", "Extreme"],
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
            resonance=None):
        for key, value in (("Volume", volume), ("Feedback", feedback), ("Panning", pan), ("Stereo Spread", spread),
                           ("Filter Type", filter), ("Cutoff", cutoff), ("Resonance", resonance)):
            if value is not None:
                self.set("Tap %d %s" % (t, key), value)
        if delay is not None:
            self.set("Tap %d Delay" % t, "x%d" % delay)
        return self

    def step(self, position, **settings):
        """The tap that sounds `position` grid steps after the input (tap 1 sits at 0 and sounds only its
        repeats)."""
        return self.tap(position + 1, **settings)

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


def new(name, tags, desc, rating, duration="1/16", scale="Full"):
    return Preset(name, tags, desc, rating).sync(duration, scale)


def echo(name, tags, desc, rating, multiple, feedback, fx=35, duration="1/16", scale="Full", spread=None):
    """Tap 1 alone: it has no direct sound, only its repeats every `multiple` grid steps."""
    p = new(name, tags, desc, rating, duration, scale)
    p.tap(1, volume=100, delay=multiple, feedback=100, spread=spread)
    return p.master(feedback=feedback, fx=fx)


# The init preset: every parameter at its default; no tap is heard.
bypass = Preset("- Bypass -", ["Utility", "Clean"], "Init preset: every parameter at its default, no echo.", 3)
bypass.values = {index: value for index, (_, _, value) in DEFS.items()}
add(bypass)

# --- Echoes: the classics, one or two taps repeating on their own delay multiple.
add(echo("Quarter Echo", ["Echo", "Straight", "Clean", "Medium"],
         "A plain quarter-note echo that sits behind the source.", 4, 4, 45))
add(echo("Eighth Echo", ["Echo", "Straight", "Clean", "Medium"],
         "Eighth-note repeats for guitars and keys; the right side answers a little late for width.", 4, 2, 40,
         spread=20))
add(echo("Dotted Eighth Echo", ["Echo", "Dotted", "Clean", "Medium"],
         "The classic dotted-eighth echo (three sixteenths) that fills the gaps between the notes.", 5, 3, 45))
add(echo("Dotted Quarter Echo", ["Echo", "Dotted", "Clean", "Long"],
         "Dotted-quarter repeats (four dotted sixteenths), slightly wider on the right.", 4, 4, 45, scale="Dotted",
         spread=15))
add(echo("Triplet Eighth Echo", ["Echo", "Triplet", "Clean", "Medium"],
         "Eighth-note triplet repeats for a rolling, three-against-two feel.", 4, 1, 45, duration="1/8",
         scale="Triplet"))
p = new("Triplet Quarter Echo", ["Echo", "Triplet", "Clean", "Long"],
        "Quarter-note triplet repeats on the left, with a soft eighth-note triplet pickup on the right.", 3,
        duration="1/8", scale="Triplet")
p.step(0, volume=90, delay=2, feedback=100, pan=30)
p.step(1, volume=35, pan=-30)
add(p.master(feedback=45, fx=35))
add(echo("Long Dark Echo", ["Echo", "Straight", "Dark", "Filtered", "Long"],
         "Half-note repeats through a low-pass filter, fading slowly.", 4, 8, 50, fx=35)
    .master(filter="LP", cutoff=1500, resonance=10))
add(echo("Bright Sixteenths", ["Echo", "Straight", "Bright", "Filtered", "Short"],
         "Tight sixteenth repeats with the lows filtered out; adds sparkle to plucks.", 3, 1, 45, fx=30)
    .master(filter="HP", cutoff=800))
p = new("Dotted And Quarter", ["Echo", "Rhythmic", "Dotted", "Wide", "Long"],
        "Two echoes at once: dotted eighths on the left, quarter notes on the right, meeting again every three "
        "beats.", 5)
p.step(0, volume=70, delay=3, feedback=100, pan=70)
p.step(4, volume=55, delay=4, feedback=100, pan=-70)
add(p.master(feedback=40, fx=35))
p = new("Half-Note Wash", ["Echo", "Straight", "Wide", "Dark", "Filtered", "Long"],
        "Half-note repeats spread wide and softened by a low-pass: a slow wash behind pads and vocals.", 4)
p.step(0, volume=80, delay=8, feedback=100, spread=70, filter="LP", cutoff=-30)
add(p.master(feedback=55, fx=35, cutoff=6000))

# --- Ping-pong: two taps on alternate sides, each repeating every two of their spacings.
def ping_pong(name, tags, desc, rating, spacing, feedback, duration="1/16", scale="Full", fx=40, volume=80):
    p = new(name, tags, desc, rating, duration, scale)
    p.step(spacing, volume=volume, delay=2 * spacing, feedback=100, pan=100)
    p.step(2 * spacing, volume=volume, delay=2 * spacing, feedback=100, pan=-100)
    return p.master(feedback=feedback, fx=fx)

add(ping_pong("Ping-Pong Eighths", ["Ping-Pong", "Straight", "Wide", "Medium"],
              "Eighth-note echoes bouncing left, right, left.", 5, 1, 50, duration="1/8", volume=65))
add(ping_pong("Ping-Pong Dotted", ["Ping-Pong", "Dotted", "Wide", "Long"],
              "Dotted-eighth echoes that alternate sides.", 5, 3, 50, volume=65))
add(ping_pong("Ping-Pong Triplets", ["Ping-Pong", "Triplet", "Wide", "Medium"],
              "Eighth-note triplets thrown from side to side.", 4, 1, 45, duration="1/8", scale="Triplet"))
add(ping_pong("Ping-Pong Sixteenths", ["Ping-Pong", "Straight", "Bright", "Filtered", "Wide", "Short"],
              "Fast sixteenth ping-pong for percussion and arpeggios, the lows filtered out.", 3, 1, 40)
    .master(filter="HP", cutoff=400))
add(ping_pong("Wide Ping-Pong Dub", ["Ping-Pong", "Dub", "Dotted", "Dark", "Filtered", "Wide", "Long"],
              "Dark dotted-eighth ping-pong with a resonant low-pass: dub space for snares and stabs.", 5, 3, 60,
              fx=40, volume=55)
    .master(filter="LP", cutoff=1800, resonance=35))

# --- Filtered dub echoes.
p = new("Dub Siren Echo", ["Dub", "Echo", "Dotted", "Filtered", "Extreme", "Long"],
        "Band-passed dotted-eighth echoes with heavy feedback; ride the feedback for build-ups.", 4)
p.step(0, volume=45, delay=3, feedback=100)
add(p.master(feedback=70, fx=40, filter="BP", cutoff=1200, resonance=30))
add(echo("Tape Dub Delay", ["Dub", "Echo", "Straight", "Dark", "Filtered", "Long"],
         "Quarter-note repeats that lose their top end like a worn tape loop.", 5, 4, 60, fx=35)
    .master(filter="LP", cutoff=2500, resonance=20))
p = new("Dub Chord Stabs", ["Dub", "Rhythmic", "Dotted", "Filtered", "Medium"],
        "Two band-passed taps on the dotted-eighth grid answer every chord stab, left and right of centre.", 4)
p.step(3, volume=60, delay=6, feedback=100, pan=30, filter="BP", cutoff=10)
p.step(6, volume=50, delay=6, feedback=100, pan=-30, filter="BP", cutoff=-10)
add(p.master(feedback=50, fx=40, cutoff=1500, resonance=20))
p = new("Resonant Dub Drift", ["Dub", "Echo", "Straight", "Filtered", "Wide", "Extreme", "Long"],
        "Eighth-note echoes through a narrow, singing band-pass, drifting wide.", 3)
p.step(0, volume=30, delay=2, feedback=100, spread=60)
add(p.master(feedback=70, fx=40, filter="BP", cutoff=900, resonance=50))
p = new("Underwater Dub", ["Dub", "Echo", "Dotted", "Dark", "Filtered", "Long"],
        "Muffled dotted-eighth echoes under a deep low-pass, with a softer quarter-note shadow.", 4)
p.step(0, volume=75, delay=3, feedback=100)
p.step(4, volume=25, delay=4, feedback=100, pan=-40)
add(p.master(feedback=45, fx=40, filter="LP", cutoff=600, resonance=15))

# --- Rhythmic multitap patterns (no feedback: the taps are the pattern).
def pattern(name, tags, desc, rating, hits, duration="1/16", scale="Full", fx=45, pan_alternate=0):
    p = new(name, tags, desc, rating, duration, scale)
    for n, (position, level) in enumerate(hits):
        p.step(position, volume=level, pan=(pan_alternate if n % 2 == 0 else -pan_alternate))
    return p.master(fx=fx)

add(pattern("Clave 3-2", ["Rhythmic", "Multitap", "Straight", "Clean", "Medium"],
            "Completes the 3-2 son clave over one bar of sixteenths from a hit on the downbeat.", 4,
            [(3, 40), (6, 35), (10, 35), (12, 30)], pan_alternate=25))
add(pattern("Four On The Floor", ["Rhythmic", "Multitap", "Straight", "Clean", "Long"],
            "Quarter-note repeats fading over a bar: a steady pulse from any hit.", 3,
            [(4, 50), (8, 35), (12, 20)]))
add(pattern("Sixteenth Cascade", ["Multitap", "Straight", "Clean", "Wide", "Long"],
            "All fifteen taps in a row, each softer than the last, alternating sides: a smooth sixteenth trail.", 4,
            [(s, 34 - 2 * s) for s in range(1, 16)], pan_alternate=60))
add(pattern("Tresillo Taps", ["Rhythmic", "Multitap", "Straight", "Clean", "Medium"],
            "The 3-3-2 tresillo figure on sixteenths, played twice from one note.", 4,
            [(3, 40), (6, 35), (8, 30), (11, 25), (14, 22)], pan_alternate=35))
add(pattern("Stutter Gate", ["Rhythmic", "Multitap", "Straight", "Extreme", "Short"],
            "Machine-gun sixteenth stutters in two bursts.", 3,
            [(1, 45), (2, 35), (3, 28), (8, 40), (9, 30), (10, 24)], fx=50))
add(pattern("Triplet Cascade", ["Multitap", "Triplet", "Clean", "Wide", "Long"],
            "Twelve sixteenth-triplet repeats falling away in a rolling trail from side to side.", 4,
            [(s, 50 - 3 * s) for s in range(1, 13)], scale="Triplet", pan_alternate=50))
add(pattern("Dotted Bounce", ["Rhythmic", "Multitap", "Dotted", "Wide", "Medium"],
            "Dotted-sixteenth hits bouncing between the speakers.", 4,
            [(s, 52 - 6 * s) for s in range(1, 8)], scale="Dotted", pan_alternate=70))

# --- Swing: the even taps pushed late by Shuffle.
add(pattern("Shuffled Sixteenths", ["Rhythmic", "Multitap", "Shuffled", "Clean", "Medium"],
            "A sixteenth trail with a swung feel.", 4, [(s, 38 - 4 * s) for s in range(1, 9)], pan_alternate=30)
    .master(shuffle=60))
add(pattern("Swing Eighths", ["Rhythmic", "Multitap", "Shuffled", "Clean", "Medium"],
            "Swung eighth-note repeats for jazz and hip-hop grooves.", 4,
            [(s, 42 - 5 * s) for s in range(1, 8)], duration="1/8").master(shuffle=66))
p = ping_pong("Lazy Groove", ["Ping-Pong", "Shuffled", "Wide", "Medium"],
              "Sixteenth ping-pong echoes that lean back behind the beat.", 4, 1, 50)
add(p.master(shuffle=100))
add(pattern("Drunk Drummer", ["Rhythmic", "Multitap", "Shuffled", "Extreme", "Medium"],
            "Uneven, heavily shuffled hits that stumble around the groove.", 3,
            [(1, 35), (2, 20), (3, 40), (5, 25), (6, 40), (9, 20), (11, 35), (14, 28)], pan_alternate=55).master(shuffle=85))
p = new("Shuffle Echo Dub", ["Dub", "Rhythmic", "Shuffled", "Dark", "Filtered", "Wide", "Long"],
        "Swung sixteenth echoes that repeat every quarter note and darken.", 4)
p.step(1, volume=50, delay=4, feedback=100, pan=50)
p.step(3, volume=40, delay=4, feedback=100, pan=-50)
add(p.master(shuffle=55, feedback=50, fx=40, filter="LP", cutoff=1400, resonance=25))

# --- Ambiences: short free-time grids. The taps sit at uneven multiples of a short step (spaced like the
# reflections of a real room, not a comb), on both sides and at different spreads.
def ambience(name, tags, desc, rating, milliseconds, reflections, fx=35, feedback=None):
    """reflections: (tap, volume, pan, spread) with taps at uneven steps."""
    p = Preset(name, tags, desc, rating).free(milliseconds)
    for t, volume, pan, spread in reflections:
        p.tap(t, volume=volume, pan=pan, spread=spread)
    return p.master(fx=fx, feedback=feedback)

add(ambience("Wide Room", ["Ambience", "Free Time", "Wide", "Dark", "Filtered", "Short"],
             "A small, wide room from eight early reflections, softened by a low-pass.", 4, 9,
             [(3, 30, 70, 40), (4, 26, -60, -55), (6, 22, 40, 70), (9, 20, -75, 30), (11, 16, 80, -65),
              (13, 13, -35, 80), (14, 11, 60, 50), (16, 9, -80, -40)], fx=35)
    .master(filter="LP", cutoff=5000))
p = ambience("Hall Cloud", ["Ambience", "Free Time", "Wide", "Dark", "Filtered", "Long"],
             "Scattered reflections that feed back into a long, soft cloud.", 5, 23,
             [(2, 24, 60, 55), (3, 20, -70, -40), (5, 18, 30, 75), (7, 16, -45, 60), (8, 14, 80, -70),
              (11, 12, -80, 45), (13, 10, 50, -55), (16, 8, -30, 70)], fx=40, feedback=45)
for t, multiple in ((3, 13), (7, 11), (11, 7), (16, 5)):
    p.tap(t, delay=multiple, feedback=100)
add(p.master(filter="LP", cutoff=3500))
add(ambience("Bright Space", ["Ambience", "Free Time", "Wide", "Bright", "Filtered", "Medium"],
             "An airy, high-passed space that opens up vocals without muddying them.", 4, 17,
             [(2, 28, -55, 60), (4, 24, 65, -45), (5, 20, -35, -70), (8, 18, 75, 35), (10, 15, -70, 55),
              (12, 12, 45, -60), (15, 10, -60, 40)], fx=35)
    .master(filter="HP", cutoff=1200))
add(ambience("Early Reflections", ["Ambience", "Free Time", "Subtle", "Short"],
             "Just the first reflections of a room: depth without a tail.", 3, 7,
             [(3, 22, 35, 20), (5, 18, -30, -35), (8, 14, 25, 40), (10, 11, -40, -25), (13, 8, 30, 30)], fx=30))
add(ambience("Small Chamber", ["Ambience", "Free Time", "Wide", "Medium"],
             "A close, lively chamber: reflections on both sides that thin out over a fifth of a second.", 4, 13,
             [(2, 26, -65, 50), (3, 24, 55, -60), (5, 20, -40, 75), (7, 17, 70, -35), (10, 14, -75, 65),
              (12, 12, 35, -70), (15, 9, -50, 45), (16, 8, 75, 55)], fx=35))
p = ambience("Wide Ambience Wash", ["Ambience", "Free Time", "Wide", "Dark", "Filtered", "Long"],
             "A dark, wide wash: sparse reflections that keep feeding each other at uneven times.", 4, 31,
             [(2, 22, 75, -50), (4, 18, -70, 60), (7, 15, 40, -75), (9, 13, -55, 45), (12, 11, 65, 70),
              (14, 9, -80, -55)], fx=40, feedback=40)
for t, multiple in ((4, 11), (9, 13), (14, 7)):
    p.tap(t, delay=multiple, feedback=100)
add(p.master(filter="LP", cutoff=2500))

# --- Utility.
p = Preset("Stereo Widener", ["Utility", "Free Time", "Wide", "Subtle", "Short"],
           "Two very short, opposite taps that widen a mono source.", 3).free(11)
p.tap(2, volume=30, pan=100, spread=100)
p.tap(3, volume=25, pan=-100, spread=-100)
add(p.master(fx=30))

# --- Slapback.
def slap(name, tags, desc, rating, milliseconds, taps, fx=40):
    p = Preset(name, tags, desc, rating).free(milliseconds)
    for t, volume, pan in taps:
        p.tap(t, volume=volume, pan=pan)
    return p.master(fx=fx)

add(slap("Rockabilly Slap", ["Slapback", "Free Time", "Clean", "Short"],
         "A single 110 ms slap for vocals and guitars.", 5, 110, [(2, 70, 0)]))
add(slap("Double Slap", ["Slapback", "Free Time", "Clean", "Short"],
         "Two quick slaps 75 ms apart, the second softer.", 4, 75, [(2, 60, 20), (3, 35, -20)]))
p = slap("Vocal Slap", ["Slapback", "Free Time", "Dark", "Filtered", "Subtle", "Short"],
         "A soft, darkened 90 ms slap that thickens a lead vocal.", 4, 90, [(2, 45, 0)], fx=35)
add(p.tap(2, filter="LP", cutoff=-25))
p = slap("Slap Spread", ["Slapback", "Free Time", "Wide", "Short"],
         "A 120 ms slap spread across the stereo field.", 3, 120, [(2, 65, 0)])
add(p.tap(2, spread=100))

# --- Swells: repeats that grow louder and brighter.
def swell(name, tags, desc, rating, count, duration="1/16", scale="Full", milliseconds=None, feedback=None, fx=55,
          top=40, pan=25):
    p = Preset(name, tags, desc, rating)
    p.free(milliseconds) if milliseconds else p.sync(duration, scale)
    for s in range(1, count + 1):
        p.step(s, volume=max(1, s * top // count), filter="LP", cutoff=-80 + s * 120 // count,
               pan=(pan if s % 2 else -pan))
    return p.master(feedback=feedback, fx=fx, cutoff=2000)

add(swell("Reverse Swell", ["Swell", "Straight", "Filtered", "Long"],
          "Fifteen sixteenth repeats that rise out of nothing and open up, as if played backwards.", 5, 15, top=28))
add(swell("Backwards Bloom", ["Swell", "Triplet", "Filtered", "Wide", "Long"],
          "A crescendo of twelve sixteenth-triplet repeats that blooms from side to side into the next beat.", 4, 12,
          scale="Triplet", pan=60))
add(swell("Rising Tide", ["Swell", "Free Time", "Filtered", "Wide", "Medium"],
          "A fast 60 ms swell that washes in behind each note from both sides.", 4, 15, milliseconds=60, pan=70))
p = swell("Swell Pad", ["Swell", "Straight", "Filtered", "Extreme", "Long"],
          "A slow crescendo of repeats whose loudest tap keeps feeding back into a pad.", 4, 15, fx=60, top=30)
p.step(15, delay=16, feedback=100)
add(p.master(feedback=45))

# --- Polyrhythms that keep going: taps repeating on different multiples through feedback.
p = new("Three Against Four", ["Polyrhythm", "Rhythmic", "Straight", "Wide", "Long"],
        "Dotted-eighth repeats on the left against quarter notes on the right; the two pulses meet again every "
        "three beats.", 5)
p.step(3, volume=45, delay=3, feedback=100, pan=80)
p.step(4, volume=40, delay=4, feedback=100, pan=-80)
add(p.master(feedback=55, fx=40))
p = new("Five Against Four", ["Polyrhythm", "Rhythmic", "Straight", "Wide", "Long"],
        "Repeats every five sixteenths against a quarter-note pulse: a five-over-four that drifts across the bar.",
        4)
p.step(5, volume=45, delay=5, feedback=100, pan=-70, spread=20)
p.step(4, volume=35, delay=4, feedback=100, pan=70)
add(p.master(feedback=55, fx=40))
p = new("Polymeter 3-5-7", ["Polyrhythm", "Rhythmic", "Straight", "Wide", "Long"],
        "Three pulses of three, five and seven sixteenths, left, centre and right, that keep falling in and out "
        "of step.", 5)
p.step(3, volume=35, delay=3, feedback=100, pan=90)
p.step(5, volume=30, delay=5, feedback=100)
p.step(7, volume=35, delay=7, feedback=100, pan=-90)
add(p.master(feedback=60, fx=40))
p = new("Clave Loop", ["Polyrhythm", "Rhythmic", "Straight", "Wide", "Long"],
        "The 3-2 son clave on sixteenths, with each hit fed back every bar so the figure keeps playing.", 5)
for position, level, pan in ((0, 40, 0), (3, 35, 60), (6, 32, -60), (10, 30, 50), (12, 28, -50)):
    p.step(position, volume=level, delay=16, feedback=100, pan=pan)
add(p.master(feedback=50, fx=40))
p = new("Tresillo Loop", ["Polyrhythm", "Rhythmic", "Dub", "Straight", "Dark", "Filtered", "Long"],
        "The 3-3-2 tresillo on sixteenths, looping every half bar through a warm low-pass.", 4)
for position, level, pan in ((3, 40, 45), (6, 35, -45), (8, 30, 0)):
    p.step(position, volume=level, delay=8, feedback=100, pan=pan, filter="LP")
add(p.master(feedback=55, fx=40, cutoff=3000))
p = new("Seven Eight Drift", ["Polyrhythm", "Rhythmic", "Straight", "Wide", "Moving", "Long"],
        "Seven-sixteenth repeats on the left drift against eight-sixteenth repeats on the right; they line up "
        "again only after seven half bars.", 4)
p.step(7, volume=45, delay=7, feedback=100, pan=85)
p.step(8, volume=45, delay=8, feedback=100, pan=-85)
add(p.master(feedback=60, fx=40))
p = new("Triplet Polyrhythm", ["Polyrhythm", "Rhythmic", "Triplet", "Wide", "Long"],
        "On a sixteenth-triplet grid: eighth notes (every three steps) against quarter-note triplets (every "
        "four), a four-against-three that keeps turning.", 4, scale="Triplet")
p.step(4, volume=40, delay=4, feedback=100, pan=75)
p.step(3, volume=35, delay=3, feedback=100, pan=-75)
add(p.master(feedback=55, fx=40))

# --- Stereo patterns that move across the field.
p = new("Stereo Sweep", ["Sequence", "Multitap", "Straight", "Wide", "Moving", "Medium"],
        "Eight sixteenth repeats that walk from the left speaker to the right one.", 5)
for s in range(1, 9):
    p.step(s, volume=36 - 3 * s, pan=100 - (s - 1) * 200 // 7)
add(p.master(fx=45))
p = new("Pendulum", ["Sequence", "Multitap", "Straight", "Wide", "Moving", "Long"],
        "Fifteen sixteenth repeats that swing from left to right and back again, fading as they go.", 5)
swing = [100, 66, 33, 0, -33, -66, -100, -66, -33, 0, 33, 66, 100, 66, 33]
for s in range(1, 16):
    p.step(s, volume=24 - s, pan=swing[s - 1])
add(p.master(fx=45))
p = new("Orbit Triplets", ["Sequence", "Multitap", "Triplet", "Wide", "Moving", "Long"],
        "Eighth-note triplet repeats that circle the listener: panning and spread turn a little with every step.",
        4, duration="1/8", scale="Triplet")
for s in range(1, 10):
    angle = [0, 70, 100, 70, 0, -70, -100, -70, 0][s - 1]
    p.step(s, volume=38 - 3 * s, pan=angle, spread=[50, 30, 0, -30, -50, -30, 0, 30, 50][s - 1])
add(p.master(fx=40))
p = new("Scatter Field", ["Sequence", "Multitap", "Straight", "Wide", "Moving", "Extreme", "Medium"],
        "Sixteenth hits scattered to unexpected places in the stereo field, some of them smeared wide.", 4)
for position, level, pan, spread in ((1, 35, -90, 0), (2, 20, 70, 60), (4, 30, 20, -80), (5, 18, -60, 40),
                                     (7, 28, 95, 0), (9, 22, -30, -70), (10, 16, 60, 80), (13, 24, -85, 20),
                                     (15, 14, 40, -50)):
    p.step(position, volume=level, pan=pan, spread=spread)
add(p.master(fx=45))
p = new("Spiral Out", ["Sequence", "Multitap", "Straight", "Wide", "Moving", "Long"],
        "Twelve sixteenth repeats that start in the centre and spiral outwards, alternating sides and widening.",
        4)
for s in range(1, 13):
    p.step(s, volume=34 - 2 * s, pan=(1 if s % 2 else -1) * min(100, s * 9), spread=(s * 8 if s % 2 else -s * 8))
add(p.master(fx=45))
p = new("Ping-Pong Ladder", ["Sequence", "Ping-Pong", "Straight", "Wide", "Moving", "Long"],
        "Seven eighth-note echoes that bounce from side to side, further out with every step.", 4, duration="1/8")
for s in range(1, 8):
    p.step(s, volume=40 - 4 * s, pan=(1 if s % 2 else -1) * (20 + 13 * s))
add(p.master(fx=45))

# --- Filtered step sequences: every tap has a filter of its own.
p = new("Filter Steps", ["Sequence", "Multitap", "Straight", "Filtered", "Medium"],
        "Eight sixteenth repeats, each through a band-pass one step higher: the echo climbs like an arpeggio.", 5)
for s in range(1, 9):
    p.step(s, volume=26, filter="BP", cutoff=-50 + s * 12, pan=(25 if s % 2 else -25))
add(p.master(fx=45, cutoff=1000, resonance=25))
p = new("Acid Sequence", ["Sequence", "Multitap", "Straight", "Filtered", "Extreme", "Long"],
        "Fifteen sixteenth repeats through a resonant low-pass whose cutoff jumps from step to step, like a "
        "sequenced synth line.", 4)
cutoffs = [-40, 20, -10, 40, -30, 0, 50, -20, 30, -45, 10, 45, -15, 25, -35]
for s in range(1, 16):
    p.step(s, volume=24 - s, filter="LP", cutoff=cutoffs[s - 1], pan=(20 if s % 2 else -20))
add(p.master(fx=45, cutoff=1200, resonance=55))
p = new("Falling Filter Cascade", ["Sequence", "Multitap", "Straight", "Dark", "Filtered", "Long"],
        "Twelve sixteenth repeats that get darker step by step as a low-pass closes on them.", 4)
for s in range(1, 13):
    p.step(s, volume=34 - 2 * s, filter="LP", cutoff=60 - s * 10, pan=(30 if s % 2 else -30))
add(p.master(fx=45, cutoff=2500))
p = new("Vowel Steps", ["Sequence", "Multitap", "Straight", "Filtered", "Wide", "Moving", "Medium"],
        "Eighth-note repeats through narrow band-passes that jump between vowel-like colours and sides.", 4,
        duration="1/8")
for s, (cut, pan) in enumerate(((-30, 60), (10, -60), (-10, 30), (25, -30), (-40, 70), (5, -70)), start=1):
    p.step(s, volume=28, filter="BP", cutoff=cut, pan=pan)
add(p.master(fx=45, cutoff=900, resonance=45))
p = new("High-Pass Climb", ["Sequence", "Multitap", "Straight", "Bright", "Filtered", "Medium"],
        "Ten sixteenth repeats that lose more and more of their lows until only air is left.", 4)
for s in range(1, 11):
    p.step(s, volume=30 - s, filter="HP", cutoff=-20 + s * 9, pan=(35 if s % 2 else -35))
add(p.master(fx=45, cutoff=600))
p = new("Filtered Feedback Steps", ["Sequence", "Polyrhythm", "Straight", "Filtered", "Long"],
        "Four taps with their own band-passes, each repeating on a different multiple: a filtered sequence that "
        "keeps rearranging itself.", 4)
for position, multiple, cut, pan in ((2, 6, -25, 40), (5, 5, 15, -40), (7, 7, -5, 20), (11, 4, 30, -20)):
    p.step(position, volume=30, delay=multiple, feedback=100, filter="BP", cutoff=cut, pan=pan)
add(p.master(feedback=50, fx=40, cutoff=1500, resonance=20))

# --- Swing grooves.
p = new("Hip-Hop Swing", ["Rhythmic", "Multitap", "Shuffled", "Wide", "Medium"],
        "A lazy, swung sixteenth groove with ghost notes between the accents.", 5)
for position, level, pan in ((2, 32, -55), (3, 14, 55), (4, 26, 0), (6, 30, -55), (7, 12, 55), (10, 24, 55),
                             (11, 12, -55), (14, 20, 0)):
    p.step(position, volume=level, pan=pan)
add(p.master(fx=45, shuffle=70))
p = new("Shuffle Clave", ["Rhythmic", "Polyrhythm", "Shuffled", "Wide", "Long"],
        "The 3-2 son clave with swung sixteenths, fed back every bar so the groove keeps rolling.", 4)
for position, level, pan in ((3, 38, 60), (6, 34, -60), (10, 30, 40), (12, 28, -40)):
    p.step(position, volume=level, delay=16, feedback=100, pan=pan)
add(p.master(feedback=55, fx=40, shuffle=60))
p = new("Swing Feedback Groove", ["Rhythmic", "Polyrhythm", "Shuffled", "Dark", "Filtered", "Long"],
        "A swung groove that loops through a low-pass: three off-beat sixteenths repeat every half bar, two accents "
        "every bar.",
        4)
for position, level, multiple, pan in ((1, 30, 8, 50), (4, 26, 16, 0), (5, 24, 8, -50), (11, 22, 8, 50),
                                       (13, 20, 16, -50)):
    p.step(position, volume=level, delay=multiple, feedback=100, pan=pan, filter="LP")
add(p.master(feedback=50, fx=40, shuffle=65, cutoff=3500))
p = new("Triplet Shuffle Bounce", ["Rhythmic", "Multitap", "Shuffled", "Triplet", "Wide", "Medium"],
        "Sixteenth-triplet hits with a push on every second step, bouncing between the sides.", 3, scale="Triplet")
for s, level in ((1, 34), (2, 22), (4, 28), (5, 18), (7, 24), (8, 16), (10, 20)):
    p.step(s, volume=level, pan=(60 if s % 2 else -60))
add(p.master(fx=45, shuffle=50))

# Output Volume (dB) of the presets whose taps and repeats add up to more than the dry sound on a sustained
# note on the grid: each is turned down so that no preset comes out more than 6 dB louder than the dry input.
OUTPUT_VOLUME = {
    "Quarter Echo": -1,
    "Dotted Eighth Echo": -1,
    "Long Dark Echo": -2,
    "Dotted And Quarter": -0.5,
    "Half-Note Wash": -0.5,
    "Ping-Pong Eighths": -3,
    "Ping-Pong Dotted": -3,
    "Wide Ping-Pong Dub": -4.5,
    "Tape Dub Delay": -5,
    "Underwater Dub": -3.5,
    "Clave 3-2": -2,
    "Four On The Floor": -1.5,
    "Sixteenth Cascade": -4.5,
    "Tresillo Taps": -2.5,
    "Stutter Gate": -5.5,
    "Swing Eighths": -1.5,
    "Lazy Groove": -2,
    "Double Slap": -0.5,
    "Reverse Swell": -3.5,
    "Swell Pad": -5,
    "Three Against Four": -2.5,
    "Polymeter 3-5-7": -5,
    "Clave Loop": -6,
    "Tresillo Loop": -5.5,
    "Seven Eight Drift": -3.5,
    "Stereo Sweep": -2.5,
    "Pendulum": -4,
    "Scatter Field": -1,
    "Spiral Out": -2,
    "Ping-Pong Ladder": -2,
    "Filter Steps": -1,
    "Acid Sequence": -4.5,
    "Falling Filter Cascade": -4.5,
    "Hip-Hop Swing": -0.5,
    "Shuffle Clave": -3,
}
for p in presets:
    if p.name in OUTPUT_VOLUME:
        p.master(volume=OUTPUT_VOLUME[p.name])

assert len(presets) >= 60, len(presets)
assert len({p.name.lower() for p in presets}) == len(presets)

if __name__ == "__main__":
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
