"""Deterministic value noise and small maths helpers shared by the level generators (no
randomness from the interpreter: every run writes the same files)."""

import math


def _hash(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def _smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(x, z, cell, seed):
    """0..1, smooth, varying over about one cell (metres)."""
    fx, fz = x / cell, z / cell
    ix, iz = math.floor(fx), math.floor(fz)
    tx, tz = _smooth(fx - ix), _smooth(fz - iz)
    a = _hash(ix, iz, seed) + (_hash(ix + 1, iz, seed) - _hash(ix, iz, seed)) * tx
    b = _hash(ix, iz + 1, seed) + (_hash(ix + 1, iz + 1, seed) - _hash(ix, iz + 1, seed)) * tx
    return a + (b - a) * tz


def fbm(x, z, cell, seed, octaves=4):
    """-0.5..0.5 roughly: octaves of value noise, each half the size and weight."""
    total, weight, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += (value_noise(x, z, cell, seed + 17 * o) - 0.5) * weight
        norm += weight
        cell *= 0.5
        weight *= 0.5
    return total / norm


class Rand:
    """A tiny seeded generator (xorshift), so placement is the same on every machine."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 4294967296.0

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.next()

    def choice(self, items):
        return items[int(self.next() * len(items)) % len(items)]


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 0.0 if x < e0 else 1.0
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def dist2d(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def heading(a, b):
    """Yaw in degrees that turns +Z towards b from a (x, z pairs)."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def catmull_rom(points, step, closed=False):
    """A smooth curve through the (x, z) control points, sampled about every step metres."""
    pts = list(points)
    if closed:
        ext = [pts[-1]] + pts + [pts[0], pts[1]]
    else:
        ext = [pts[0]] + pts + [pts[-1]]
    out = []
    segments = len(pts) if closed else len(pts) - 1
    for i in range(segments):
        p0, p1, p2, p3 = ext[i], ext[i + 1], ext[i + 2], ext[i + 3]
        n = max(1, int(math.ceil(dist2d(p1, p2) / step)))
        for k in range(n):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    if not closed:
        out.append(tuple(pts[-1]))
    return out


def resample(path, step):
    """Points every step metres along a polyline of (x, z), keeping both ends."""
    out = [path[0]]
    carry = 0.0
    for a, b in zip(path, path[1:]):
        seg = dist2d(a, b)
        if seg == 0:
            continue
        d = step - carry
        while d <= seg:
            t = d / seg
            out.append((lerp(a[0], b[0], t), lerp(a[1], b[1], t)))
            d += step
        carry = seg - (d - step)
    if dist2d(out[-1], path[-1]) > 0.25 * step:
        out.append(path[-1])
    else:
        out[-1] = path[-1]
    return out


def cumulative(path):
    s = [0.0]
    for a, b in zip(path, path[1:]):
        s.append(s[-1] + dist2d(a, b))
    return s


def nearest_on_path(path, p):
    """(index of the nearest segment start, distance) of p to a polyline."""
    best = (0, float("inf"))
    for i, (a, b) in enumerate(zip(path, path[1:])):
        dx, dz = b[0] - a[0], b[1] - a[1]
        ln = dx * dx + dz * dz
        t = 0.0 if ln == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / ln))
        d = math.hypot(a[0] + dx * t - p[0], a[1] + dz * t - p[1])
        if d < best[1]:
            best = (i, d)
    return best
