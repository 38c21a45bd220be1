#include <filesystem>
#include <string>

#include "graphics/paint/paint_control.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/renderer_display_fixture.h"
#include "support/temp_directory.h"

namespace {

class PictureDisplayTest : public TInstalledRendererDisplayTest {
protected:
    // A picture file of the fixture pattern, written by the PNG writer.
    std::string PatternFile(int width, int height) {
        TPictureIO picture;
        std::vector<uint8_t> pixels = Pattern(width, height, 3);
        auto block = std::make_unique<uint8_t[]>(pixels.size());
        std::copy(pixels.begin(), pixels.end(), block.get());
        picture.SetPixels(std::move(block), width, height, false, true, false);
        EXPECT_TRUE(picture.SavePNG(m_directory.File("pattern.png")));
        return m_directory.File("pattern.png");
    }

    TTempDirectory m_directory;
};

// A loaded picture arrives on the screen pixel for pixel; with scroll factor -100 it keeps
// its place on the screen while its paint control scrolls, with 0 it moves along.
TEST_F(PictureDisplayTest, PicturesDrawWhereTheirScrollFactorPutsThem) {
    TPaintControl scene;
    scene.SetViewSize(320, 240);
    scene.MakeCurrent();
    TSprite sprite;
    sprite.SetPath(PatternFile(40, 30));
    sprite.SetPosition({100, 50}, 100);
    TPictureIO fixed(sprite, false);
    fixed.SetScrollFactor(-100, -100);
    sprite.SetPosition({10, 150}, 100);
    TPictureIO moving(sprite, false);
    for (int scroll : {0, 25}) {
        SCOPED_TRACE(scroll);
        scene.SetScrollPosition({scroll, 0});
        m_renderer->BeginFrame();
        fixed.Draw(1.0f, -1);
        moving.Draw(1.0f, -1);
        const TPictureIO& frame = Screenshot();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(FramePixel(frame, 100 + x, 50 + y), PatternPixel(x, y)) << x << "," << y;
            }
        }
        for (int x = scroll; x < 40; ++x) {
            ASSERT_EQ(FramePixel(frame, 10 + x - scroll, 150), PatternPixel(x, 0)) << x;
        }
        m_renderer->EndFrame();
    }
    EXPECT_EQ(fixed.GetGraphics(), moving.GetGraphics()) << "one file, one graphics";
}

// The savegame thumbnail's way: the screenshot resampled and written as PNG comes back
// the right way up and in its colours.
TEST_F(PictureDisplayTest, ScreenshotsBecomeThumbnailsTheRightWayUp) {
    m_renderer->BeginFrame();
    m_renderer->FillRect({0, 0, 320, 120}, 0x0000FF, 1.0f);
    m_renderer->FillRect({0, 120, 320, 120}, 0xFF0000, 1.0f);
    m_renderer->EndFrame();
    ASSERT_TRUE(m_renderer->CaptureScreenshot());
    TPictureIO thumbnail;
    thumbnail.SetBuffer(m_renderer->GetLoadBuffer());
    ASSERT_TRUE(thumbnail.ScaleFrom(m_renderer->GetScreenshot(), 80, 60, false, false));
    ASSERT_TRUE(thumbnail.SavePNG(m_directory.File("thumbnail.png")));

    TSprite sprite;
    sprite.SetPath(m_directory.File("thumbnail.png"));
    TPictureIO back;
    ASSERT_TRUE(back.Load(sprite, TPictureIO::eLoadPixelsOnly));
    EXPECT_EQ(back.GetPixelWidth(), 80);
    EXPECT_EQ(back.GetPixelColor({40, 5}, 1.0f), 0x0000FF) << "red on top";
    EXPECT_EQ(back.GetPixelColor({40, 55}, 1.0f), 0xFF0000) << "blue below";
}

}  // namespace
