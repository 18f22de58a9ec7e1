#!/usr/bin/env python3
"""Lays out the road network and the 30 levels on it; writes road_network.json and level_NN.json.

The world spans -400..400 m in x and z. A village sits inside a ring road; a hill road with
two hairpins climbs to the building site in the north-east; a creek runs from the lake in the
north-west down to the river along the south edge, crossed by a single-lane bridge, a ford
and a river-road bridge; the riverside road has no railing. Loaded trucks keep out of the
village and the quay road (height gauges).

Each level is a walk over the network: its start, the loading yard of its cargo, the
delivery yard, the finish line. A level's route is set to the length its difficulty asks
for, from the seconds the autopilot needed per metre in autopilot_times.txt (the output of
`haulroad --headless --prove-levels`; `--lengths FILE` reads another run). Run it again after changing the layout; the files it
writes are what the game reads.
"""
import heapq
import json
import math
import os
import re
import sys

CARGO = ["wood", "crate", "cement", "drum", "wheel", "block", "barrel"]


def _cpp_table(path, name):
    """A constexpr std::array of ints in the game's source: the one place the table lives."""
    text = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", path)).read()
    body = re.search(name + r"\s*=\s*\{([^}]*)\}", text).group(1)
    return [int(v) for v in body.replace("\n", " ").split(",") if v.strip()]


# The countdowns (level_rules.cpp) and the cargo slot of each level (cargo_slots.cpp, the
# respawn table): read from the game, so the two never disagree.
TIME_LIMITS = _cpp_table("game/play/level_rules.cpp", "kLimits")
LEVEL_CARGO = _cpp_table("game/missions/cargo_slots.cpp", "kRespawn")
assert len(TIME_LIMITS) == 30 and len(LEVEL_CARGO) == 30
STEP = 4.0            # metres between route points
CORNER_RADIUS = 12.0  # how far before a junction a route starts its turn
HOLDS = 21.0          # seconds a level spends held at the yards and at the finish
# The share of the countdown a careful driver needs, by place in its group of five.
SHARE = [0.45, 0.50, 0.55, 0.60, 0.65]


# ---------------------------------------------------------------- geometry helpers

