#!/usr/bin/env python3
"""Writes the seeds of model_file_fuzz into fuzz/corpus/model_file_fuzz/: a few small models
in formats of their own kind (Wavefront OBJ, OFF, ASCII PLY with vertex colours, ASCII STL,
an X file with a frame animation, and the demo's skinned and animated glTF gnome), and an
OFF file whose header claims 353 billion vertices, which the player refuses within its
import bound. Each seed is the file's extension, a line break and the file."""
import io
import os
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
    }
    for name, (extension, content) in seeds.items():
        with open(os.path.join(corpus, name), "w", newline="\n") as out:
            out.write(extension + "\n" + content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
