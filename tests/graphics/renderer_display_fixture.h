#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/render_printers.h"
#include "graphics/renderer/graphics_ogl.h"
#include "platform/game_window.h"
#include "platform/sdl_system.h"

// A window with the OpenGL renderer on the X server. Every presented frame is also read
// back from the window, so tests see what the letterbox made of it.
class TRendererDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SdlSystem::Init(error)) << error;
    }
    // SDL is left to the end of the process: SDL_Quit closes the X display, which unloads
    // Mesa's driver, and the driver's own allocations then count as leaks whose stacks
    // cannot be told apart any more.
    void TearDown() override {
        m_renderer.reset();
        m_window.Close();
    }

    void Open(TRenderSize window, TRenderSize render, bool useTextureForWidescreen = true) {
        ASSERT_TRUE(m_window.Open("qvplayer test", window.width, window.height, false))
            << TGameWindow::LastError();
        TRenderSize surface;
        m_window.GetDrawableSize(surface.width, surface.height);
        m_surface = surface;
        m_renderer = std::make_unique<TGraphicsOGL>(
            [this] {
                ReadWindow();
                m_window.SwapBuffers();
                if (m_onPresent) m_onPresent();
            },
            useTextureForWidescreen);
        ASSERT_TRUE(m_renderer->Initialize(surface, render, m_viewport));
    }

    // 0xRRGGBB of the last presented frame, y from the top.
    uint32_t WindowPixel(int x, int y) const {
        const uint8_t* p =
            &m_windowPixels[(size_t(m_surface.height - 1 - y) * m_surface.width + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }

    // 0xRRGGBB of a frame read back by the renderer, y from the top.
    static uint32_t FramePixel(const TPictureIO& frame, int x, int y) {
        uint8_t r, g, b, a;
        frame.ReadPixel(frame.GetRow(y) + size_t(x) * 4, r, g, b, a);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    static uint8_t FrameAlpha(const TPictureIO& frame, int x, int y) {
        return frame.GetRow(y)[size_t(x) * 4 + 3];
    }

    // The current frame as the renderer reads it back.
    const TPictureIO& Screenshot() {
        EXPECT_TRUE(m_renderer->CaptureScreenshot());
        return m_renderer->GetScreenshot();
    }

    // A picture whose every pixel differs from its neighbours, opaque.
    static uint32_t PatternPixel(int x, int y, int seed = 0) {
        const uint32_t r = uint32_t(x * 7 + y * 3 + seed) & 0xFF;
        const uint32_t g = uint32_t(y * 5 + (x >> 2) + seed * 3) & 0xFF;
        const uint32_t b = uint32_t((x >> 8) * 64 + (y >> 8) * 16 + x + seed * 7) & 0xFF;
        return r << 16 | g << 8 | b;
    }
    static std::vector<uint8_t> Pattern(int width, int height, int bytesPerPixel, int seed = 0) {
        std::vector<uint8_t> pixels(size_t(width) * height * bytesPerPixel);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &pixels[(size_t(y) * width + x) * bytesPerPixel];
                const uint32_t rgb = PatternPixel(x, y, seed);
                p[0] = uint8_t(rgb >> 16);
                p[1] = uint8_t(rgb >> 8);
                p[2] = uint8_t(rgb);
                if (bytesPerPixel == 4) p[3] = 255;
            }
        }
        return pixels;
    }
    static std::vector<uint8_t> Solid(int width, int height, int bytesPerPixel, uint32_t rgb) {
        std::vector<uint8_t> pixels(size_t(width) * height * bytesPerPixel, 255);
        for (size_t i = 0; i < pixels.size(); i += bytesPerPixel) {
            pixels[i] = uint8_t(rgb >> 16);
            pixels[i + 1] = uint8_t(rgb >> 8);
            pixels[i + 2] = uint8_t(rgb);
        }
        return pixels;
    }

    std::unique_ptr<TSpriteGraphics> Create(const std::vector<uint8_t>& pixels, int width,
                                            int height, int bytesPerPixel, bool own = false) {
        std::unique_ptr<TSpriteGraphics> graphics;
        EXPECT_TRUE(m_renderer->CreateGraphics(graphics, pixels.data(), width, height,
                                               bytesPerPixel, width * bytesPerPixel, own));
        return graphics;
    }

    void Draw(const TSpriteGraphics& graphics, int x, int y) {
        m_renderer->DrawGraphics(&graphics, {0, 0, graphics.Width(), graphics.Height()},
                                 {x, y, graphics.Width(), graphics.Height()}, 1.0f, -1);
    }

    TGameWindow m_window;
    std::unique_ptr<TGraphicsOGL> m_renderer;
    TRenderSize m_surface;
    TRect m_viewport;
    std::vector<uint8_t> m_windowPixels;
    // Called after each presented frame has been read back.
    std::function<void()> m_onPresent;

private:
    void ReadWindow() {
        m_windowPixels.assign(size_t(m_surface.width) * m_surface.height * 4, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, m_surface.width, m_surface.height, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_windowPixels.data());
    }
};

// A pixel of a frame and the colour it must have, 0xRRGGBB, y from the top.
struct TProbe {
    int x;
    int y;
    uint32_t colour;
};

// A 320 x 240 window whose renderer draws pictures unfiltered and is the run's renderer for
// the test, so the units under test draw through it.
class TInstalledRendererDisplayTest : public TRendererDisplayTest {
protected:
    void SetUp() override {
        TRendererDisplayTest::SetUp();
        Open({320, 240}, {320, 240});
        m_renderer->SetTextureFilter(1, 1);
        TGraphicsInterface::SetInstance(m_renderer.get());
    }
    // Whatever graphics a test keeps must go back to the renderer before this runs.
    void TearDown() override {
        m_renderer->ReleaseScreenshot();
        TRendererDisplayTest::TearDown();
        TGraphicsInterface::SetInstance(nullptr);
    }

    // Every probed pixel of the current frame has its colour.
    void ExpectPixels(const std::vector<TProbe>& probes) {
        const TPictureIO& frame = Screenshot();
        for (const TProbe& probe : probes) {
            EXPECT_EQ(FramePixel(frame, probe.x, probe.y), probe.colour)
                << "at " << probe.x << ", " << probe.y;
        }
    }
};
