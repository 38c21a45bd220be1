#!/usr/bin/env python3
"""Writes the model fixtures of the 3D model tests into OUTPUT_DIR.

Usage: make_models.py OUTPUT_DIR

gnome.gltf is the demo's gnome (two bones, two animations). cube.gltf is a unit cube
standing on y = 0 in one vertex colour, with texture coordinates and one material, and
texture.png a 2 x 2 picture for it whose top left texel is half transparent.
outside/cube.gltf is the same cube with its buffer in the companion file outside/cube.bin.
morph.gltf is the cube with one morph target and an animation of its weights alone (no node
moves); sphere.nff a textured sphere in NFF and quad.x3d a textured quad in X3D, whose
materials have texture mappings the importer fills in itself.
"""
import base64
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "../../../games/demo/make"))
import make_model  # noqa: E402

CUBE_COLOUR = (0.8, 0.4, 0.2, 1.0)


def cube_gltf(bin_path=None):
    """The cube; its buffer goes into the file bin_path when one is given."""
    mesh = make_model.Mesh()
    mesh.box((-0.5, 0.0, -0.5), (0.5, 1.0, 0.5), CUBE_COLOUR, 0)
    buf = make_model.Buffer()
    F, ARRAY, ELEMENTS = make_model.FLOAT, make_model.ARRAY, make_model.ELEMENTS
    positions = buf.add("3f", mesh.positions, F, "VEC3", ARRAY, bounds=True)
    normals = buf.add("3f", mesh.normals, F, "VEC3", ARRAY)
    colours = buf.add("4f", mesh.colours, F, "VEC4", ARRAY)
    uvs = buf.add("2f", [(p[0] + 0.5, 1.0 - p[1]) for p in mesh.positions], F, "VEC2", ARRAY)
    indices = buf.add("I", [(i,) for i in mesh.indices], make_model.UINT, "SCALAR", ELEMENTS)
    animations = [make_model.animation(buf, "Still", 0, [(0.0, 0.0), (1.0, 0.0)])]
    uri = "data:application/octet-stream;base64," + base64.b64encode(bytes(buf.data)).decode()
    if bin_path:
        with open(bin_path, "wb") as out:
            out.write(bytes(buf.data))
        uri = os.path.basename(bin_path)
    return {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Cube", "mesh": 0}],
        "materials": [{"name": "Skin"}],
        # A model is shown through one of its animations: this one keeps the cube still.
        "animations": animations,
        "meshes": [{"primitives": [{
            "attributes": {"POSITION": positions, "NORMAL": normals, "COLOR_0": colours,
                           "TEXCOORD_0": uvs},
            "indices": indices, "material": 0, "mode": 4}]}],
        "buffers": [{"byteLength": len(buf.data), "uri": uri}],
        "bufferViews": buf.views,
        "accessors": buf.accessors,
    }


def morph_gltf():
    """The cube, its one morph target raising it by half, animated by its weights only."""
    gltf = cube_gltf()
    mesh = make_model.Mesh()
    mesh.box((-0.5, 0.0, -0.5), (0.5, 1.0, 0.5), CUBE_COLOUR, 0)
    buf = make_model.Buffer()
    F, ARRAY = make_model.FLOAT, make_model.ARRAY
    positions = buf.add("3f", mesh.positions, F, "VEC3", ARRAY, bounds=True)
    normals = buf.add("3f", mesh.normals, F, "VEC3", ARRAY)
    raised = buf.add("3f", [(0.0, 0.5, 0.0)] * len(mesh.positions), F, "VEC3", ARRAY,
                     bounds=True)
    indices = buf.add("I", [(i,) for i in mesh.indices], make_model.UINT, "SCALAR",
                      make_model.ELEMENTS)
    times = buf.add("f", [(0.0,), (1.0,)], F, "SCALAR", bounds=True)
    weights = buf.add("f", [(0.0,), (1.0,)], F, "SCALAR")
    gltf["meshes"] = [{"primitives": [{
        "attributes": {"POSITION": positions, "NORMAL": normals}, "indices": indices,
        "material": 0, "mode": 4, "targets": [{"POSITION": raised}]}], "weights": [0.0]}]
    gltf["animations"] = [{
        "name": "Rise",
        "samplers": [{"input": times, "output": weights, "interpolation": "LINEAR"}],
        "channels": [{"sampler": 0, "target": {"node": 0, "path": "weights"}}]}]
    gltf["buffers"] = [{"byteLength": len(buf.data), "uri": "data:application/octet-stream;base64,"
                        + base64.b64encode(bytes(buf.data)).decode()}]
    gltf["bufferViews"] = buf.views
    gltf["accessors"] = buf.accessors
    return gltf


SPHERE_NFF = "f 1 0 0 1 0 0 0\nshader texture.png\ns 0 0 0 1\n"

QUAD_X3D = """<?xml version="1.0" encoding="UTF-8"?>
<X3D profile="Interchange" version="3.2">
<Scene>
<Shape>
<Appearance><Material diffuseColor="1 0 0"/><ImageTexture url="texture.png"/></Appearance>
<IndexedFaceSet coordIndex="0 1 2 -1 0 2 3 -1">
<Coordinate point="0 0 0 1 0 0 1 1 0 0 1 0"/>
</IndexedFaceSet>
</Shape>
</Scene>
</X3D>
"""


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_models.py OUTPUT_DIR\n")
        return 2
    os.makedirs(argv[1], exist_ok=True)
    make_model.write_gnome(os.path.join(argv[1], "gnome.gltf"))
    with open(os.path.join(argv[1], "cube.gltf"), "w") as out:
        json.dump(cube_gltf(), out)
    outside = os.path.join(argv[1], "outside")
    os.makedirs(outside, exist_ok=True)
    with open(os.path.join(outside, "cube.gltf"), "w") as out:
        json.dump(cube_gltf(os.path.join(outside, "cube.bin")), out)
    with open(os.path.join(argv[1], "morph.gltf"), "w") as out:
        json.dump(morph_gltf(), out)
    for name, text in (("sphere.nff", SPHERE_NFF), ("quad.x3d", QUAD_X3D)):
        with open(os.path.join(argv[1], name), "w") as out:
            out.write(text)
    write_png(os.path.join(argv[1], "texture.png"),
              [[(255, 0, 0, 128), (0, 255, 0, 255)], [(0, 0, 255, 255), (255, 255, 0, 255)]])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
