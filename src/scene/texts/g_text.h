#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "graphics/fonts/tc_font.h"
#include "scene/texts/s_text.h"

class TGCharacter;
class TQuorvellanObject;

// A shown text laid out in its font and drawn at its position or above the character who
// speaks it. Every shown text is in one list, in the order they were made, so that a menu
// pauses them all.
class TGText : public TSText {
public:
    // A new text: it is shown and starts at once.
    TGText(const TQuorvellanObject& activeText, const TQuorvellanObject& text,
           TGCharacter* speaker, const TQuorvellanObject& owner, int alignment,
           const TQuorvellanObject& font, TPoint position, bool background, bool autoContinue,
           TSignalSlot* sound);
    // A text of a savegame: it goes on from what was saved once RestoreState runs.
    TGText(const TQuorvellanObject& activeText, TSignalSlot* sound);
    ~TGText() override;

    void Stop() override;
    void NextPart() override;
    void SetText(const TQuorvellanObject& text) override;

    void Layout();
    void Draw(float alpha);
    // Places the text above its speaker, or beside him where there is no room above, inside
    // the view (or the scene, for a background text).
    void LayoutAboveSpeaker();
    void RestoreState();

    TGCharacter* GetSpeaker() const { return m_speaker; }
    // The object the text was shown for (kept after the text ended, unlike TextOwner).
    const TQuorvellanObject& GetOwnerObject() const { return m_owner; }
    bool IsPaused() const override { return m_paused; }
    const std::vector<std::string>& GetLines() const { return m_lines; }

    static void PauseAll();
    static void ResumeAll();
    // The speakers of the scene who are not talking talk again.
    static void ResumeSpeakersInScene(const TQuorvellanObject& scene);
    static const std::vector<TGText*>& ShownTexts();

protected:
    int32_t PausedTime() const override;

private:
    void Show(TGCharacter* speaker, const TQuorvellanObject& owner, int alignment,
              const TQuorvellanObject& font, TPoint position, bool background);
    bool IsSpeakerOnShownScene() const;
    void SetOrClearLink(int fieldId, const TQuorvellanObject& target);
    void StartSpeakerTalking() const;

    std::vector<std::string> m_lines;
    std::vector<TTextExtent> m_lineExtents;
    bool m_paused = false;
    bool m_laidOut = false;
    TGCharacter* m_speaker = nullptr;
    TQuorvellanObject m_owner;
    int m_alignment = 0;
};
