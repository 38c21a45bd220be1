/*
 * Lays out running texts, draws them and ties them to the talk animation of their speakers. The
 * base class cuts a text into parts and times them; when a new part comes, NextPart wraps it into
 * lines, and Draw shows these at the stored position, which follows a talking speaker. Both
 * constructors enter the text in one shared list and the destructor takes it out; pausing and
 * resuming go through that list. One pause watch serves all texts, so ResumeAll relies on an
 * earlier PauseAll.
 */
#include "scene/texts/g_text.h"

#include <algorithm>

#include "graphics/fonts/font_list.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"
#include "scene/texts/text_placement.h"
#include "scene/texts/text_tags.h"

namespace {

constexpr int kAnimStateTalking = 2;

std::vector<TGText*>& TextList() {
    // Created on first use, so it does not depend on the order in which static objects of
    // different files are set up. The pointers do not own the texts.
    static std::vector<TGText*> texts;
    return texts;
}

TStopWatch& PauseWatch() {
    static TStopWatch watch;
    return watch;
}

bool IsTalking(const TGCharacter& character) {
    return character.GetInt(CharacterAnimState) == kAnimStateTalking;
}

TFontList* Fonts() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    return control ? control->GetFontList() : nullptr;
}

TGScene* ShownScene() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    return control ? control->GetShownScene() : nullptr;
}

}  // namespace

TGText::TGText(const TQuorvellanObject& activeText, const TQuorvellanObject& text,
               TGCharacter* speaker, const TQuorvellanObject& owner, int alignment,
               const TQuorvellanObject& font, TPoint position, bool background,
               bool autoContinue, TSignalSlot* sound)
    : TSText(activeText, text, sound, autoContinue) {
    // In a constructor virtual calls stop at the class under construction, so NextPart and Stop,
    // which Start may call, are those of TGText, not of a class derived from it.
    Show(speaker, owner, alignment, font, position, background);
    TextList().push_back(this);
}

TGText::TGText(const TQuorvellanObject& activeText, TSignalSlot* sound)
    : TSText(activeText, activeText.GetLink(TextSavedObject), sound, true) {
    TextList().push_back(this);
}

// Without this the static methods would go on using a dead pointer.
TGText::~TGText() { std::erase(TextList(), this); }

const std::vector<TGText*>& TGText::ShownTexts() { return TextList(); }

void TGText::Show(TGCharacter* speaker, const TQuorvellanObject& owner, int alignment,
                  const TQuorvellanObject& font, TPoint position, bool background) {
    if (IsEmpty()) return;
    // The font must be set before Start, because NextPart already wraps the first part in it. A
    // spoken text gets no position here, since LayoutAboveSpeaker works it out when drawing.
    if (speaker) {
        SetOrClearLink(TextFont, speaker->GetLink(CharacterFont));
    } else {
        SetOrClearLink(TextFont, font);
        SetPoint(TextPosition, position, eWriteQuiet);
    }
    const TQuorvellanObject game = GetModel()->GetGameObject();
    // Characters and texts without an owner follow the general output setting; other owners follow
    // the one for objects.
    const bool objectOwner = !owner.IsEmpty() && owner.GetId().tableId != eCharacters;
    Start(game.GetInt(objectOwner ? GameObjectTextOutput : GameTextOutput));
    m_paused = false;
    SetBool(TextBackground, background, eWriteQuiet);
    m_alignment = alignment;
    m_speaker = speaker;
    m_owner = owner;
    // The field names the speaker if there is one, while m_owner keeps the owner as given.
    SetOrClearLink(TextOwner, speaker ? TQuorvellanObject(*speaker) : owner);
    // Start may already have ended the text, for example on an invalid tag, and then nobody begins
    // to talk. A background text leaves a running talk animation alone; a foreground text starts
    // it afresh.
    if (IsActive() && speaker && (!IsTalking(*speaker) || !background)) {
        speaker->PlayTalkAnimation();
    }
}

void TGText::SetOrClearLink(int fieldId, const TQuorvellanObject& target) {
    if (target.IsEmpty()) {
        ClearLink(fieldId, false);
    } else {
        SetLink(fieldId, target, false);
    }
}

void TGText::SetText(const TQuorvellanObject& text) {
    TSText::SetText(text);
    // The restart ends the old text through StopText rather than Stop, so the speaker stays
    // attached and an animation already running goes on. If the new text ended at once, there is
    // no speaker left to animate.
    if (IsActive() && m_speaker && !IsTalking(*m_speaker)) m_speaker->PlayTalkAnimation();
}

void TGText::Stop() {
    TSText::Stop();
    if (m_speaker) {
        m_speaker->EndTalkAnimation();
        // The speaker is let go, so that a second Stop does not end an animation that a later text
        // has started.
        m_speaker = nullptr;
    }
    if (!IsEmpty()) ClearLink(TextOwner, false);
}

void TGText::NextPart() {
    TSText::NextPart();
    // The new part may have another size, so Draw has to place it again even if the speaker is no
    // longer talking.
    m_laidOut = false;
    // When the base class has ended the text, the old lines remain, but Draw returns early on the
    // empty current text.
    if (!IsEmpty() && !GetString(TextCurrentText).empty()) Layout();
}

