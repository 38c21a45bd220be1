#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The keyed XOR of the game's file formats (container indexes and entries, the XML of game
// and savegame files, the headers of movie files). It hides bytes from casual eyes and
// gives no secrecy; files depend on it byte for byte.
//
// The key is the first 16 characters of the lowercase hexadecimal MD5 of the key string
// (see Md5HexOfWideString); byte i of an enciphered unit is XORed with key character
// i mod 16, counting from the unit's first byte. An empty key string leaves bytes as they
// are. Applying the cipher twice restores the bytes.
class TCipher {
public:
    explicit TCipher(std::string_view keyString);

    bool IsIdentity() const { return m_identity; }
    const std::array<uint8_t, 16>& Key() const { return m_key; }

    // Applies the cipher to bytes that sit at the given position of their enciphered unit.
    void Apply(uint8_t* bytes, size_t count, uint64_t position = 0) const;

    // Applies it only to the part of the bytes that falls into the unit's first
    // kEncipheredHeaderSize bytes; the bytes start at the given position of the unit.
    void ApplyToHeader(uint8_t* bytes, size_t count, uint64_t position) const;

private:
    std::array<uint8_t, 16> m_key{};
    bool m_identity = true;
};

// How many leading bytes a header-enciphered file or entry keeps enciphered.
inline constexpr size_t kEncipheredHeaderSize = 300;
