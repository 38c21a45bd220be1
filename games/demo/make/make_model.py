#!/usr/bin/env python3
"""Makes the demo's 3D gnome from nothing, as a glTF 2.0 file with its buffer inside.

Usage: make_model.py OUTPUT_FILE

The gnome is a few low-poly solids in vertex colours (body, head, beard, hat and one arm)
on two bones: the body, which sways, and the arm, which waves. Animation 0 is the idle sway,
animation 1 the wave. Feet stand at y = 0, the face looks along +z, one unit is his height.
Only the standard library is used; the output is the same on every run.
"""
import base64
import json
import math
import struct
import sys

BLUE = (0.20, 0.30, 0.80, 1.0)
SKIN = (0.95, 0.75, 0.60, 1.0)
WHITE = (0.95, 0.95, 0.95, 1.0)
RED = (0.85, 0.10, 0.10, 1.0)
SHOULDER = (0.20, 0.45, 0.0)


class Mesh:
    def __init__(self):
        self.positions, self.normals, self.colours, self.joints, self.indices = [], [], [], [], []

    def triangle(self, a, b, c, colour, joint):
        """One flat triangle, counter-clockwise seen from outside."""
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        n = [x / length for x in n]
        for p in (a, b, c):
            self.indices.append(len(self.positions))
            self.positions.append(p)
            self.normals.append(n)
            self.colours.append(colour)
            self.joints.append(joint)

    def quad(self, a, b, c, d, colour, joint):
        self.triangle(a, b, c, colour, joint)
        self.triangle(a, c, d, colour, joint)

    def frustum(self, centre, bottom, top, radius_bottom, radius_top, colour, sides=8, joint=0):
        """A ring of sides between two heights, closed at both ends."""
        x0, z0 = centre

        def ring(y, r):
            return [(x0 + r * math.sin(2 * math.pi * k / sides), y,
                     z0 + r * math.cos(2 * math.pi * k / sides)) for k in range(sides)]

        low, high = ring(bottom, radius_bottom), ring(top, radius_top)
        for k in range(sides):
            n = (k + 1) % sides
            if radius_top > 0:
                self.quad(low[k], low[n], high[n], high[k], colour, joint)
            else:
                self.triangle(low[k], low[n], high[k], colour, joint)
            self.triangle((x0, bottom, z0), low[n], low[k], colour, joint)
            if radius_top > 0:
                self.triangle((x0, top, z0), high[k], high[n], colour, joint)

    def box(self, low, high, colour, joint):
        (x0, y0, z0), (x1, y1, z1) = low, high
        c = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
        for a, b, cc, d in ((4, 5, 6, 7), (1, 0, 3, 2), (5, 1, 2, 6), (0, 4, 7, 3), (7, 6, 2, 3),
                            (0, 1, 5, 4)):
            self.quad(c[a], c[b], c[cc], c[d], colour, joint)


def gnome_mesh():
    mesh = Mesh()
    mesh.frustum((0.0, 0.0), 0.0, 0.5, 0.25, 0.17, BLUE)
    mesh.frustum((0.0, 0.0), 0.5, 0.7, 0.15, 0.14, SKIN)
    mesh.frustum((0.0, 0.1), 0.33, 0.58, 0.0, 0.13, WHITE, sides=6)
    mesh.frustum((0.0, 0.0), 0.68, 1.0, 0.18, 0.0, RED)
    sx, sy, sz = SHOULDER
    mesh.box((sx - 0.02, sy - 0.24, sz - 0.05), (sx + 0.07, sy + 0.02, sz + 0.05), BLUE, 1)
    mesh.box((sx - 0.02, sy - 0.32, sz - 0.05), (sx + 0.07, sy - 0.24, sz + 0.05), SKIN, 1)
    return mesh


