/*
 * Lets graphics code run in a test without a window or a GPU, and lets the test see afterwards
 * what was asked of the renderer. A test holds a TInstalledRenderer, which makes its TFakeRenderer
 * the instance TGraphicsInterface works with, then runs the code under test and reads the page
 * counters or the recorded lines through * or ->. Page requests pass through counters and can be
 * made to fail; sprite, particle, fill and frame calls become lines of text in one shared list, so
 * their order can be checked too. Many of the other overrides do nothing or return a fixed answer.
 */
#pragma once

#include <fmt/printf.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/particles/particle_system.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/renderer/graphics_interface.h"

// A renderer without a drawing library: the real pages, tiles and packer, with page
// textures counted instead of made, and draw calls and frames recorded.
class TFakeRenderer : public TGraphicsInterface {
public:
    struct TFakePage : TTexturePageHandle {
        int width = 0;
        int height = 0;
        int bytesPerTexel = 0;
    };

    // This has to happen here and not in the base destructor: by then the TFakeRenderer part is
    // gone, and a virtual call such as DeleteTexturePage would no longer reach the override below.
    ~TFakeRenderer() override { ReleaseLoadersAndPages(); }

    // CreateTexturePage fails from its n-th call on (1-based); 0 never.
    void FailPagesFrom(int call) { m_failFrom = call; }
    int PagesCreated() const { return m_created; }
    int PagesDeleted() const { return m_deleted; }
    // Failed creations count on neither side, so 0 means that each page made has been handed back.
    int LivePages() const { return m_created - m_deleted; }
    // Draw calls and frame begins and ends, in order.
    const std::vector<std::string>& Calls() const { return m_calls; }
    // Only the recorded lines go; the page counters run on for the renderer's whole life.
    void ClearCalls() { m_calls.clear(); }

    bool CreateTexturePage(int width, int height, int bytesPerTexel,
                           std::unique_ptr<TTexturePageHandle>& page) override {
        // Refused calls are counted as well, since FailPagesFrom goes by calls and not by pages:
        // after FailPagesFrom(3), calls 1 and 2 can succeed, and call 3 and all later ones fail.
        ++m_pageCalls;
        if ((m_failFrom > 0 && m_pageCalls >= m_failFrom) ||
            (bytesPerTexel != 3 && bytesPerTexel != 4)) {
            page.reset();
            return false;
        }
        auto fake = std::make_unique<TFakePage>();
        fake->width = width;
        fake->height = height;
        fake->bytesPerTexel = bytesPerTexel;
        page = std::move(fake);
        ++m_created;
        return true;
    }
    void DeleteTexturePage(std::unique_ptr<TTexturePageHandle> page) override {
        // The handle is owned by the parameter and is destroyed on return; a null one is accepted
        // and not counted.
        if (page) ++m_deleted;
    }

    bool CreateGraphics(std::unique_ptr<TSpriteGraphics>& out, const uint8_t* pixels, int width,
                        int height, int bytesPerPixel, int, bool ownTexture) override {
        // Set before any tile exists, so the caller holds an object even when the result is false.
        out = std::make_unique<TSpriteGraphics>(width, height);
        // The pixels are only tested for null, which chooses between allocating empty graphics and
        // creating tiles; their contents are never read here.
        if (!pixels) return AllocateGraphics(width, height, bytesPerPixel, *out);
        return CreateTiles(width, height, bytesPerPixel, *out, ownTexture);
    }
    void FreeGraphics(std::unique_ptr<TSpriteGraphics> graphics) override {
        FreeAllTiles(std::move(graphics));
    }
    bool DeleteGraphics(std::unique_ptr<TSpriteGraphics>& graphics) override {
        graphics.reset();
        return true;
    }
    void DrawGraphics(const TSpriteGraphics* graphics, const TRect& source,
                      const TRect& destination, float alpha, int colour) override {
        // Null graphics are recorded as 0 tiles. %g drops trailing zeros and %x adds no prefix, so
        // alpha 1.0f with colour 0xFF0000 ends the line with "1 ff0000".
        m_calls.push_back(fmt::sprintf("DrawGraphics %d tiles (%d,%d,%d,%d)->(%d,%d,%d,%d) %g %x",
                                       graphics ? int(graphics->Tiles().size()) : 0, source.x,
                                       source.y, source.width, source.height, destination.x,
                                       destination.y, destination.width, destination.height, alpha,
                                       colour));
    }
    // Each emitter with its texture's size (0x0 without) and its live particles.
    bool DrawParticleSystem(TParticleSystem& system) override {
        const TParticleOffset camera = system.GetOffset();
        // The system's line comes before those of its emitters, so two emitters add three lines.
        // The camera offset shows only here, as DrawParticleEmitter ignores it.
        m_calls.push_back(fmt::sprintf("DrawParticleSystem %d emitters at (%g,%g)",
                                       int(system.GetEmitterCount()), camera.x, camera.y));
        for (size_t i = 0; i < system.GetEmitterCount(); ++i) {
            const TPictureIO* picture = system.GetPicture(i);
            DrawParticleEmitter(system.GetEmitter(i), picture ? picture->GetGraphics() : nullptr,
                                camera.x, camera.y);
        }
        return true;
    }
    bool DrawParticleEmitter(const TParticleEmitter& emitter, const TSpriteGraphics* graphics,
                             float, float) override {
        m_calls.push_back(fmt::sprintf("DrawParticleEmitter %dx%d %d live",
                                       graphics ? graphics->Width() : 0,
                                       graphics ? graphics->Height() : 0, emitter.GetLiveCount()));
        return true;
    }
    void FillRect(const TRect& rect, int colour, float alpha) override {
        // Colour comes before alpha here, the reverse of the DrawGraphics line.
        m_calls.push_back(fmt::sprintf("FillRect (%d,%d,%d,%d) %x %g", rect.x, rect.y, rect.width,
                                       rect.height, colour, alpha));
    }

