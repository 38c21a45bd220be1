#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Scene files written byte by byte, as a helper that is not ours might: a small scene of
// one mesh (a triangle on one bone), a root with one child that draws it and one animation,
// where each field can be made to say something else.
struct TCraftedScene {
    uint32_t materials = 1;
    uint32_t meshMaterial = 0;
    uint32_t vertices = 3;
    // Vertices whose bytes are there; fewer than `vertices` makes a count pass the end.
    uint32_t verticesWritten = 3;
    uint32_t triangles = 1;
    uint32_t corner = 2;
    uint32_t bones = 1;
    uint32_t weightVertex = 1;
    uint32_t rootNameLength = 4;
    uint32_t nodeMesh = 0;
    // Nodes below the root, each the one child of the one above.
    int depth = 1;
    // Written once whatever the count says.
    uint32_t channels = 1;
    std::string after;

    std::string Bytes() const {
        std::string out = "QVSCENE1";
        U32(out, materials);
        U32(out, 1);
        U32(out, meshMaterial);
        U32(out, vertices);
        U32(out, 1);  // normals
        for (uint32_t v = 0; v < verticesWritten * 2; ++v) Floats(out, {float(v % 2), 0, 0});
        U32(out, triangles);
        if (triangles == 1) {
            for (uint32_t c : {0u, 1u, corner}) U32(out, c);
        }
        U32(out, bones);
        for (uint32_t b = 0; b < bones; ++b) {
            Name(out, "Bone");
            Matrix(out);
            U32(out, 1);
            U32(out, weightVertex);
            Floats(out, {1.0f});
        }
        Name(out, std::string(rootNameLength, 'R'));
        Matrix(out);
        U32(out, 0);
        U32(out, depth > 0 ? 1 : 0);
        for (int d = 1; d <= depth; ++d) {
            Name(out, d == 1 ? "Bone" : "Below");
            Matrix(out);
            U32(out, d == 1 ? 1 : 0);
            if (d == 1) U32(out, nodeMesh);
            U32(out, d < depth ? 1 : 0);
        }
        U32(out, 1);
        Name(out, "Wave");
        F64(out, 10.0);
        F64(out, 25.0);
        U32(out, channels);
        if (channels > 0) {
            Name(out, "Bone");
            U32(out, 2);
            for (double t : {0.0, 10.0}) {
                F64(out, t);
                Floats(out, {0, float(t), 0});
            }
            U32(out, 0);
            U32(out, 0);
        }
        return out + after;
    }

    static void U32(std::string& out, uint32_t value) { Raw(out, &value, sizeof value); }
    static void F64(std::string& out, double value) { Raw(out, &value, sizeof value); }
    static void Floats(std::string& out, std::initializer_list<float> values) {
        for (float f : values) Raw(out, &f, sizeof f);
    }
    static void Name(std::string& out, const std::string& name) {
        U32(out, uint32_t(name.size()));
        out += name;
    }
    static void Matrix(std::string& out) {
        Floats(out, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }
    static void Raw(std::string& out, const void* data, size_t size) {
        out.append(static_cast<const char*>(data), size);
    }
};
