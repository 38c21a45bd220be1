#!/usr/bin/env python3
"""The layer check on small scene folders made for each case."""

import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-scene-layers.py")
spec = importlib.util.spec_from_file_location("check_scene_layers", SCRIPT)
layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(layers)

ORDER = ["low", "middle", "high"]


def make_folder(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class CheckSceneLayersTest(unittest.TestCase):
    def run_check(self, files, order=ORDER):
        with tempfile.TemporaryDirectory() as root:
            make_folder(root, {"low/a.h": "", "middle/b.h": "", "high/c.h": "", **files})
            return layers.check(root, order)

    def test_cases(self):
        up = '#include "scene/high/c.h"\n'
        cases = [
            ("down and inside a unit", {"high/c.cpp": '#include "scene/high/c.h"\n'
                                        '#include "scene/low/a.h"\n'}, ORDER, []),
            ("upward, from a header", {"low/a.h": up}, ORDER,
             ["low/a.h:1: low includes scene/high/c.h, which stands above it"]),
            ("upward, indented and after other lines", {"middle/b.cpp": "\n  #  include "
                                                        '"scene/high/c.h"\n'}, ORDER,
             ["middle/b.cpp:2: middle includes scene/high/c.h, which stands above it"]),
            ("folder missing from the order", {"extra/d.h": ""}, ORDER,
             ["unit extra/ is not in LAYERS"]),
            ("unit of the order without a folder", {}, ORDER + ["top"],
             ["LAYERS names top, which has no folder"]),
            ("include of no unit", {"low/a.cpp": '#include "scene/other/x.h"\n'}, ORDER,
             ["low/a.cpp:1: includes scene/other/x.h of no unit in LAYERS"]),
        ]
        for name, files, order, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.run_check(files, order), expected)

    def test_order_file_skips_comments_and_blank_lines(self):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "LAYERS")
            with open(path, "w", encoding="utf-8") as out:
                out.write("# lowest first\n\nlow\n middle \nhigh\n")
            self.assertEqual(layers.read_order(path), ORDER)


if __name__ == "__main__":
    sys.exit(unittest.main())
