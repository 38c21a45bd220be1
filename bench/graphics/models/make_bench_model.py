#!/usr/bin/env python3
"""Writes the benchmark's skinned model: a bending tube of 30 bones and about 5,000
triangles in glTF 2.0, its buffer inside, with one animation turning every bone. With
--large the tube has 11 rings per bone of 300 sides each: about 100,000 vertices and
200,000 triangles, in a file below the 15 MB a game file may take in memory.

Usage: make_bench_model.py OUTPUT_FILE [--large]
"""
import base64
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "../../../games/demo/make"))
import make_model  # noqa: E402

BONES = 30
SEGMENT = 1.0 / BONES
RADIUS = 0.08
SMALL = (84, 1)
LARGE = (300, 11)


def tube(sides, rings_per_bone):
    """Rings of vertices up the tube; each ring moves with the bone of its segment, blended
    with the next one half way."""
    positions, normals, colours, joints, weights, indices = [], [], [], [], [], []
    rings = BONES * rings_per_bone + 1
    for r in range(rings):
        y = r * SEGMENT / rings_per_bone
        bone = min(r // rings_per_bone, BONES - 1)
        upper = min(bone + 1, BONES - 1)
        for s in range(sides):
            a = 2 * math.pi * s / sides
            positions.append((RADIUS * math.sin(a), y, RADIUS * math.cos(a)))
            normals.append((math.sin(a), 0.0, math.cos(a)))
            colours.append((0.3 + 0.5 * r / rings, 0.5, 0.8 - 0.5 * r / rings, 1.0))
            joints.append((bone, upper, 0, 0))
            weights.append((0.75, 0.25, 0.0, 0.0) if upper != bone else (1.0, 0.0, 0.0, 0.0))
    for r in range(rings - 1):
        for s in range(sides):
            n = (s + 1) % sides
            a, b = r * sides + s, r * sides + n
            c, d = a + sides, b + sides
            indices += [a, b, d, a, d, c]
    return positions, normals, colours, joints, weights, indices


def model(sides, rings_per_bone):
    positions, normals, colours, joints, weights, indices = tube(sides, rings_per_bone)
    buf = make_model.Buffer()
    F, ARRAY = make_model.FLOAT, make_model.ARRAY
    attributes = {
        "POSITION": buf.add("3f", positions, F, "VEC3", ARRAY, bounds=True),
        "NORMAL": buf.add("3f", normals, F, "VEC3", ARRAY),
        "COLOR_0": buf.add("4f", colours, F, "VEC4", ARRAY),
        "JOINTS_0": buf.add("4H", joints, make_model.USHORT, "VEC4", ARRAY),
        "WEIGHTS_0": buf.add("4f", weights, F, "VEC4", ARRAY),
    }
    index_accessor = buf.add("I", [(i,) for i in indices], make_model.UINT, "SCALAR",
                             make_model.ELEMENTS)
    inverse = [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -b * SEGMENT, 0, 1] for b in range(BONES)]
    inverse_binds = buf.add("16f", inverse, F, "MAT4")
    nodes = [{"name": "Tube", "mesh": 0, "skin": 0}]
    for b in range(BONES):
        node = {"name": "Bone%d" % b, "translation": [0, SEGMENT if b else 0, 0]}
        if b + 1 < BONES:
            node["children"] = [b + 2]
        nodes.append(node)
    channels, samplers = [], []
    for b in range(BONES):
        keys = [(0.0, 0.0), (0.5, 6.0), (1.0, -6.0), (1.5, 0.0)]
        samplers.append({
            "input": buf.add("f", [(t,) for t, _ in keys], F, "SCALAR", bounds=True),
            "output": buf.add("4f", [make_model.z_rotation(d) for _, d in keys], F, "VEC4"),
            "interpolation": "LINEAR"})
        channels.append({"sampler": b, "target": {"node": b + 1, "path": "rotation"}})
    uri = "data:application/octet-stream;base64," + base64.b64encode(bytes(buf.data)).decode()
    return {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [0, 1]}],
        "nodes": nodes,
        "skins": [{"joints": list(range(1, BONES + 1)), "inverseBindMatrices": inverse_binds}],
        "meshes": [{"primitives": [{"attributes": attributes, "indices": index_accessor,
                                    "mode": 4}]}],
        "animations": [{"name": "Bend", "samplers": samplers, "channels": channels}],
        "buffers": [{"byteLength": len(buf.data), "uri": uri}],
        "bufferViews": buf.views,
        "accessors": buf.accessors,
    }


def main(argv):
    if len(argv) not in (2, 3) or argv[2:] not in ([], ["--large"]):
        sys.stderr.write("usage: make_bench_model.py OUTPUT_FILE [--large]\n")
        return 2
    with open(argv[1], "w") as out:
        json.dump(model(*(LARGE if argv[2:] else SMALL)), out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