def dist2(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def resample(ctrl, radius=18.0):
    """A polyline through control points (x, z, y) with rounded corners, a point every STEP
    metres; heights run linearly between control points."""
    pts = [ctrl[0]]
    for i in range(1, len(ctrl) - 1):
        a, b, c = ctrl[i - 1], ctrl[i], ctrl[i + 1]
        la, lc = dist2(a, b), dist2(b, c)
        u = ((b[0] - a[0]) / la, (b[1] - a[1]) / la)
        v = ((c[0] - b[0]) / lc, (c[1] - b[1]) / lc)
        if abs(u[0] * v[1] - u[1] * v[0]) < 1e-3:
            pts.append(b)
            continue
        r = min(radius, la * 0.45, lc * 0.45)
        p_in = (b[0] - u[0] * r, b[1] - u[1] * r, b[2] + (a[2] - b[2]) * r / la)
        p_out = (b[0] + v[0] * r, b[1] + v[1] * r, b[2] + (c[2] - b[2]) * r / lc)
        pts.append(p_in)
        for k in range(1, 8):
            t = k / 8
            q = [(1 - t) ** 2 * p_in[j] + 2 * t * (1 - t) * b[j] + t * t * p_out[j] for j in range(3)]
            pts.append(tuple(q))
        pts.append(p_out)
    pts.append(ctrl[-1])
    out = [pts[0]]
    for p in pts[1:]:
        q = out[-1]
        n = max(1, int(round(dist2(p, q) / STEP)))
        for k in range(1, n + 1):
            t = k / n
            out.append(tuple(q[j] + (p[j] - q[j]) * t for j in range(3)))
    return out


def arc(cx, cz, r, a0, a1, y0, y1, n=None):
    n = n or max(4, int(abs(a1 - a0) * r / STEP))
    return [(cx + r * math.cos(a0 + (a1 - a0) * k / n), cz + r * math.sin(a0 + (a1 - a0) * k / n),
             y0 + (y1 - y0) * k / n) for k in range(n + 1)]


def length(pts):
    return sum(dist2(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


# ---------------------------------------------------------------- the network

NODES = {}
EDGES = []  # dicts: name, kind, width, a, b, points[(x, z, y)], railed
HAZARDS = []  # world hazards: kind, name, position, size, yaw
WATER = []  # water bodies: kind, points or centre, width/radius, surface, bed
YARDS = {}  # name -> kind, edge index, distance along the edge, side
RAVINES = []


def node(name, x, z, y=0.0):
    NODES[name] = (x, z, y)


def edge(name, a, b, mid=(), kind="asphalt", width=8.0, radius=18.0, points=None, railed=False):
    if points is None:
        points = resample([NODES[a]] + list(mid) + [NODES[b]], radius)
    EDGES.append({"name": name, "kind": kind, "width": width, "a": a, "b": b, "points": points, "railed": railed})
    return len(EDGES) - 1


def ring_arc(name, a, b, r, deg0, deg1):
    pts = arc(0, 0, r, math.radians(deg0), math.radians(deg1), 0, 0)
    pts[0], pts[-1] = NODES[a], NODES[b]
    return edge(name, a, b, points=pts)


R = 150.0
for nm, deg in (("RingE", 0), ("RingNE", 45), ("RingN", 90), ("RingNW", 135), ("RingW", 180), ("RingSW", 225),
                ("RingS", 270), ("RingSE", 315)):
    node(nm, round(R * math.cos(math.radians(deg)), 2), round(R * math.sin(math.radians(deg)), 2))
ring = ["RingE", "RingNE", "RingN", "RingNW", "RingW", "RingSW", "RingS", "RingSE"]
for i in range(8):
    ring_arc("Ring Road", ring[i], ring[(i + 1) % 8], R, 45 * i, 45 * (i + 1))

node("Square", 0, 0)
edge("High Street", "RingW", "Square", kind="street", width=7)
edge("High Street", "Square", "RingE", kind="street", width=7)
edge("Church Lane", "RingS", "Square", kind="street", width=7)
edge("Church Lane", "Square", "RingN", kind="street", width=7)

# West: the sawmill road over the creek on a single-lane bridge.
CREEK_X = -200.0
node("SawBridgeE", -191, 0)
node("SawBridgeW", -209, 0)
node("Sawmill", -350, 20)
node("Farm", -330, 170)
edge("Sawmill Road", "RingW", "SawBridgeE")
edge("Creek Bridge", "SawBridgeE", "SawBridgeW", kind="bridge", width=4.5)
edge("Sawmill Road", "SawBridgeW", "Sawmill", mid=[(-270, 0, 0), (-310, 20, 0)])
edge("Mill Lane", "Sawmill", "Farm", mid=[(-360, 100, 0)], kind="dirt", width=6)

# North-west: the farm track through the ford.
node("FordE", -192, 150, -0.55)
node("FordW", -208, 150, -0.55)
edge("Farm Track", "RingNW", "FordE", mid=[(-140, 140, 0), (-176, 150, 0)], kind="dirt", width=6)
edge("Ford", "FordE", "FordW", kind="ford", width=6)
edge("Farm Track", "FordW", "Farm", mid=[(-224, 150, 0), (-280, 170, 0)], kind="dirt", width=6)

# Lakeshore and ridge road from the farm up to the building site.
LAKE = (-200.0, 315.0, 48.0)
node("Summit", 170, 320, 26)
node("LakeN", -200, 372, 3)
edge("Lakeshore Road", "Farm", "LakeN", mid=[(-345, 250, 1), (-300, 345, 3)], width=7, radius=30)
edge("Ridge Road", "LakeN", "Summit", mid=[(-110, 362, 6), (-20, 352, 12), (80, 345, 20)], width=7, radius=30)

# The hill road: two hairpins up to the building site.
node("HillFoot", 0, 210, 0)
edge("Hill Road", "RingN", "HillFoot")
hill = resample([(0, 210, 0), (0, 222, 0.5), (30, 226, 2), (185, 214, 11)], 18)
hill += arc(185, 232, 18, -math.pi / 2, math.pi / 2, 11, 12.5)[1:]
hill += resample([(185, 250, 12.5), (70, 262, 19.5)], 18)[1:]
hill += arc(70, 280, 18, -math.pi / 2, -3 * math.pi / 2, 19.5, 21)[1:]
hill += resample([(70, 298, 21), (130, 305, 24), (170, 320, 26)], 18)[1:]
edge("Hill Road", "HillFoot", "Summit", points=hill, width=7)
RAVINES.append({"name": "Gully", "points": [[214, 195], [216, 270]], "width": 12, "floor": 3})
RAVINES.append({"name": "East Gully", "points": [[350, 190], [348, 245]], "width": 8, "floor": 2})
RAVINES.append({"name": "West Gully", "points": [[41, 250], [39, 300]], "width": 10, "floor": 10})

# East: the summit road down to the quarry track, the works road, the east road.
node("QuarryN", 340, 150)
node("Works", 340, 0)
node("RiverE", 340, -290)
edge("Summit Road", "Summit", "QuarryN", mid=[(260, 300, 20), (330, 240, 9)], width=7, radius=30)
edge("Quarry Track", "QuarryN", "Works", kind="dirt", width=6)
edge("Works Road", "RingE", "Works", mid=[(250, 0, 0)])
edge("East Road", "Works", "RiverE", mid=[(345, -150, 0)])

# South: the quay road under the old railway, the riverside road, the depot lane.
RIVER_Z, RIVER_HALF = -314.0, 16.0
node("Quay", 0, -290)
node("DepotCorner", 200, -290)
node("CreekMouthE", -191, -290)
node("CreekMouthW", -209, -290)
node("RiverW", -350, -290)
edge("Quay Road", "RingS", "Quay")
edge("River Road", "Quay", "DepotCorner")
edge("River Road", "DepotCorner", "RiverE")
edge("River Road", "CreekMouthE", "Quay")
edge("Mouth Bridge", "CreekMouthW", "CreekMouthE", kind="bridge", width=8, railed=True)
edge("River Road", "RiverW", "CreekMouthW")
edge("West Lane", "RiverW", "Sawmill", mid=[(-362, -150, 0)], radius=30)
edge("Depot Lane", "RingSE", "DepotCorner", mid=[(200, -200, 0)])

# Water: the river along the south, the creek from the lake, the lake itself.
WATER.append({"name": "River", "kind": "river", "points": [[-420, RIVER_Z], [420, RIVER_Z]], "width": 2 * RIVER_HALF})
WATER.append({"name": "Creek", "kind": "creek", "points": [[CREEK_X, 270], [CREEK_X, RIVER_Z]], "width": 14,
              "ford": [150 - 5, 150 + 5]})
WATER.append({"name": "Lake", "kind": "lake", "centre": [LAKE[0], LAKE[1]], "radius": LAKE[2]})

# Height gauges: a loaded truck does not fit under them.
for nm, x, z, yaw in (("Village West Gate", -128, 0, 90), ("Village South Gate", 0, -128, 0),
                      ("Old Railway Bridge", 0, -215, 0)):
    HAZARDS.append({"kind": "gauge", "name": nm, "position": [x, 0.0, z], "size": [9.0, 1.0, 1.2], "yaw": yaw})


def edge_index(a, b):
    for i, e in enumerate(EDGES):
        if {e["a"], e["b"]} == {a, b}:
            return i
    raise KeyError((a, b))


def yard(name, kind, a, b, at, side=1, cargo_in=(), cargo_out=()):
    YARDS[name] = {"kind": kind, "edge": edge_index(a, b), "from": a, "at": at, "side": side,
                   "loads": list(cargo_in), "takes": list(cargo_out)}


# Named yards: which cargo each gives out (loads) and takes in (takes).
yard("Sawmill", "sawmill", "SawBridgeW", "Sawmill", 110, -1, ["wood"], [])
yard("Lumber Yard", "sawmill", "RiverW", "CreekMouthW", 70, 1, ["wood"], ["wood", "block"])
yard("Farm", "farm", "FordW", "Farm", 85, 1, ["barrel", "wheel"], ["wood", "crate", "drum", "barrel", "wheel"])
yard("Port Quay", "quay", "Quay", "DepotCorner", 45, 1, ["crate", "barrel", "drum"], ["wheel", "drum", "crate"])
yard("Cement Works", "cement", "RingE", "Works", 95, -1, ["cement", "block"], ["drum"])
yard("Building Site", "site", "HillFoot", "Summit", 455, -1, [], ["cement", "block", "wood", "crate", "barrel"])
yard("Fuel Depot", "fuel", "DepotCorner", "RiverE", 70, 1, ["drum", "barrel"], ["barrel"])
yard("Quarry", "quarry", "QuarryN", "Works", 70, 1, ["block"], ["drum", "wheel"])
yard("Tyre Depot", "garage", "RingSW", "RingS", 60, -1, ["wheel"], ["wheel"])
yard("Market", "market", "RingNE", "RingN", 60, -1, [], ["crate", "barrel", "wood"])
yard("Timber Stack", "sawmill", "LakeN", "Summit", 60, -1, ["wood"], [])


# ---------------------------------------------------------------- routes

ADJ = {}
for i, e in enumerate(EDGES):
    w = length(e["points"])
    ADJ.setdefault(e["a"], []).append((e["b"], i, w))
    ADJ.setdefault(e["b"], []).append((e["a"], i, w))
GAUGE_EDGES = {edge_index("RingW", "Square"), edge_index("RingS", "Square"), edge_index("RingS", "Quay")}


def edge_points(i, frm):
    pts = EDGES[i]["points"]
    return pts if EDGES[i]["a"] == frm else list(reversed(pts))


def shortest(a, b, banned=frozenset()):
    best = {a: 0}
    heap = [(0, a, [])]
    while heap:
        d, n, path = heapq.heappop(heap)
        if n == b:
            return path
        if d > best.get(n, 1e18):
            continue
        for m, i, w in ADJ[n]:
            if i in banned:
                continue
            if d + w < best.get(m, 1e18):
                best[m] = d + w
                heapq.heappush(heap, (d + w, m, path + [(n, m, i)]))
    raise ValueError("no way from %s to %s" % (a, b))


def walk_nodes(nodes, banned=frozenset()):
    steps = []
    for a, b in zip(nodes, nodes[1:]):
        steps += shortest(a, b, banned)
    return steps


def join(steps):
    """The route polyline along a list of (from, to, edge) steps, rounding the junctions."""
    pts = []
    for k, (a, b, i) in enumerate(steps):
        p = edge_points(i, a)
        if not pts:
            pts = list(p)
            continue
        # Cut both sides back by the corner radius and bridge with a curve.
        prev_cut = cut_back(pts, CORNER_RADIUS)
        nxt_cut, rest = cut_front(p, CORNER_RADIUS)
        corner = pts[-1] if pts else p[0]
        pts = prev_cut
        a0 = pts[-1]
        for t in [k2 / 6 for k2 in range(1, 6)]:
            pts.append(tuple((1 - t) ** 2 * a0[j] + 2 * t * (1 - t) * corner[j] + t * t * nxt_cut[j] for j in range(3)))
        pts += [nxt_cut] + rest
    return pts


def cut_back(pts, r):
    pts = list(pts)
    left = r
    while len(pts) > 2 and dist2(pts[-1], pts[-2]) <= left:
        left -= dist2(pts[-1], pts[-2])
        pts.pop()
    a, b = pts[-2], pts[-1]
    t = 1 - left / max(dist2(a, b), 1e-6)
    pts[-1] = tuple(a[j] + (b[j] - a[j]) * t for j in range(3))
    return pts


def cut_front(pts, r):
    rev = cut_back(list(reversed(pts)), r)
    rev.reverse()
    return rev[0], rev[1:]


def cumulative(pts):
    out = [0.0]
    for i in range(1, len(pts)):
        out.append(out[-1] + dist2(pts[i - 1], pts[i]))
    return out


def point_at(pts, cum, s):
    s = max(0.0, min(s, cum[-1]))
    for i in range(1, len(pts)):
        if cum[i] >= s:
            t = (s - cum[i - 1]) / max(cum[i] - cum[i - 1], 1e-6)
            p = tuple(pts[i - 1][j] + (pts[i][j] - pts[i - 1][j]) * t for j in range(3))
            q, r = pts[i - 1], pts[i]
            return p, math.degrees(math.atan2(r[0] - q[0], r[1] - q[1])) % 360.0
    q, r = pts[-2], pts[-1]
    return pts[-1], math.degrees(math.atan2(r[0] - q[0], r[1] - q[1])) % 360.0


def nearest_s(pts, cum, p, after=0.0):
    best, bs = 1e18, 0.0
    for i in range(len(pts) - 1):
        if cum[i + 1] < after:
            continue
        a, b = pts[i], pts[i + 1]
        dx, dz = b[0] - a[0], b[1] - a[1]
        l2 = dx * dx + dz * dz
        t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / l2)) if l2 else 0
        d = math.hypot(a[0] + dx * t - p[0], a[1] + dz * t - p[1])
        s = cum[i] + t * math.sqrt(l2)
        if d < best and s >= after:
            best, bs = d, s
    return bs, best


def yard_point(name, with_yaw=False):
    y = YARDS[name]
    e = EDGES[y["edge"]]
    pts = e["points"]
    cum = cumulative(pts)
    p, yaw = point_at(pts, cum, y["at"])
    return (p, yaw) if with_yaw else p


def yard_json(name):
    p, yaw = yard_point(name, True)
    return {"name": name, "kind": YARDS[name]["kind"], "position": [round(p[0], 2), round(p[2], 2), round(p[1], 2)],
            "yaw": round(yaw, 1), "side": YARDS[name]["side"], "loads": YARDS[name]["loads"],
            "takes": YARDS[name]["takes"]}


# ---------------------------------------------------------------- the levels

# level: (start edge from, to, metres along), loading yard, delivery yard, what it teaches.
LEVELS = {
    1: (("RingW", "SawBridgeE", 8), "Sawmill", "Lumber Yard", "Turn at the junctions and keep to the road."),
    2: (("RiverW", "CreekMouthW", 95), "Port Quay", "Market", "Cross the bridge; the river runs beside the road."),
    3: (("RingS", "RingSE", 20), "Cement Works", "Building Site", "The summit road climbs: keep the revs up."),
    4: (("RingN", "Square", 30), "Fuel Depot", "Cement Works", "The village gates are too low for a loaded truck.",
        ["RingS"]),
    5: (("RingNW", "FordE", 15), "Farm", "Quarry", "Cross the ford slowly; deep water either side."),
    6: (("Summit", "QuarryN", 220), "Quarry", "Lumber Yard", ""),
    7: (("RingE", "Square", 25), "Port Quay", "Farm", ""),
    8: (("Works", "RiverE", 40), "Fuel Depot", "Building Site", ""),
    9: (("FordW", "Farm", 25), "Timber Stack", "Market", ""),
    10: (("Quay", "CreekMouthE", 30), "Tyre Depot", "Port Quay", ""),
    11: (("RingNW", "FordE", 60), "Farm", "Fuel Depot", ""),
    12: (("RiverE", "Works", 35), "Cement Works", "Building Site", ""),
    13: (("Sawmill", "RiverW", 100), "Lumber Yard", "Farm", ""),
    14: (("RingSW", "RingS", 20), "Port Quay", "Quarry", ""),
    15: (("Farm", "LakeN", 30), "Port Quay", "Building Site", ""),
    16: (("RingS", "Quay", 10), "Fuel Depot", "Cement Works", "Winter: icy roads, brake early."),
    17: (("Sawmill", "Farm", 25), "Farm", "Market", ""),
    18: (("RingE", "Works", 25), "Quarry", "Building Site", ""),
    19: (("CreekMouthE", "Quay", 25), "Cement Works", "Building Site", ""),
    20: (("LakeN", "Summit", 30), "Tyre Depot", "Quarry", ""),
    21: (("RingW", "RingNW", 12), "Port Quay", "Farm", ""),
    22: (("DepotCorner", "RingSE", 20), "Cement Works", "Lumber Yard", ""),
    23: (("Square", "RingN", 25), "Port Quay", "Building Site", ""),
    24: (("RiverE", "DepotCorner", 25), "Sawmill", "Building Site", ""),
    25: (("QuarryN", "Summit", 30), "Fuel Depot", "Farm", ""),
    26: (("RingNW", "FordE", 40), "Farm", "Building Site", ""),
    27: (("RiverE", "Works", 150), "Quarry", "Building Site", ""),
    28: (("Works", "QuarryN", 20), "Timber Stack", "Farm", ""),
    29: (("RingNW", "RingN", 12), "Port Quay", "Market", ""),
    30: (("Farm", "Sawmill", 25), "Fuel Depot", "Quarry", ""),
}
DEFAULT_SPEED = 8.0  # m/s a careful driver averages, until measured


def target_seconds(level):
    place = (level - 1) % 5
    return SHARE[place] * TIME_LIMITS[level - 1]


def yard_pass(name, frm):
    """Steps through the yard's road from `frm` and the metres along that road to the yard."""
    y = YARDS[name]
    e = EDGES[y["edge"]]
    at = y["at"] if frm == e["a"] else length(e["points"]) - y["at"]
    return (frm, e["b"] if frm == e["a"] else e["a"], y["edge"]), at


def best_entry(here, name, banned):
    """The shortest way from `here` into the yard's road, entering from either end."""
    y = YARDS[name]
    e = EDGES[y["edge"]]
    best = None
    for frm in (e["a"], e["b"]):
        try:
            steps = shortest(here, frm, banned | {y["edge"]}) if here != frm else []
        except ValueError:
            continue
        step, at = yard_pass(name, frm)
        d = sum(length(EDGES[s[2]]["points"]) for s in steps) + at
        if best is None or d < best[0]:
            best = (d, steps, step, at)
    return best


def extend(here, used, need, banned):
    """A way on from `here` of at least `need` metres over unused roads; None if there is none."""
    order = sorted(ADJ[here], key=lambda t: (t[1] in used, -t[2]))
    stack = [(here, [], 0.0)]
    while stack:
        n, path, d = stack.pop()
        if d >= need:
            return path
        opts = [t for t in ADJ[n] if t[1] not in banned and t[1] not in {s[2] for s in path}]
        opts.sort(key=lambda t: t[2])
        for m, i, w in opts:
            stack.append((m, path + [(n, m, i)], d + w))
    return None


def measured_speeds(path):
    if not path or not os.path.exists(path):
        return {}
    out = {}
    for line in open(path):
        # level N: finished, used P% of the countdown (T of L s), route M m, ...
        parts = line.replace(",", " ").replace("(", " ").split()
        if len(parts) > 10 and parts[0] == "level" and parts[2] == "finished":
            lvl = int(parts[1].rstrip(":"))
            t = float(parts[8])
            m = float(parts[parts.index("route") + 1])
            out[lvl] = m / max(1.0, t - HOLDS)
    return out


def hazards_near(pts):
    """Names of the world's hazards a route passes within a truck's slip of."""
    found = []
    def add(n):
        if n not in found:
            found.append(n)
    for p in pts:
        if abs(p[1] - RIVER_Z) < RIVER_HALF + 10:
            add("the river beside the road")
        if abs(p[0] - CREEK_X) < 7 + 8 and RIVER_Z < p[1] < 270:
            add("the ford's deep water" if abs(p[1] - 150) < 20 else "the creek under the bridge")
        if math.hypot(p[0] - LAKE[0], p[1] - LAKE[1]) < LAKE[2] + 14:
            add("the lake shore")
        for r in RAVINES:
            (ax, az), (bx, bz) = r["points"]
            t = max(0, min(1, ((p[0] - ax) * (bx - ax) + (p[1] - az) * (bz - az)) / ((bx - ax) ** 2 + (bz - az) ** 2)))
            if math.hypot(ax + (bx - ax) * t - p[0], az + (bz - az) * t - p[1]) < r["width"] / 2 + 14:
                add("the gully below the hairpin")
        for h in HAZARDS:
            if math.hypot(h["position"][0] - p[0], h["position"][2] - p[1]) < 6:
                add(h["name"].lower() + " (too low when loaded)")
    return found


def pose(p, yaw):
    return {"position": [round(p[0], 2), round(p[2], 2), round(p[1], 2)], "yaw": round(yaw, 1)}


def level_data(level, speeds):
    (sa, sb, along), load, drop, teach = LEVELS[level][:4]
    via = LEVELS[level][4] if len(LEVELS[level]) > 4 else []
    cargo = CARGO[LEVEL_CARGO[level - 1]]
    assert cargo in YARDS[load]["loads"], (level, load, cargo)
    assert cargo in YARDS[drop]["takes"], (level, drop, cargo)
    first = edge_index(sa, sb)
    steps = [(sa, sb, first)]
    start_yard = YARDS[load]["edge"] == first and yard_pass(load, sa)[1] > along + 30
    if not start_yard:
        here = sb
        if via:  # the way the level is meant to teach, before the loading yard
            steps += walk_nodes([sb] + via, frozenset({first}))
            here = via[-1]
        _, way, step, _ = best_entry(here, load, frozenset({first}))
        steps += way + [step]
    loaded_from = len(steps) - 1
    ban = GAUGE_EDGES | {YARDS[load]["edge"]}
    _, way, step, _ = best_entry(steps[-1][1], drop, frozenset(ban))
    steps += way + [step]
    delivered_at = len(steps) - 1
    pts = join(steps)
    cum = cumulative(pts)
    speed = speeds.get(level, DEFAULT_SPEED)
    want = (target_seconds(level) - HOLDS) * speed
    # Where the yards fall on the route.
    s_load, _ = nearest_s(pts, cum, yard_point(load), along)
    s_drop, _ = nearest_s(pts, cum, yard_point(drop), s_load + 20)
    used = {s[2] for s in steps}
    need = max(60.0, want + along - cum[-1])
    tail = extend(steps[-1][1], used, need, GAUGE_EDGES | used)
    if tail is None:  # a dead end of used roads: drive some of them again
        tail = extend(steps[-1][1], used, need, GAUGE_EDGES | {YARDS[load]["edge"], YARDS[drop]["edge"]})
    if tail is None:
        raise SystemExit("level %d: no way on after delivery" % level)
    steps += tail
    pts = join(steps)
    cum = cumulative(pts)
    s_end = min(cum[-1] - 15, max(s_drop + 60, want + along))
    s_finish = s_end - 12
    start_p, start_yaw = point_at(pts, cum, along)
    route = [start_p] + [p for p, c in zip(pts, cum) if along < c < s_end] + [point_at(pts, cum, s_end)[0]]
    load_p, load_yaw = point_at(pts, cum, s_load)
    drop_p, drop_yaw = point_at(pts, cum, s_drop)
    fin_p, fin_yaw = point_at(pts, cum, s_finish)
    park_p, _ = point_at(pts, cum, s_finish - 8)
    checkpoints = [pose(start_p, start_yaw)]
    for s in (s_load + 25, s_drop + 25):
        checkpoints.append(pose(*point_at(pts, cum, s)))
    s = along + 300
    while s < s_finish - 60:
        if all(abs(s - q) > 60 for q in (s_load, s_drop)):
            checkpoints.append(pose(*point_at(pts, cum, s)))
        s += 300
    checkpoints.sort(key=lambda c: nearest_s(pts, cum, (c["position"][0], c["position"][2]), 0)[0])
    driven = route
    level_hazards = rock_walls(pts, cum, along, s_end, [s_load, s_drop, s_finish]) + [road_works(pts, cum, along)]
    hz = hazards_near(driven)
    # A gauge is the hazard a loaded truck cannot survive: name it first.
    brief_hazard = next((h for h in hz if "too low" in h), hz[0] if hz else "the road's edge")
    names = [EDGES[s[2]]["name"] for s in steps]
    roads = []
    for n in names:
        if n not in roads:
            roads.append(n)
    side = lambda yname, sq: YARDS[yname]["side"] * (1 if pts_dir_matches(yname, steps) else -1)
    data = {
        "level": level,
        "name": "%s to the %s" % (load, drop),
        "brief": "Load %s at the %s, deliver it to the %s.\nWatch out: %s.%s" % (
            cargo, load, drop, brief_hazard, ("\n" + teach) if teach else ""),
        "start": pose(start_p, start_yaw),
        "loading": dict(pose(load_p, load_yaw), cargo=cargo, yard=load, side=side(load, steps)),
        "checkpoints": checkpoints,
        "delivery": dict(pose(drop_p, drop_yaw), yard=drop, side=side(drop, steps)),
        "parking": pose(park_p, fin_yaw),
        "finish": pose(fin_p, fin_yaw),
        "respawnPoints": [pose(*point_at(pts, cum, (s_load + s_drop) / 2))],
        "hazards": level_hazards,
        "cutscene": level % 5 == 0,
        "roads": roads,
        "route": [[round(p[0], 2), round(p[2], 2), round(p[1], 2)] for p in route],
    }
    return data, [s[2] for s in steps], hz, want


def wet(x, z, margin):
    if abs(z - RIVER_Z) < RIVER_HALF + margin:
        return True
    if abs(x - CREEK_X) < 7 + margin and RIVER_Z < z < 272:
        return True
    return math.hypot(x - LAKE[0], z - LAKE[1]) < LAKE[2] + margin


def road_at(x, z):
    best, kind = 1e9, None
    for e in EDGES:
        for p in e["points"]:
            d = math.hypot(p[0] - x, p[1] - z)
            if d < best:
                best, kind = d, e
    return kind


def rock_walls(pts, cum, s0, s1, keep_clear):
    """Rock cuttings on the outside of the route's sharpest bends: a driver who swings
    wide scrapes the load off on them."""
    bends = []
    for i in range(3, len(pts) - 3):
        if not (s0 + 30 < cum[i] < s1 - 30) or any(abs(cum[i] - q) < 40 for q in keep_clear):
            continue
        a, b, c = pts[i - 3], pts[i], pts[i + 3]
        h1 = math.atan2(b[0] - a[0], b[1] - a[1])
        h2 = math.atan2(c[0] - b[0], c[1] - b[1])
        turn = (h2 - h1 + math.pi) % (2 * math.pi) - math.pi
        bends.append((abs(turn), i, turn))
    bends.sort(reverse=True)
    out, taken = [], []
    for mag, i, turn in bends:
        if len(out) == 3:
            break
        if any(abs(cum[i] - cum[j]) < 80 for j in taken):
            continue
        e = road_at(pts[i][0], pts[i][1])
        if e["kind"] in ("bridge", "ford"):
            continue
        if any(len(ADJ[n]) >= 3 and math.hypot(NODES[n][0] - pts[i][0], NODES[n][1] - pts[i][1]) < 40 for n in NODES):
            continue  # the outside of a junction's turn is another road
        a, b = pts[i - 1], pts[i + 1]
        yaw = math.atan2(b[0] - a[0], b[1] - a[1])
        # Outside of the bend: a left turn (turn < 0 with yaw from +Z towards +X) puts it right.
        side = 1.0 if turn < 0 else -1.0
        off = e["width"] / 2 + 4.5
        rx, rz = math.cos(yaw), -math.sin(yaw)  # local +X
        x, z = pts[i][0] + rx * off * side, pts[i][1] + rz * off * side
        if wet(x, z, 4) or any(math.hypot(x - y2[0], z - y2[1]) < 30 for y2 in (yard_point(n) for n in YARDS)):
            continue
        taken.append(i)
        out.append({"kind": "failed", "position": [round(x, 2), round(pts[i][2], 2), round(z, 2)],
                    "size": [5.0, 4.5, 12.0], "yaw": round(math.degrees(yaw) % 360, 1)})
    return out


def road_works(pts, cum, s0):
    """A road-works barricade on the verge early on the route: it falls away when hit."""
    for k in range(len(pts)):
        if cum[k] > s0 + 60:
            a, b = pts[k - 1], pts[k + 1]
            yaw = math.atan2(b[0] - a[0], b[1] - a[1])
            e = road_at(pts[k][0], pts[k][1])
            off = -(e["width"] / 2 + 2.5)
            x, z = pts[k][0] + math.cos(yaw) * off, pts[k][1] - math.sin(yaw) * off
            return {"kind": "destroyer", "position": [round(x, 2), round(pts[k][2], 2), round(z, 2)],
                    "size": [1.0, 1.5, 6.0], "yaw": round(math.degrees(yaw) % 360, 1)}
    raise SystemExit("route too short for road works")


def pts_dir_matches(yname, steps):
    y = YARDS[yname]
    for a, b, i in steps:
        if i == y["edge"]:
            return a == EDGES[i]["a"]
    return True


def write_levels(here, speeds):
    seqs = {}
    for level in range(1, 31):
        data, seq, hz, want = level_data(level, speeds)
        key = tuple(seq)
        assert key not in seqs, "levels %d and %d drive the same roads" % (seqs[key], level)
        seqs[key] = level
        m = length([(p[0], p[2]) for p in data["route"]])
        print("level %2d: %5.0f m (wanted %5.0f), %s -> %s, hazards: %s" % (
            level, m, want, data["loading"]["yard"], data["delivery"]["yard"], "; ".join(hz) or "NONE"))
        with open(os.path.join(here, "level_%02d.json" % level), "w") as f:
            json.dump(data, f, indent=None, separators=(",", ":"))
            f.write("\n")

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    net = {"nodes": {k: [v[0], v[2], v[1]] for k, v in NODES.items()},
           "roads": [{"name": e["name"], "kind": e["kind"], "width": e["width"], "from": e["a"], "to": e["b"],
                      "railed": e["railed"], "points": [[round(p[0], 2), round(p[2], 2), round(p[1], 2)] for p in e["points"]]}
                     for e in EDGES],
           "water": WATER, "ravines": RAVINES, "hazards": HAZARDS,
           "yards": [yard_json(k) for k in YARDS]}
    total = sum(length(e["points"]) for e in EDGES)
    print("road network: %.0f m in %d roads" % (total, len(EDGES)))
    with open(os.path.join(here, "road_network.json"), "w") as f:
        json.dump(net, f, indent=None, separators=(",", ":"))
        f.write("\n")
    # The autopilot's times of the run the shipped layout was made from, unless another is given.
    times = sys.argv[sys.argv.index("--lengths") + 1] if "--lengths" in sys.argv else os.path.join(here, "autopilot_times.txt")
    speeds = measured_speeds(times)
    write_levels(here, speeds)


if __name__ == "__main__":
    main()
