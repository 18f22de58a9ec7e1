#!/usr/bin/env python3
"""Places each level's traffic on the road network and writes content/traffic/level_NN.json.

Traffic is data: re-authoring it for new roads means editing ROADS (the centre-lines of
the network's roads, as polylines) and JUNCTIONS below and running this again. For every
level it:
  - puts one-way traffic in both lanes of the roads the level's route drives (oncoming
    traffic) and, from the middle of each mode on, of other roads; a lane ends short of
    the junctions and its vehicles come again at its start;
  - guards the lane ends: a zone over the junction that senses the truck and a stop line
    (ToDetect) that holds the lane's traffic while the truck turns there;
  - puts a straightening volume on each lane of every shuttle.
More vehicles as a mode's levels get harder; summer has cars, vans, tractors and buses,
winter snowploughs and slow lorries among the cars and vans.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "levels")
ROAD_HALF_WIDTH = 4.0

# Today's network: a 3 x 3 grid of junctions 150 m apart; each road between two
# junctions is one straight line.
JUNCTIONS = [(x, 0.0, z) for x in (-150.0, 0.0, 150.0) for z in (-150.0, 0.0, 150.0)]
ROADS = [[a, b] for a in JUNCTIONS for b in JUNCTIONS
         if a < b and abs(a[0] - b[0]) + abs(a[2] - b[2]) == 150.0]
# Lanes end this far short of a junction (the vehicle comes again at the lane's start),
# so that traffic never meets cross traffic and leaves the junctions and the truck's
# corners free; no vehicle ever crosses the centre line the truck drives.
TURN_BACK = 22.0
SUMMER_KINDS = ["car", "van", "car", "tractor", "bus", "car", "van"]
WINTER_KINDS = ["car", "snowplough", "van", "lorry", "car", "lorry", "van"]
WIDTH = {"car": 1.9, "van": 2.0, "bus": 2.5, "tractor": 2.1, "snowplough": 2.5, "lorry": 2.5}
SPEED = {"car": 10.0, "van": 9.0, "bus": 8.0, "tractor": 5.0, "snowplough": 6.0, "lorry": 6.5}
NO_TRAFFIC = {1, 2, 16}  # first drives of each mode, and the winter tutorial


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def unit(a):
    n = length(a)
    return mul(a, 1.0 / n) if n > 1e-9 else (0.0, 0.0, 0.0)


def right_of(d):
    return (d[2], 0.0, -d[0])


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[2])) % 360.0


def offset_line(points, off):
    """The polyline moved `off` metres to its right (mitred corners)."""
    out = []
    for i, p in enumerate(points):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, len(points) - 1)]
        out.append(add(p, mul(right_of(unit(sub(b, a))), off)))
    return out


def trimmed(road):
    d = unit(sub(road[-1], road[0]))
    return [add(road[0], mul(d, TURN_BACK))] + road[1:-1] + [sub(road[-1], mul(d, TURN_BACK))]


def lane_length(path):
    return sum(length(sub(path[i + 1], path[i])) for i in range(len(path) - 1))


def along(path, s):
    """The point `s` metres along the lane, and the index of the point after it."""
    for i in range(len(path) - 1):
        seg = length(sub(path[i + 1], path[i]))
        if s <= seg:
            return add(path[i], mul(sub(path[i + 1], path[i]), s / seg if seg > 0 else 0)), i + 1
        s -= seg
    return path[-1], len(path) - 1


def on_road(p, road, margin=1.0):
    a, b = road[0], road[-1]
    d = unit(sub(b, a))
    t = sum(x * y for x, y in zip(sub(p, a), d))
    if t < -margin or t > length(sub(b, a)) + margin:
        return False
    q = add(a, mul(d, t))
    return length(sub(p, q)) < margin


def roads_of_route(route):
    used = []
    for i, road in enumerate(ROADS):
        if sum(1 for p in route if on_road(p, road)) >= 3:
            used.append(i)
    return used


def crossing_roads(used):
    return [i for i in range(len(ROADS)) if i not in used]


def rounded(p):
    return [round(p[0], 2), round(p[1], 2), round(p[2], 2)]


def box(p, size, yaw):
    return {"position": rounded(p), "size": [round(s, 2) for s in size], "yaw": round(yaw, 1)}


def lane_end_guards(road):
    """Where a lane ends short of a junction: a zone over the junction that senses the
    truck, and a stop line that holds the lane's traffic while the truck turns there."""
    out = []
    for a, b in ((road[0], road[-1]), (road[-1], road[0])):
        d = unit(sub(b, a))
        stop = add(sub(b, mul(d, TURN_BACK + 6.0)), mul(right_of(d), 2.85))
        out.append({"zone": box(b, (2 * TURN_BACK + 8, 4.0, 2 * TURN_BACK + 8), 0.0),
                    "stops": [box(stop, (2.6, 3.0, 2.0), yaw_of(d))]})
    return out


def level_traffic(level, route):
    if level in NO_TRAFFIC:
        return None
    step = (level - 1) % 15  # 0 .. 14: how far into its mode
    winter = level > 15
    kinds = WINTER_KINDS if winter else SUMMER_KINDS
    count = min(2 + step // 2 + (1 if winter else 0), 10)
    used = roads_of_route(route)
    roads = used + (crossing_roads(used)[: 1 + step // 6] if step >= 5 else [])
    vehicles, straighteners = [], []
    per_road = [count // len(roads) + (1 if i < count % len(roads) else 0) for i in range(len(roads))]
    n = 0
    for r, k in zip(roads, per_road):
        road = trimmed(ROADS[r])
        for v in range(k):
            kind = kinds[(level + n) % len(kinds)]
            n += 1
            lane_offset = ROAD_HALF_WIDTH - WIDTH[kind] / 2 - 0.15
            # Odd ones drive the other way: oncoming traffic.
            path = offset_line(road if v % 2 == 0 else list(reversed(road)), lane_offset)
            s, towards = along(path, lane_length(path) * (v // 2 + 0.3) / ((k + 1) // 2))
            vehicles.append({"kind": kind, "path": [rounded(p) for p in path], "start": rounded(s), "towards": towards,
                             "speed": SPEED[kind], "loop": False, "restart": True})
        if k:
            mid = mul(add(road[0], road[-1]), 0.5)
            d = unit(sub(road[-1], road[0]))
            for sign in (1, -1):
                lane_d = mul(d, sign)
                at = add(add(mid, mul(d, 30.0)), mul(right_of(lane_d), 2.8))
                straighteners.append(box(at, (2.4, 3.0, 2.0), yaw_of(lane_d)))
    junctions = [g for r, k in zip(roads, per_road) if k for g in lane_end_guards(ROADS[r])]
    return {"vehicles": vehicles, "junctions": junctions, "straighteners": straighteners}


def main():
    for level in range(1, 31):
        name = "level_%02d.json" % level
        with open(os.path.join(LEVELS, name)) as f:
            route = [tuple(p) for p in json.load(f)["route"]]
        out = os.path.join(HERE, name)
        traffic = level_traffic(level, route)
        if traffic is None:
            if os.path.exists(out):
                os.remove(out)
            continue
        with open(out, "w") as f:
            json.dump(traffic, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
