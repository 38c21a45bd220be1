#pragma once

#include <array>
#include <cstdint>

// The process-wide map from every field id to the structure and position that define it in
// the current definition pass, so that any field id is checked against an object's
// structure in constant time. Field ids are the XML name ids below kFieldIdLimit.
inline constexpr int kFieldIdLimit = 730;

struct TFieldRegistryEntry {
    int32_t tableIndex = 0;
    int32_t position = 0;
    bool present = false;
};

// Read on every field access, so it is reached without a call.
inline constinit std::array<TFieldRegistryEntry, kFieldIdLimit> g_fieldRegistry{};

// Starts a definition pass: no field is present.
void ClearFieldRegistryMarks();

// Entry of a field id; null for an id outside the registry.
inline TFieldRegistryEntry* FieldRegistryEntry(int fieldId) {
    if (fieldId < 0 || fieldId >= kFieldIdLimit) return nullptr;
    return &g_fieldRegistry[fieldId];
}
