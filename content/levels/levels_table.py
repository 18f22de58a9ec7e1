#!/usr/bin/env python3
"""Writes docs/levels.md: the table of the 30 levels from the level files, the road
network and a run of `haulroad --headless --prove-levels` (its output file as argument).

    build/release/haulroad --headless --prove-levels > /tmp/prove.txt
    content/levels/levels_table.py /tmp/prove.txt
"""
import json
import math
import re
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")


def route_length(route):
    return sum(math.hypot(b[0] - a[0], b[2] - a[2]) for a, b in zip(route, route[1:]))


def climb(route):
    return sum(max(0.0, b[1] - a[1]) for a, b in zip(route, route[1:]))


def grip(name):
    # The winter grips in per cent, from the one place the game keeps them.
    text = open(os.path.join(ROOT, "content", "gameplay", "winter_surfaces.h")).read()
    return round(float(re.search(name + r" = ([0-9.]+)f", text).group(1)) * 100)


def proved(path):
    out = {}
    for line in open(path):
        if line.startswith("level ") and ": finished" in line:
            n = int(line.split()[1].rstrip(":"))
            share = line.split("used ")[1].split("%")[0]
            secs = line.split("(")[1].split(" of ")[0]
            hazards = line.split("hazards ")[1].split(",")[0]
            traffic = line.split("traffic ")[1].split()[0] if "traffic " in line else "-"
            out[n] = (share, secs, hazards, traffic)
    return out


def main():
    runs = proved(sys.argv[1]) if len(sys.argv) > 1 else {}
    net = json.load(open(os.path.join(HERE, "road_network.json")))
    total = sum(route_length([[p[0], p[1], p[2]] for p in r["points"]]) for r in net["roads"])
    crossings = []
    for n in range(1, 31):
        path = os.path.join(HERE, "..", "traffic", "level_%02d.json" % n)
        if os.path.exists(path) and json.load(open(path)).get("crossings"):
            crossings.append(str(n))
    rows = []
    for n in range(1, 31):
        d = json.load(open(os.path.join(HERE, "level_%02d.json" % n)))
        share, secs, hazards, traffic = runs.get(n, ("-", "-", "-", "-"))
        rows.append("| %d | %s | %s | %s | %.0f | %.0f | %s | %s | %s | %s |" % (
            n, d["loading"]["cargo"], d["loading"].get("yard", "?"), d["delivery"].get("yard", "?"),
            route_length(d["route"]), climb(d["route"]), hazards, traffic, secs, share))
    text = """# The levels

Made by `content/levels/levels_table.py` from the level files, the road network and a run of
`haulroad --headless --prove-levels` (the autopilot, driving as a careful player, from each
level's start to its finish line). Do not edit by hand.

The road network: %.1f km of road in %d stretches, %d named yards, %d height gauges,
%d gullies, a river, a creek with a ford and a lake. Levels 1-15 are summer, 16-30 winter:
the snowy roads hold %d %% of the tyre grip, the bridge decks %d %%, and the lake freezes
(shore ice of %d %% grip, thin ice in the middle that a truck breaks through into the
water). Within each group of five the share of the countdown rises.

Traffic (`content/traffic/generate_traffic.py`, run after the level files) drives both lanes
of the two-lane roads of each route, more vehicles as a group of five gets harder, with a
busy junction from the fourth level of each later group on; the times below are with it.
Levels %s have a level crossing on the way from loading to delivery: a train comes every
75 s, and the autopilot waits at the barrier like everyone else.

| Level | Cargo | Loading yard | Delivery yard | Route (m) | Climb (m) | Hazards on route | Traffic | Autopilot (s) | Share of countdown (%%) |
|---|---|---|---|---|---|---|---|---|---|
%s

Maps (`haulroad --screenshot OUT.png --level N --map`): the route in red, the start green,
the loading point yellow, the delivery point blue, the finish white, hazards magenta,
traffic lanes cyan.

![Level 1](levels/level_01.png)
![Level 12](levels/level_12.png)
![Level 25](levels/level_25.png)
""" % (total / 1000, len(net["roads"]), len(net["yards"]), len(net["hazards"]), len(net["ravines"]),
       grip("kSnowGrip"), grip("kIcyDeckGrip"), grip("kLakeIceGrip"),
       ", ".join(crossings[:-1]) + " and " + crossings[-1] if len(crossings) > 1 else "".join(crossings) or "none", "\n".join(rows))
    with open(os.path.join(ROOT, "docs", "levels.md"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
