#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/master_control/loading_screen_info.h"
#include "base/geometry.h"
#include "graphics/paint/paint_control.h"
#include "graphics/pictures/picture_io.h"

class TSoundInterface;

// The loading screen while the game's tables are read: the background centred in the game
// area, and a status picture that either grows from the left or, as a cover, slides to the
// right and uncovers the background. The loading music plays meanwhile.
class TLoadingControl : public TPaintControl {
public:
    void Draw() override;

    // Decodes the screen's pictures, on any thread and before the renderer exists, so that
    // Setup with the same info only hands them to the renderer.
    void DecodePictures(const TLoadingScreenInfo& info);
    // The sound system may be null.
    void Setup(const TLoadingScreenInfo& info, TSoundInterface* sound);
    // Step of count tables read; a step outside 0 to count counts as the nearer end.
    void SetProgress(int step, int count);
    void StopMusic(TSoundInterface* sound);

    // Where the frame of this step can differ from the screen as last presented, in screen
    // pixels: the status picture's last and new places, as the background stays. None when
    // the screen was not drawn yet or was not the last frame presented (the renderer's count
    // is `presentedFrames`): that frame is drawn whole.
    std::optional<TRect> GetChangedArea(uint64_t presentedFrames) const;
    // The screen as last drawn was presented as frame number `presentedFrames`.
    void SetPresentedFrame(uint64_t presentedFrames) { m_presentedFrame = presentedFrames; }

    // The part of the status picture that is shown, in the picture's pixels.
    const TRect& GetVisiblePart() const { return m_visible; }
    TPoint GetStatusPosition() const { return m_status.GetPosition(); }
    TPoint GetBackgroundPosition() const { return m_background.GetPosition(); }

private:
    void StartMusic(TSoundInterface* sound);
    // Where the status picture's visible part is drawn now, in screen pixels.
    TRect StatusRect() const;

    TRect m_bar;
    TRect m_visible;
    TPoint m_barOrigin;
    bool m_growingBar = true;
    TPictureIO m_status;
    TPictureIO m_background;
    std::string m_musicPath;
    // Where the last Draw put the status picture, and the frame that showed it; none from a
    // draw until that frame is presented.
    TRect m_drawnStatus;
    std::optional<uint64_t> m_presentedFrame;
};
