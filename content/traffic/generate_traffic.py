#!/usr/bin/env python3
"""Places each level's traffic on the road network and writes content/traffic/level_NN.json.

Reads the roads from content/levels/road_network.json and each level's route from its
level file, so traffic follows the roads whenever either is re-authored: run this after
generate_levels.py. For every level it:
  - puts one-way traffic in both lanes (oncoming traffic) of the two-lane roads the
    level's route drives; single-lane bridges, fords, dirt tracks, narrow hill roads and
    hairpins get none;
  - keeps every lane clear of the level's mission and hazard volumes (start, loading,
    delivery, checkpoints, respawn points, parking, finish) and short of the junctions; a
    vehicle that reaches the end of its lane comes again at its start, which lies further
    from the turns than the lane's end, where the truck is back on the centre line;
  - on winter grip keeps off roads with long bends (the ring road), where the truck swings;
  - guards the junctions the route crosses: a zone over the junction that senses the
    truck and a stop line (ToDetect) on every lane ending there, out of the truck's sight;
  - from the fourth level of each group of five on (after the first group), makes one
    junction the route crosses busy with traffic on the roads that meet there;
  - puts a straightening volume in the middle of every lane;
  - in a few of the harder levels lays a railway across a straight stretch of the route
    between loading and delivery: a level crossing with barriers and a train on a timetable.
More vehicles as the levels of each group of five get harder; summer has cars, vans,
tractors and buses, winter snowploughs and slow lorries among the cars and vans. The
vehicles of one lane keep to the pace of its slowest, so none catches up the one in front.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "levels")

# Dirt tracks, fords and bridges are one vehicle wide; on the 7 m hill roads a truck
# can't pass oncoming traffic in the bends. Town streets are straight enough at 7 m.
MIN_TWO_LANE_WIDTH = {"asphalt": 8.0, "street": 7.0}
TURN_BACK = 22.0         # lanes end this far short of a road's ends (junctions, bridges)
MISSION_CLEAR = 18.0     # and this far from any mission volume of the level
HAIRPIN_RADIUS = 60.0    # bends tighter than this are left free of traffic: the truck cuts them
HAIRPIN_CLEAR = 20.0
START_BACK = 15.0        # and a further this much at the lane's start
MIN_LANE = 40.0          # shorter stretches get no lane
# On winter grip the truck swings wide in long bends (the ring road): there, traffic keeps
# to roads whose bends are no tighter than this.
WINTER_BEND = 250.0
BUSY_VEHICLES = 4        # extra vehicles on the roads crossing a busy junction
TRUCK_CLEAR = 2.2        # a vehicle's inner side stays this far from the centre line the truck drives
# A junction's guard zone reaches this far from its middle; its stop lines sit STOP_GAP
# further out, far enough that the truck, stopped anywhere in the zone, doesn't see a
# vehicle held there as traffic in its way (it would wait for a vehicle that waits for it).
JUNCTION_REACH = 16.0
STOP_GAP = 15.0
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


def flat(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def unit(a):
    n = math.hypot(a[0], a[2])
    return (a[0] / n, 0.0, a[2] / n) if n > 1e-9 else (0.0, 0.0, 0.0)


def right_of(d):
    return (d[2], 0.0, -d[0])


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[2])) % 360.0


def rounded(p):
    return [round(p[0], 2), round(p[1], 2), round(p[2], 2)]


def box(p, size, yaw):
    return {"position": rounded(p), "size": [round(s, 2) for s in size], "yaw": round(yaw, 1)}


def stations(points):
    """Distance along the polyline at each point."""
    s = [0.0]
    for i in range(1, len(points)):
        s.append(s[-1] + flat(points[i], points[i - 1]))
    return s


def distance_to_line(p, points):
    best = 1e9
    for a, b in zip(points, points[1:]):
        dx, dz = b[0] - a[0], b[2] - a[2]
        n = dx * dx + dz * dz
        t = 0.0 if n == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / n))
        best = min(best, math.hypot(p[0] - a[0] - t * dx, p[2] - a[2] - t * dz))
    return best


def turn_radius(points, s, i, reach=8.0):
    """The radius of the bend at point i (stations s), from points about `reach` metres either side."""
    j = next((k for k in range(i, -1, -1) if s[i] - s[k] >= reach), None)
    k = next((k for k in range(i, len(points)) if s[k] - s[i] >= reach), None)
    if j is None or k is None:
        return 1e9
    a, b, c = points[j], points[i], points[k]
    ab, bc, ca = flat(a, b), flat(b, c), flat(c, a)
    cross = abs((b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]))
    return 1e9 if cross < 1e-9 else ab * bc * ca / (2 * cross)


def two_lane(road):
    return road["width"] >= MIN_TWO_LANE_WIDTH.get(road["kind"], 1e9)


def driven_roads(network, route):
    """The roads the route drives along (not just across): enough of its points lie on them."""
    out = []
    for i, road in enumerate(network["roads"]):
        on = sum(1 for p in route if distance_to_line(p, road["points"]) < 1.0)
        if on * 4.0 >= min(40.0, stations(road["points"])[-1] * 0.5):
            out.append(i)
    return out


def mission_points(level):
    pts = [level["start"]["position"], level["loading"]["position"], level["delivery"]["position"],
           level["parking"]["position"], level["finish"]["position"]]
    pts += [c["position"] for c in level.get("checkpoints", [])]
    pts += [r["position"] for r in level.get("respawnPoints", [])]
    # Hazard volumes too: a destroyer would take a vehicle, failed ground is no place to wait.
    pts += [h["position"] for h in level.get("hazards", [])]
    return pts


def lane_runs(road, keep_clear):
    """Stretches of the road's centre line where traffic may drive: short of both ends,
    away from mission volumes and out of hairpins."""
    pts = [tuple(p) for p in road["points"]]
    s = stations(pts)
    total = s[-1]
    free = []
    tight = [s[i] for i in range(len(pts)) if turn_radius(pts, s, i) < HAIRPIN_RADIUS]
    for i, p in enumerate(pts):
        ok = TURN_BACK <= s[i] <= total - TURN_BACK
        ok = ok and all(flat(p, q) > MISSION_CLEAR for q in keep_clear)
        ok = ok and all(abs(s[i] - t) > HAIRPIN_CLEAR for t in tight)
        free.append(ok)
    runs, cur = [], []
    for i, p in enumerate(pts):
        if free[i]:
            cur.append(p)
        elif cur:
            runs.append(cur)
            cur = []
    if cur:
        runs.append(cur)
    return [r for r in runs if len(r) >= 2 and stations(r)[-1] >= MIN_LANE]


def lane_offset(kind, width):
    """How far right of the centre line a vehicle drives, or None where it can't pass the truck."""
    half, w = width / 2, WIDTH[kind]
    off = max(half - w / 2 - 0.15, TRUCK_CLEAR + w / 2)
    return off if off + w / 2 <= half + 0.75 else None  # half a wheel on the verge at most