def z_rotation(degrees):
    half = math.radians(degrees) / 2
    return [0.0, 0.0, math.sin(half), math.cos(half)]


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, fmt, rows, component, kind, target=None, bounds=False):
        while len(self.data) % 4:
            self.data.append(0)
        start = len(self.data)
        for row in rows:
            self.data.extend(struct.pack("<" + fmt, *row))
        view = {"buffer": 0, "byteOffset": start, "byteLength": len(self.data) - start}
        if target:
            view["target"] = target
        self.views.append(view)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component,
                    "count": len(rows), "type": kind}
        if bounds:
            accessor["min"] = [min(r[i] for r in rows) for i in range(len(rows[0]))]
            accessor["max"] = [max(r[i] for r in rows) for i in range(len(rows[0]))]
        self.accessors.append(accessor)
        return len(self.accessors) - 1


FLOAT, USHORT, UINT = 5126, 5123, 5125
ARRAY, ELEMENTS = 34962, 34963


def animation(buf, name, node, keys):
    """Rotation keys (seconds, degrees about z) of one node."""
    times = buf.add("f", [(t,) for t, _ in keys], FLOAT, "SCALAR", bounds=True)
    values = buf.add("4f", [z_rotation(d) for _, d in keys], FLOAT, "VEC4")
    return {"name": name,
            "samplers": [{"input": times, "output": values, "interpolation": "LINEAR"}],
            "channels": [{"sampler": 0, "target": {"node": node, "path": "rotation"}}]}


def gnome_gltf():
    mesh = gnome_mesh()
    buf = Buffer()
    positions = buf.add("3f", mesh.positions, FLOAT, "VEC3", ARRAY, bounds=True)
    normals = buf.add("3f", mesh.normals, FLOAT, "VEC3", ARRAY)
    colours = buf.add("4f", mesh.colours, FLOAT, "VEC4", ARRAY)
    joints = buf.add("4H", [(j, 0, 0, 0) for j in mesh.joints], USHORT, "VEC4", ARRAY)
    weights = buf.add("4f", [(1.0, 0.0, 0.0, 0.0)] * len(mesh.joints), FLOAT, "VEC4", ARRAY)
    indices = buf.add("I", [(i,) for i in mesh.indices], UINT, "SCALAR", ELEMENTS)
    sx, sy, sz = SHOULDER
    identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
    arm_inverse = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -sx, -sy, -sz, 1]
    inverse_binds = buf.add("16f", [identity, arm_inverse], FLOAT, "MAT4")
    animations = [
        animation(buf, "Idle", 1, [(0.0, 0.0), (1.0, 4.0), (2.0, -4.0), (3.0, 0.0)]),
        animation(buf, "Wave", 2, [(0.0, 0.0), (0.3, 150.0), (0.6, 105.0), (0.9, 150.0),
                                   (1.2, 105.0), (1.5, 0.0)]),
    ]
    uri = "data:application/octet-stream;base64," + base64.b64encode(bytes(buf.data)).decode()
    return {
        "asset": {"version": "2.0", "generator": "qvplayer demo make_model.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, 1]}],
        "nodes": [
            {"name": "Gnome", "mesh": 0, "skin": 0},
            {"name": "Body", "children": [2]},
            {"name": "Arm", "translation": [sx, sy, sz]},
        ],
        "skins": [{"joints": [1, 2], "inverseBindMatrices": inverse_binds}],
        "meshes": [{"name": "Gnome", "primitives": [{
            "attributes": {"POSITION": positions, "NORMAL": normals, "COLOR_0": colours,
                           "JOINTS_0": joints, "WEIGHTS_0": weights},
            "indices": indices, "mode": 4}]}],
        "animations": animations,
        "buffers": [{"byteLength": len(buf.data), "uri": uri}],
        "bufferViews": buf.views,
        "accessors": buf.accessors,
    }


def write_gnome(path):
    with open(path, "w", newline="\n") as out:
        json.dump(gnome_gltf(), out, indent=1, sort_keys=True)
        out.write("\n")


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_model.py OUTPUT_FILE\n")
        return 2
    write_gnome(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