void TGText::Layout() {
    // The two lists run in parallel, one extent for each line, and DrawLines takes both; they must
    // be cleared and filled together.
    m_lines.clear();
    m_lineExtents.clear();
    TFontList* fonts = Fonts();
    if (!fonts || IsEmpty()) return;
    fonts->SelectFont(GetLink(TextFont));
    fonts->WrapText(TextTags::ToDisplay(GetString(TextCurrentText)), m_lines);
    for (const std::string& line : m_lines) m_lineExtents.push_back(fonts->GetTextExtent(line));
}

bool TGText::IsSpeakerOnShownScene() const {
    const TGScene* scene = ShownScene();
    // Callers must make sure that there is a speaker.
    return scene && m_speaker->GetLink(CharacterScene) == *scene;
}

void TGText::Draw(float alpha) {
    if (m_paused || IsEmpty()) return;
    if (TextTags::ToDisplay(GetString(TextCurrentText)).empty()) return;
    if (m_speaker) {
        if (!IsSpeakerOnShownScene()) return;
        // While the speaker talks, the text is placed anew at each draw and so follows him;
        // afterwards it stays where it was last put.
        if (IsTalking(*m_speaker) || !m_laidOut) LayoutAboveSpeaker();
        // A spoken text fades with its speaker, whatever alpha the caller passed.
        alpha = m_speaker->GetAlpha();
    }
    TFontList* fonts = Fonts();
    if (!fonts) return;
    fonts->SelectFont(GetLink(TextFont));
    fonts->DrawLines(m_lines, m_lineExtents, m_alignment, GetPoint(TextPosition), alpha);
}

void TGText::LayoutAboveSpeaker() {
    m_laidOut = true;
    TFontList* fonts = Fonts();
    const TGScene* scene = ShownScene();
    if (!m_speaker || !fonts || !scene) return;
    const TRect s = m_speaker->GetImageRect();
    fonts->SelectFont(GetLink(TextFont));
    const TTextExtent e = fonts->GetLinesExtent(m_lines);
    TRect a;
    // The area is in scene coordinates. A background text may use the whole scroll range, other
    // texts just the visible part: a view of 800 by 600 scrolled to x 200 covers x 200 to 999.
    if (GetBool(TextBackground)) {
        a = scene->GetScrollLimits();
    } else {
        const TPoint scroll = scene->GetScrollPosition();
        a = {scroll.x, scroll.y, scene->GetViewSize().width, scene->GetViewSize().height};
    }
    SetPoint(TextPosition, PlaceTextAboveSpeaker(s, e.width, e.height, a), eWriteQuiet);
}

void TGText::RestoreState() {
    m_paused = false;
    m_laidOut = false;
    if (IsEmpty()) return;
    m_stopWatch.Restart();
    // Moves the start back by the saved time: with 1500 ms elapsed the watch reads 1500 at once,
    // and the part waits only for the rest. Widening before the minus keeps the smallest int from
    // overflowing.
    m_stopWatch.ShiftStart(-int64_t{GetInt(TextTimeElapsed)});
    TakeSpeechFile();
    // A savegame holds no pointer, so the speaker is looked up again among the characters by the
    // saved owner. Without a match he stays null, and the text is drawn at its stored position.
    m_speaker = nullptr;
    m_owner = GetLink(TextOwner);
    // Savegames of older data versions name the speaker in a field of its own.
    if (m_owner.IsEmpty()) m_owner = GetLink(TextSpeaker);
    if (!m_owner.IsEmpty() && m_owner.GetId().tableId == eCharacters) {
        TGameControlInterface* control = TGameControlInterface::Instance();
        if (control) {
            for (const auto& character : control->GetCharacters()) {
                if (*character == m_owner) m_speaker = character.get();
            }
        }
    }
    Layout();
}

// PrepareForSave subtracts this from the elapsed time, because a text's own watch runs on during a
// pause.
int32_t TGText::PausedTime() const { return m_paused ? PauseWatch().GetElapsed() : 0; }

void TGText::PauseAll() {
    for (TGText* text : TextList()) text->m_paused = true;
    PauseWatch().Restart();
}

void TGText::ResumeAll() {
    // Read once before the loop, so that all paused texts are shifted by the same amount.
    const int32_t paused = PauseWatch().GetElapsed();
    for (TGText* text : TextList()) {
        // A text made during the pause was never paused; shifting it would lengthen its wait.
        if (!text->m_paused) continue;
        if (text->m_speaker && !IsTalking(*text->m_speaker)) text->m_speaker->PlayTalkAnimation();
        text->m_paused = false;
        // After a pause of 4000 ms the start moves 4000 ms later, so the pause does not count
        // towards the wait.
        text->m_stopWatch.ShiftStart(paused);
    }
}

void TGText::ResumeSpeakersInScene(const TQuorvellanObject& scene) {
    for (TGText* text : TextList()) {
        TGCharacter* speaker = text->m_speaker;
        // Texts that have ended have let go of their speaker and are passed over.
        if (!speaker || !(speaker->GetLink(CharacterScene) == scene)) continue;
        if (!IsTalking(*speaker)) speaker->PlayTalkAnimation();
    }
}