    bool Initialize(TRenderSize, TRenderSize, TRect&) override { return true; }
    void SetClearColor(int) override {}
    void SetupViewport(TRenderSize, TRenderSize, TRect&) override {}
    void BeginFrame() override { m_calls.push_back("BeginFrame"); }
    void BeginFrameWithin(const TRect& changed) override {
        m_calls.push_back(fmt::sprintf("BeginFrameWithin (%d,%d,%d,%d)", changed.x, changed.y,
                                       changed.width, changed.height));
    }
    void EndFrame() override {
        m_calls.push_back("EndFrame");
        CountPresentedFrame();
    }
    int64_t GetTextureId(const TSpriteGraphics*) override { return -1; }
    void BindTextureWithMipmaps(int64_t) override {}
    void AllocateTextureStorage(int, int, int64_t) override {}
    bool CaptureScreen(std::unique_ptr<TSpriteGraphics>&) override { return false; }
    void SetLineStyle(bool, bool, float, int, uint16_t) override {}
    // Outlines, lines and polygons leave nothing in Calls(), so a test cannot tell from it whether
    // they were drawn.
    void DrawRect(const TRect&, int, float) override {}
    void DrawLine(TPoint, TPoint, int, float) override {}
    void DrawPolylines(const std::vector<TPoint>&, int, float) override {}
    void DrawPolygons(const std::vector<TPoint>&, int, float) override {}
    // A screenshot of the screen's size as the real renderer keeps it (RGBA, bottom row
    // first): red in the top half, blue in the bottom half.
    bool CaptureScreenshot() override {
        // Initialize stores no size here, so 64x48 stands in while the render size is not
        // positive.
        const int width = m_renderWidth > 0 ? m_renderWidth : 64;
        const int height = m_renderHeight > 0 ? m_renderHeight : 48;
        auto pixels = std::make_unique<uint8_t[]>(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            // Row 0 is the bottom one: with 48 rows, 0 to 23 are blue and 24 to 47 red. An odd
            // height gives the extra row to red.
            const bool top = y >= height / 2;
            for (int x = 0; x < width; ++x) {
                uint8_t* pixel = &pixels[(size_t(y) * width + x) * 4];
                pixel[0] = top ? 0xFF : 0x00;
                pixel[1] = 0x00;
                pixel[2] = top ? 0x00 : 0xFF;
                pixel[3] = 0xFF;
            }
        }
        m_screenshot.SetPixels(std::move(pixels), width, height, true, true, true);
        return true;
    }
    TPictureIO& GetScreenshot() override { return m_screenshot; }
    void ReleaseScreenshot() override { m_screenshot.Release(); }
    void DrawMovieFrame(const uint8_t*) override {}
    void CreateMovieTexture(int, int, double, bool) override {}
    void DeleteMovieTexture() override {}
    int GetMaxMovieSize() const override { return m_maxMovieSize; }
    void SetMaxMovieSize(int size) { m_maxMovieSize = size; }

private:
    // What the software OpenGL of the test machines takes.
    int m_maxMovieSize = 16384;
    int m_failFrom = 0;
    int m_pageCalls = 0;
    int m_created = 0;
    int m_deleted = 0;
    std::vector<std::string> m_calls;
    TPictureIO m_screenshot;
};

// A fake renderer installed as the run's renderer for one test.
class TInstalledRenderer {
public:
    TInstalledRenderer() : m_renderer(std::make_unique<TFakeRenderer>()) {
        // The interface gets a plain pointer while m_renderer keeps ownership, so only one of
        // these objects should be alive at a time: a second would replace the first, and its end
        // would leave none installed.
        TGraphicsInterface::SetInstance(m_renderer.get());
    }
    ~TInstalledRenderer() {
        // Destroyed while still installed, so that code reached from its destructor can still find
        // the instance; the pointer is cleared straight after, before anything else can use it.
        m_renderer.reset();
        TGraphicsInterface::SetInstance(nullptr);
    }
    TInstalledRenderer(const TInstalledRenderer&) = delete;
    TInstalledRenderer& operator=(const TInstalledRenderer&) = delete;

    TFakeRenderer& operator*() { return *m_renderer; }
    TFakeRenderer* operator->() { return m_renderer.get(); }

private:
    std::unique_ptr<TFakeRenderer> m_renderer;
};