def offset_line(points, off):
    """The polyline moved `off` metres to its right (mitred corners)."""
    out = []
    for i, p in enumerate(points):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, len(points) - 1)]
        out.append(add(p, mul(right_of(unit(sub(b, a))), off)))
    return out


def along(path, s):
    """The point `s` metres along the path, and the index of the point after it."""
    for i in range(len(path) - 1):
        seg = flat(path[i + 1], path[i])
        if s <= seg:
            return add(path[i], mul(sub(path[i + 1], path[i]), s / seg if seg > 0 else 0)), i + 1
        s -= seg
    return path[-1], len(path) - 1


def junction_nodes(network):
    ends = {}
    for road in network["roads"]:
        for name in (road["from"], road["to"]):
            ends[name] = ends.get(name, 0) + 1
    return {n: tuple(p) for n, p in network["nodes"].items() if ends.get(n, 0) >= 3}


def crossed_junctions(junctions, route):
    return [n for n, p in junctions.items() if any(flat(p, q) < 4.0 for q in route)]


def vehicle_count(level):
    group, step = (level - 1) // 5, (level - 1) % 5  # six groups of five; 0 .. 4 within one
    return min(1 + step + group // 2, 8)


class Lane:
    def __init__(self, points, width):
        self.points = points  # centre line, in the direction of travel
        self.width = width
        s = stations(points)
        self.length = s[-1]
        self.bend = min(turn_radius(points, s, i) for i in range(len(points)))
        self.vehicles = 0


def lanes_of(road, keep_clear):
    out = []
    for run in lane_runs(road, keep_clear):
        for lane in (run, list(reversed(run))):
            # A vehicle comes again at its lane's start: start it further from the turns,
            # where the truck is back on the centre line, so none appears against it.
            s = stations(lane)
            lane = [p for p, t in zip(lane, s) if t >= START_BACK]
            if len(lane) >= 2 and s[-1] - START_BACK >= MIN_LANE:
                out.append(Lane(lane, road["width"]))
    return out


def stop_line(lane, centre, reach):
    """A stop line on the lane where it comes within STOP_GAP of a guard zone's edge."""
    back = list(reversed(lane))
    s = 0.0
    for a, b in zip(back, back[1:]):
        if flat(a, centre) >= reach + STOP_GAP:
            break
        s += flat(a, b)
    at, after = along(back, s)
    d = unit(sub(back[after - 1], back[after]))
    return box(add(at, mul(right_of(d), 3.0)), (3.0, 3.0, 2.0), yaw_of(d))


# Level crossings: a railway across a straight stretch of a two-lane road the loaded truck
# drives, far from junctions, mission volumes and water, with a line that meets no other road.
CROSSING_LEVELS = {13, 14, 29}
RAIL_HALF = 100.0        # the line runs this far either side of the road
CROSSING_CLEAR = 35.0    # from junctions and mission volumes
CROSSING_STRAIGHT = 25.0 # the road is straight this far either side
TRAIN_PERIOD = 75.0     # seconds between trains
# Where a level's timetable stands at its start (s), so the wait a careful driver meets at
# the barrier keeps the level in its place on its group's difficulty curve: on level 14,
# from the start, a driver reached the crossing just as it closed and waited the whole
# train out, which made it take longer than level 15.
TRAIN_OFFSET = {14: 10.0}
CROSSING_LANE_CLEAR = 14.0  # no lane starts or ends this near a crossing's middle
# Out of a junction the truck takes a while to settle on its line on winter grip: within
# this reach of a junction it drives there, vehicles keep this much more clear.
SETTLE_REACH = 40.0
SETTLE_MARGIN = 0.4
TRAIN_WAGONS = 4
TRAIN_SPEED = 16.0      # m/s


def route_heading(route, s, at):
    a, _ = along(route, max(0.0, at - 2.0))
    b, _ = along(route, min(s[-1], at + 2.0))
    return unit(sub(b, a))


def crossing_site(level, network, junctions, route):
    s = stations(route)

    def station_of(p):
        return s[min(range(len(route)), key=lambda i: flat(route[i], p))]

    loaded, delivered = station_of(level["loading"]["position"]), station_of(level["delivery"]["position"])
    avoid = [tuple(p) for p in mission_points(level)] + list(junctions.values())
    avoid += [tuple(y["position"]) for y in network["yards"]] + [tuple(h["position"]) for h in network["hazards"]]
    roads = [r for r in network["roads"] if two_lane(r) and r["kind"] in ("asphalt", "street")]
    middle = (loaded + delivered) / 2
    best = None
    at = loaded + 60.0
    while at < delivered - 60.0:
        p, _ = along(route, at)
        at += 5.0
        road = next((r for r in roads if distance_to_line(p, r["points"]) < 1.0), None)
        if road is None or any(flat(p, q) < CROSSING_CLEAR for q in avoid):
            continue
        d = route_heading(route, s, at - 5.0)
        if any(abs(math.degrees(math.asin(max(-1.0, min(1.0, d[0] * e[2] - d[2] * e[0]))))) > 4.0
               for e in (route_heading(route, s, at - 5.0 + k) for k in (-CROSSING_STRAIGHT, CROSSING_STRAIGHT))):
            continue
        side = right_of(d)
        ok = True
        for k in range(-int(RAIL_HALF), int(RAIL_HALF) + 1, 4):
            q = add(p, mul(side, float(k)))
            if abs(k) > 12 and any(distance_to_line(q, r["points"]) < r["width"] / 2 + 8.0 for r in network["roads"]):
                ok = False
            elif (any(distance_to_line(q, [(a[0], 0, a[1]) for a in w["points"]]) < w["width"] / 2 + 10.0 for w in network["water"] if "points" in w)
                     or any(flat(q, (w["centre"][0], 0, w["centre"][1])) < w["radius"] + 10.0 for w in network["water"] if "centre" in w)):
                ok = False
            elif any(distance_to_line(q, [(a[0], 0, a[1]), (b[0], 0, b[1])]) < r["width"] / 2 + 8.0
                     for r in network["ravines"] for a, b in zip(r["points"], r["points"][1:])):
                ok = False
            elif any(flat(q, y["position"]) < 45.0 for y in network["yards"]):
                ok = False
            if not ok:
                break
        if ok and (best is None or abs(at - middle) < abs(best[0] - middle)):
            best = (at - 5.0, p, d)
    if best is None:
        return None
    _, p, d = best
    return {"position": rounded(p), "yaw": round(yaw_of(d), 1), "railHalf": RAIL_HALF,
            "period": TRAIN_PERIOD, "wagons": TRAIN_WAGONS, "speed": TRAIN_SPEED}


def clear_path(path, width, route, crossings, turns):
    """A vehicle's path without its ends where they come near the truck's line (where the
    route cuts a corner into the lane, or where the truck comes out of a junction and has
    not settled on the line yet) or lie on a level crossing: a vehicle there would meet
    the truck, or come again in the train's way."""
    def bad(p):
        settling = any(flat(p, j) < SETTLE_REACH for j in turns)
        need = TRUCK_CLEAR + (SETTLE_MARGIN if settling else -0.3) + width / 2
        return distance_to_line(p, route) < need or any(flat(p, c) < CROSSING_LANE_CLEAR for c in crossings)

    a, b = 0, len(path)
    while a < b and bad(path[a]):
        a += 1
    while b > a and bad(path[b - 1]):
        b -= 1
    return path[a:b] if b - a >= 2 else path


def level_traffic(level_no, level, network, junctions):
    if level_no in NO_TRAFFIC:
        return None
    route = [tuple(p) for p in level["route"]]
    keep_clear = [tuple(p) for p in mission_points(level)]
    kinds = WINTER_KINDS if level_no > 15 else SUMMER_KINDS
    roads = [i for i in driven_roads(network, route) if two_lane(network["roads"][i])]

    def lanes_on(road_indices):
        out = [l for i in road_indices for l in lanes_of(network["roads"][i], keep_clear)]
        return [l for l in out if level_no <= 15 or l.bend >= WINTER_BEND]

    lanes = lanes_on(roads)
    crossings = []
    if level_no in CROSSING_LEVELS:
        site = crossing_site(level, network, junctions, route)
        if site:
            if level_no in TRAIN_OFFSET:
                site["offset"] = TRAIN_OFFSET[level_no]
            crossings.append(site)
    crossed = crossed_junctions(junctions, route)
    count = vehicle_count(level_no)
    busy = []
    if (level_no - 1) % 15 >= 5 and (level_no - 1) % 5 >= 3 and crossed:
        # The junction with the most lanes on the roads meeting there that the route doesn't drive.
        def side_lanes(n):
            return lanes_on([i for i, r in enumerate(network["roads"])
                             if n in (r["from"], r["to"]) and i not in roads and two_lane(r)])
        busy = max((side_lanes(n) for n in sorted(crossed)), key=len)[:BUSY_VEHICLES]
        count += BUSY_VEHICLES
    if not lanes and not busy and not crossings:
        return None
    for l in busy:
        l.vehicles += 1
    # The rest over the route's lanes, one at a time to the emptiest, so traffic spreads along it.
    n = len(busy)
    while n < count and (lanes or busy):
        min(lanes or busy, key=lambda l: (l.vehicles / l.length, -l.length)).vehicles += 1
        n += 1
    vehicles, straighteners, used = [], [], []
    n = 0
    for lane in lanes + busy:
        if not lane.vehicles:
            continue
        used.append(lane)
        lane_kinds = []
        for v in range(lane.vehicles):
            lane_kinds.append(next(k for k in (kinds[(level_no + n + j) % len(kinds)] for j in range(len(kinds)))
                                   if lane_offset(k, lane.width) is not None))
            n += 1
        # One pace for the whole lane, the slowest vehicle's: a faster one would catch up
        # and then stop and go at the tail of the one in front every other frame.
        pace = min(SPEED[k] for k in lane_kinds)
        for v, kind in enumerate(lane_kinds):
            path = clear_path(offset_line(lane.points, lane_offset(kind, lane.width)), WIDTH[kind], route,
                              [tuple(c["position"]) for c in crossings], [junctions[j] for j in crossed] if level_no > 15 else [])
            at, towards = along(path, stations(path)[-1] * (v + 0.3) / lane.vehicles)
            vehicles.append({"kind": kind, "path": [rounded(p) for p in path], "start": rounded(at),
                             "towards": towards, "speed": pace, "loop": False, "restart": True})
        mid, after = along(lane.points, lane.length / 2)
        d = unit(sub(lane.points[after], lane.points[after - 1]))
        straighteners.append(box(add(mid, mul(right_of(d), 2.8)), (2.4, 3.0, 2.0), yaw_of(d)))
    # Guards over the junctions the route crosses, holding the lanes that end near them.
    guards = []
    for name in crossed:
        centre = junctions[name]
        stops = [stop_line(l.points, centre, JUNCTION_REACH) for l in used
                 if flat(l.points[-1], centre) <= TURN_BACK + 12.0]
        if stops:
            size = 2 * JUNCTION_REACH
            guards.append({"zone": box(centre, (size, 6.0, size), 0.0), "stops": stops})
    out = {"vehicles": vehicles, "junctions": guards, "straighteners": straighteners}
    if crossings:
        out["crossings"] = crossings
    return out


def main():
    with open(os.path.join(LEVELS, "road_network.json")) as f:
        network = json.load(f)
    junctions = junction_nodes(network)
    for level_no in range(1, 31):
        name = "level_%02d.json" % level_no
        with open(os.path.join(LEVELS, name)) as f:
            level = json.load(f)
        out = os.path.join(HERE, name)
        traffic = level_traffic(level_no, level, network, junctions)
        if traffic is None:
            if os.path.exists(out):
                os.remove(out)
            continue
        with open(out, "w") as f:
            json.dump(traffic, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
