#pragma once

// The pictures of the demo's room as the player draws them, by plain SDL and fixed-function
// OpenGL calls, one texture per picture decoded by libpng: the bare sides of the player's
// benchmarks, which start it in the room, draw these.
#include <GL/glew.h>
#include <png.h>

#include <cctype>
#include <string>
#include <vector>

namespace RoomPictures {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kGlyphWidth = 12;
constexpr int kGlyphHeight = 17;
constexpr int kFontLetters = 43;

struct TTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

inline bool LoadTexture(const std::string& path, TTexture& texture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return false;
    texture.width = int(image.width);
    texture.height = int(image.height);
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    return true;
}

// The part of the texture from (u, v) of the given size, drawn at (x, y) in its own size.
inline void Draw(const TTexture& texture, int x, int y, int u = 0, int v = 0, int width = 0,
                 int height = 0) {
    if (width == 0)
        width = texture.width;
    if (height == 0)
        height = texture.height;
    const float u0 = float(u) / float(texture.width), u1 = float(u + width) / float(texture.width);
    const float v0 = float(v) / float(texture.height),
                v1 = float(v + height) / float(texture.height);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2i(x, y);
    glTexCoord2f(u1, v0);
    glVertex2i(x + width, y);
    glTexCoord2f(u1, v1);
    glVertex2i(x + width, y + height);
    glTexCoord2f(u0, v1);
    glVertex2i(x, y + height);
    glEnd();
}

// A line of the pixel font from its letter sheet: letters are drawn as their capitals.
inline void DrawLine(const TTexture& font, const std::string& line, int x, int y) {
    static const std::string order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?'-:";
    for (char letter : line) {
        const size_t index = order.find(char(std::toupper(static_cast<unsigned char>(letter))));
        if (index != std::string::npos && index < size_t(kFontLetters)) {
            Draw(font, x, y, int(index) * kGlyphWidth, 0, kGlyphWidth, kGlyphHeight);
        }
        x += kGlyphWidth;
    }
}

struct TRoomPictures {
    TTexture room, key, heroFrames[2], heroStanding, interface, lookOn, useOff, takeOff, menu, font,
        cursor, restingCursor;

    // What the still room shows.
    bool LoadStill(const std::string& folder) {
        return LoadTexture(folder + "/room.png", room) && LoadTexture(folder + "/key.png", key) &&
               LoadTexture(folder + "/hero_down_stand1.png", heroStanding) &&
               LoadTexture(folder + "/inventory.png", interface) &&
               LoadTexture(folder + "/look_on.png", lookOn) &&
               LoadTexture(folder + "/use_off.png", useOff) &&
               LoadTexture(folder + "/take_off.png", takeOff) &&
               LoadTexture(folder + "/menu_button.png", menu) &&
               LoadTexture(folder + "/cursor_inactive.png", restingCursor) &&
               LoadTexture(folder + "/font_hero.png", font);
    }

    // What the still room and the walking hero show.
    bool Load(const std::string& folder) {
        return LoadStill(folder) && LoadTexture(folder + "/hero_right_walk1.png", heroFrames[0]) &&
               LoadTexture(folder + "/hero_right_walk2.png", heroFrames[1]) &&
               LoadTexture(folder + "/cursor_active.png", cursor);
    }

    // The docked interface with its three commands, Look at chosen.
    void DrawCommandBar() const {
        Draw(interface, 0, 536);
        Draw(lookOn, 16, 544);
        Draw(useOff, 72, 544);
        Draw(takeOff, 128, 544);
    }

    // The hero walking right along the floor with his line above him, under the pointer.
    void DrawFrame(int frame) const {
        const int heroX = 100 + frame % 500;
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(room, 0, 0);
        Draw(key, 250, 234);
        Draw(heroFrames[(frame / 30) % 2], heroX - 20, 490 - 88);
        DrawLine(font, "This room looks locked.", heroX - 138, 380);
        DrawCommandBar();
        DrawLine(font, "Look at", 560, 540);
        Draw(cursor, 650, 490);
    }

    // The room while nobody plays: the hero standing where the game starts him, facing the
    // player, the command's text, the pointer resting over the floor.
    void DrawStill() const {
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(room, 0, 0);
        Draw(key, 250, 234);
        Draw(heroStanding, 370, 392);
        DrawCommandBar();
        Draw(menu, 200, 544);
        DrawLine(font, "Look at", 633, 540);
        Draw(restingCursor, 650, 490);
    }

    void DrawAny(bool still, int frame) const {
        if (still) {
            DrawStill();
        } else {
            DrawFrame(frame);
        }
    }
};

// The room's size projected onto the window, pictures blended over what is drawn before.
inline void Project() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace RoomPictures
