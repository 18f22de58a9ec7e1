#!/usr/bin/env python3
"""Lays out the 30 levels on the shared road network and writes level_NN.json.

The network is a 3 x 3 grid of junctions 150 m apart (x, z in -150, 0, 150); a river
runs east-west at z = 75 and is crossed by bridges on the roads at x = 0 and x = 150.
Each level is a walk along the grid: start, loading point, delivery point, finish line.
Run it again after changing the layout; the files are the source of truth for the game.
"""
import json
import math
import os
import random

SPACING = 150.0
TIME_LIMITS = [200, 230, 250, 280, 300, 270, 330, 340, 350, 480, 380, 390, 340, 350, 500,
               300, 310, 320, 350, 460, 470, 490, 500, 510, 520, 330, 340, 400, 500, 400]
CARGO = ["wood", "crate", "cement", "drum", "wheel", "block", "barrel"]
# The cargo a loading point names; the same as the respawn table so both agree.
LEVEL_CARGO = [0, 1, 2, 3, 4, 5, 1, 6, 0, 4, 6, 5, 0, 3, 1, 3, 6, 5, 2, 4, 1, 5, 6, 0, 6, 6, 5, 0, 1, 3]
HAND_WALKS = {
    1: [(0, 0), (1, 0), (1, 1), (2, 1)],
    2: [(1, 0), (1, 1), (1, 2), (2, 2), (2, 1)],
    16: [(0, 2), (0, 1), (1, 1), (1, 2), (2, 2), (2, 1)],
    17: [(2, 0), (2, 1), (1, 1), (0, 1), (0, 0), (1, 0)],
}
CORNER_RADIUS = 14.0


def node_pos(n):
    return (-SPACING + SPACING * n[0], -SPACING + SPACING * n[1])


def neighbours(n):
    out = []
    for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        m = (n[0] + d[0], n[1] + d[1])
        if 0 <= m[0] <= 2 and 0 <= m[1] <= 2:
            out.append(m)
    return out


def walk_for(level):
    if level in HAND_WALKS:
        return HAND_WALKS[level]
    rng = random.Random(level * 7919)
    edges = max(3, min(8, round((TIME_LIMITS[level - 1] - 60) / 50)))
    # A trail: no stretch of road twice, so the finish line is not passed on the way.
    while True:
        walk = [(rng.randint(0, 2), rng.randint(0, 2))]
        used = set()
        while len(walk) < edges + 1:
            options = [m for m in neighbours(walk[-1]) if frozenset((walk[-1], m)) not in used]
            if not options:
                break
            m = rng.choice(options)
            used.add(frozenset((walk[-1], m)))
            walk.append(m)
        if len(walk) == edges + 1:
            return walk


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def yaw_of(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360.0


def unit(a, b):
    d = (b[0] - a[0], b[1] - a[1])
    length = math.hypot(*d)
    return (d[0] / length, d[1] / length)


def route_points(pts):
    """A polyline through pts with rounded corners, a point every few metres."""
    out = [pts[0]]
    for i in range(1, len(pts) - 1):
        a, b, c = pts[i - 1], pts[i], pts[i + 1]
        u, v = unit(a, b), unit(b, c)
        if abs(u[0] * v[1] - u[1] * v[0]) < 1e-6:  # straight on
            out.append(b)
            continue
        if u[0] * v[0] + u[1] * v[1] < -0.5:  # a U-turn: go round a wide loop
            out.append(b)
            continue
        p_in = (b[0] - u[0] * CORNER_RADIUS, b[1] - u[1] * CORNER_RADIUS)
        p_out = (b[0] + v[0] * CORNER_RADIUS, b[1] + v[1] * CORNER_RADIUS)
        out.append(p_in)
        for k in range(1, 6):  # quadratic Bezier through the corner
            t = k / 6
            q = lerp(lerp(p_in, b, t), lerp(b, p_out, t), t)
            out.append(q)
        out.append(p_out)
    out.append(pts[-1])
    dense = [out[0]]
    for p in out[1:]:
        q = dense[-1]
        n = max(1, int(math.hypot(p[0] - q[0], p[1] - q[1]) // 10))
        for k in range(1, n + 1):
            dense.append(lerp(q, p, k / n))
    return dense


def pose(p, yaw):
    return {"position": [round(p[0], 2), 0.0, round(p[1], 2)], "yaw": round(yaw, 1)}


def side(p, a, b, offset):
    u = unit(a, b)
    return (p[0] + u[1] * offset, p[1] - u[0] * offset)


def level_data(level):
    walk = walk_for(level)
    pts = [node_pos(n) for n in walk]
    edges = len(pts) - 1
    start = lerp(pts[0], pts[1], 15 / SPACING)
    load_edge = int(edges * 0.25)
    del_edge = int(edges * 0.6)
    load_t, del_t = 0.6, 0.6
    if del_edge == load_edge:
        load_t, del_t = 0.35, 0.75
    end_edge = edges - 1
    loading = lerp(pts[load_edge], pts[load_edge + 1], load_t)
    delivery = lerp(pts[del_edge], pts[del_edge + 1], del_t)
    finish = lerp(pts[end_edge], pts[end_edge + 1], 0.8)
    route_end = lerp(pts[end_edge], pts[end_edge + 1], 0.95)
    route = route_points([start] + pts[1:-1] + [route_end])

    checkpoints = [pose(start, yaw_of(pts[0], pts[1]))]
    for i in range(1, edges):
        checkpoints.append(pose(lerp(pts[i], pts[i + 1], 30 / SPACING), yaw_of(pts[i], pts[i + 1])))
    hazards = []
    for i in range(edges):
        a, b = pts[i], pts[i + 1]
        mid = lerp(a, b, 0.25)
        hazards.append({"kind": "failed", "position": [round(c, 2) for c in (side(mid, a, b, 12)[0], 0.0,
                                                                            side(mid, a, b, 12)[1])],
                        "size": [5.0, 4.5, 40.0], "yaw": round(yaw_of(a, b), 1)})
    fence = side(lerp(pts[0], pts[1], 0.5), pts[0], pts[1], -7)
    hazards.append({"kind": "destroyer", "position": [round(fence[0], 2), 0.0, round(fence[1], 2)],
                    "size": [1.0, 1.5, 6.0], "yaw": round(yaw_of(pts[0], pts[1]), 1)})
    respawn_volume = lerp(pts[1], pts[2], 0.5)
    return {
        "level": level,
        "start": pose(start, yaw_of(pts[0], pts[1])),
        "loading": dict(pose(loading, yaw_of(pts[load_edge], pts[load_edge + 1])),
                        cargo=CARGO[LEVEL_CARGO[level - 1]]),
        "checkpoints": checkpoints,
        "delivery": pose(delivery, yaw_of(pts[del_edge], pts[del_edge + 1])),
        "parking": pose(side(finish, pts[end_edge], pts[end_edge + 1], 0), yaw_of(pts[end_edge], pts[end_edge + 1])),
        "finish": pose(finish, yaw_of(pts[end_edge], pts[end_edge + 1])),
        "respawnPoints": [pose(respawn_volume, yaw_of(pts[1], pts[2]))],
        "hazards": hazards,
        "cutscene": level % 5 == 0,
        "route": [[round(p[0], 2), 0.0, round(p[1], 2)] for p in route],
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for level in range(1, 31):
        with open(os.path.join(here, "level_%02d.json" % level), "w") as f:
            json.dump(level_data(level), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
