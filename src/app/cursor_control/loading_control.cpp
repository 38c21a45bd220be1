#include "app/cursor_control/loading_control.h"

#include <algorithm>
#include <cstdint>

#include "base/path.h"
#include "base/saturated_int.h"
#include "mmedialib/sound/sound_interface.h"

namespace {

// Loads the picture of the sprite, from the pixels decoded ahead when they are there; a
// picture that cannot be loaded has the size 0.
void LoadPicture(TPictureIO& picture, const TSprite& sprite) {
    // Reading the header may have set the picture's transparency: the path tells whether the
    // pixels are the sprite's.
    if (picture.HasPixels() && Paths::Equal(picture.GetPath(), sprite.GetPath())) {
        picture.CreateGraphics(false);
        return;
    }
    // A decode that failed ahead, before the log file was open, is tried again for its
    // message to reach the log.
    picture.Release();
    picture.Load(sprite, TPictureIO::eLoadGraphics);
}

}  // namespace

void TLoadingControl::DecodePictures(const TLoadingScreenInfo& info) {
    m_background.Load(info.background, TPictureIO::eLoadPixelsOnly);
    m_status.Load(info.status, TPictureIO::eLoadPixelsOnly);
}

void TLoadingControl::Setup(const TLoadingScreenInfo& info, TSoundInterface* sound) {
    LoadPicture(m_background, info.background);
    TPoint offset{SaturatedSub(info.gameSize.x, m_background.GetWidth()) >> 1,
                  SaturatedSub(info.gameSize.y, m_background.GetHeight()) >> 1};
    m_background.SetPosition(offset, 0);
    m_musicPath = info.musicPath;
    StartMusic(sound);
    m_growingBar = info.growingBar;
    LoadPicture(m_status, info.status);
    m_bar = {info.statusPosition.x, info.statusPosition.y, m_status.GetWidth(),
             m_status.GetHeight()};
    m_barOrigin = {SaturatedAdd(info.statusPosition.x, offset.x),
                   SaturatedAdd(info.statusPosition.y, offset.y)};
    m_status.SetPosition(m_barOrigin, 0);
    m_visible = {0, 0, m_growingBar ? 0 : m_bar.width, m_bar.height};
    m_presentedFrame.reset();
}

void TLoadingControl::SetProgress(int step, int count) {
    count = std::max(count, 1);
    step = std::clamp(step, 0, count);
    double perTable = double(m_bar.width) / count;
    if (m_growingBar) {
        m_visible.width = static_cast<int>(perTable * step);
        return;
    }
    m_visible.width = static_cast<int>(perTable * (count - step));
    m_status.SetPosition(
        {SaturatedAdd(m_barOrigin.x, TruncateToInt32(perTable * step)), m_barOrigin.y}, 0);
}

void TLoadingControl::Draw() {
    MakeCurrent();
    m_background.Draw(1.0f, -1);
    if (m_visible.width > 0) m_status.DrawPart(m_visible, 1.0f, -1);
    m_drawnStatus = StatusRect();
    m_presentedFrame.reset();
}

// The part is drawn at the picture's scale, as pictures are.
TRect TLoadingControl::StatusRect() const {
    const int64_t scale = m_status.GetScale();
    if (m_visible.width <= 0 || m_visible.height <= 0 || scale <= 0) return {};
    const TPoint position = m_status.GetPosition();
    return SaturatedRect(int64_t{GetOrigin().x} + position.x, int64_t{GetOrigin().y} + position.y,
                         (scale * m_visible.width + 50) / 100,
                         (scale * m_visible.height + 50) / 100);
}

std::optional<TRect> TLoadingControl::GetChangedArea(uint64_t presentedFrames) const {
    if (m_presentedFrame != presentedFrames) return std::nullopt;
    const TRect now = StatusRect();
    if (m_drawnStatus.width == 0) return now;
    if (now.width == 0) return m_drawnStatus;
    const int64_t x0 = std::min(m_drawnStatus.x, now.x);
    const int64_t y0 = std::min(m_drawnStatus.y, now.y);
    const int64_t x1 =
        std::max(int64_t{m_drawnStatus.x} + m_drawnStatus.width, int64_t{now.x} + now.width);
    const int64_t y1 =
        std::max(int64_t{m_drawnStatus.y} + m_drawnStatus.height, int64_t{now.y} + now.height);
    return SaturatedRect(x0, y0, x1 - x0, y1 - y0);
}

// As music, so that the music volume scales it; it loops until the game is initialised.
void TLoadingControl::StartMusic(TSoundInterface* sound) {
    if (!sound || m_musicPath.empty()) return;
    sound->PlaySound(m_musicPath, 100, 0, true, eSoundMusic, false);
}

void TLoadingControl::StopMusic(TSoundInterface* sound) {
    if (!sound || m_musicPath.empty()) return;
    sound->Stop(m_musicPath);
}
