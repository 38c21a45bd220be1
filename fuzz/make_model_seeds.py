#!/usr/bin/env python3
"""Writes the seeds of model_file_fuzz into fuzz/corpus/model_file_fuzz/: a few small models
in formats of their own kind (Wavefront OBJ, OFF, ASCII PLY with vertex colours, ASCII STL,
an X file with a frame animation, and the demo's skinned and animated glTF gnome), an
OFF file whose header claims 353 billion vertices, which the player refuses within its
import bound, and two scene files as the import helper hands them back (extension
"qvscene"): a skinned, animated triangle and the same with a triangle that names a vertex
the mesh does not have. Each seed is the file's extension, a line break and the file."""
import io
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../games/demo/make"))
import make_model  # noqa: E402

OBJ = """# a quad of two triangles with normals and texture coordinates
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vn 0 0 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
f 1/1/1 2/2/1 3/3/1
f 1/1/1 3/3/1 4/4/1
"""

OFF = """OFF
4 4 0
0 0 0
1 0 0
0 1 0
0 0 1
3 0 1 2
3 0 1 3
3 0 2 3
3 1 2 3
"""

ABSURD_OFF = """OFF
353000000000 1 0
0 0 0
1 0 0
0 1 0
3 0 1 2
"""

PLY = """ply
format ascii 1.0
element vertex 3
property float x
property float y
property float z
property uchar red
property uchar green
property uchar blue
element face 1
property list uchar int vertex_indices
end_header
0 0 0 255 0 0
1 0 0 0 255 0
0 1 0 0 0 255
3 0 1 2
"""

STL = """solid seed
facet normal 0 0 1
  outer loop
    vertex 0 0 0
    vertex 1 0 0
    vertex 0 1 0
  endloop
endfacet
endsolid seed
"""

# A triangle in a frame that one animation turns a quarter round and back.
X = """xof 0303txt 0032
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  Mesh Triangle {
    3;
    0.0;0.0;0.0;,
    1.0;0.0;0.0;,
    0.0;1.0;0.0;;
    1;
    3;0,1,2;;
    MeshNormals {
      1;
      0.0;0.0;1.0;;
      1;
      3;0,0,0;;
    }
  }
}
AnimationSet Turn {
  Animation {
    { Root }
    AnimationKey {
      0;
      2;
      0;4;1.0,0.0,0.0,0.0;;,
      40;4;0.7071,0.0,0.7071,0.0;;;
    }
  }
}
"""


IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def name(text):
    return struct.pack("<I", len(text)) + text.encode()


def scene_file(corner=2):
    """One material; one mesh of a triangle with normals, colours and texture coordinates on
    one bone; a root whose child "Bone" draws it; one animation moving that child."""
    corners = [(0, 0, 0), (1, 0, 0), (0, 1, 0)]
    mesh = struct.pack("<III", 0, 3, 7)
    mesh += b"".join(struct.pack("<3f", *p) for p in corners)
    mesh += struct.pack("<9f", *([0, 0, 1] * 3))
    mesh += struct.pack("<12f", *([1, 0.5, 0, 1] * 3))
    mesh += struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    mesh += struct.pack("<I3I", 1, 0, 1, corner)
    mesh += struct.pack("<I", 1) + name("Bone") + struct.pack("<16f", *IDENTITY)
    mesh += struct.pack("<I", 3) + b"".join(struct.pack("<If", v, 1.0) for v in range(3))
    root = name("Root") + struct.pack("<16f", *IDENTITY) + struct.pack("<II", 0, 1)
    root += name("Bone") + struct.pack("<16f", *IDENTITY) + struct.pack("<III", 1, 0, 0)
    keys = struct.pack("<I", 2) + struct.pack("<d3f", 0, 0, 0, 0) + struct.pack("<d3f", 10, 0, 1, 0)
    keys += struct.pack("<I", 1) + struct.pack("<d4f", 0, 1, 0, 0, 0) + struct.pack("<I", 0)
    animation = name("Wave") + struct.pack("<ddI", 10, 25, 1) + name("Bone") + keys
    return (b"QVSCENE1" + struct.pack("<II", 1, 1) + mesh + root + struct.pack("<I", 1)
            + animation)


def gnome():
    out = io.StringIO()
    import json
    json.dump(make_model.gnome_gltf(), out, separators=(",", ":"), sort_keys=True)
    return out.getvalue()


def main():
    corpus = os.path.join(HERE, "corpus", "model_file_fuzz")
    os.makedirs(corpus, exist_ok=True)
    seeds = {
        "quad.obj": ("obj", OBJ),
        "tetrahedron.off": ("off", OFF),
        "absurd_vertex_count.off": ("off", ABSURD_OFF),
        "coloured.ply": ("ply", PLY),
        "facet.stl": ("stl", STL),
        "turning.x": ("x", X),
        "gnome.gltf": ("gltf", gnome()),
        "triangle.qvscene": ("qvscene", scene_file()),
        "vertex_out_of_range.qvscene": ("qvscene", scene_file(corner=3)),
    }
    for file_name, (extension, content) in seeds.items():
        data = content if isinstance(content, bytes) else content.encode()
        with open(os.path.join(corpus, file_name), "wb") as out:
            out.write(extension.encode() + b"\n" + data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
