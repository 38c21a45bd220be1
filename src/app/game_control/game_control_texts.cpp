/*
 * Creates, updates and ends the texts on screen, which are owned by one member for the current
 * text and two lists for background and object texts. MakeText builds them all; the Show methods
 * differ in what they do with a text already there: speech replaces it, a background text gives
 * way to it, an object text replaces the one of the same owner. Outside this class a text is
 * reached through the GameCurrentText link or a screen object's raw pointer, so those have to be
 * kept in step with the owning members.
 */
#include <algorithm>

#include "app/game_control/game_control.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "scene/managed_object/managed_object.h"

// The shown texts: the spoken text that holds the interaction, the background texts beside
// it and the texts drawn with a screen object. A text is deleted only once nothing points
// at it any more: the current text leaves its member before GameCurrentText is cleared, so
// a watcher of that field that shows a text finds the place free.

namespace {

// A null speaker matches nothing, so texts without a speaker are never taken for one another's.
bool HasSpeaker(const THText& text, const TGCharacter* speaker) {
    return speaker && text.GetSpeaker() == speaker;
}

}  // namespace

std::unique_ptr<THText> TGameControl::MakeText(const TQuorvellanObject& text,
                                               TGCharacter* speaker,
                                               const TQuorvellanObject& owner, int alignment,
                                               const TQuorvellanObject& font, TPoint position,
                                               bool background, bool autoContinue) {
    TQuorvellanObject activeText;
    // The active text's entry among the savegame objects is created first, because the new text is
    // built around it.
    GetGame()->CreateSaveGameObject(activeText, eActiveTexts, text);
    return std::make_unique<THText>(activeText, text, speaker, owner, alignment, font, position,
                                    background, autoContinue, GetSoundInterface());
}

void TGameControl::ShowSpeechText(const TQuorvellanObject& text, TGCharacter* speaker,
                                  int alignment, const TQuorvellanObject& font, TPoint position) {
    // A character says one thing at a time: its background text ends before the new speech starts.
    if (speaker) {
        auto it = std::find_if(m_backgroundTexts.begin(), m_backgroundTexts.end(),
                               [&](const auto& shown) { return HasSpeaker(*shown, speaker); });
        if (it != m_backgroundTexts.end()) {
            // Taken out of the list before Stop, so that anything Stop sets off no longer finds
            // the text there.
            std::unique_ptr<THText> ended = std::move(*it);
            m_backgroundTexts.erase(it);
            ended->Stop();
        }
    }
    DeleteCurrentText();
    std::unique_ptr<THText> shown =
        MakeText(text, speaker, TQuorvellanObject(), alignment, font, position, false, true);
    // A text that is not active once built is dropped here; the old text is gone all the same and
    // GameCurrentText stays cleared.
    if (!shown->IsActive()) return;
    m_currentText = std::move(shown);
    // Linked only after the member is filled, so a watcher of the field finds the new text in
    // place.
    GetGame()->GetGameObject().SetLink(GameCurrentText, *m_currentText, true);
}

void TGameControl::ShowText(const TQuorvellanObject& text, TGCharacter* speaker, int alignment,
                            const TQuorvellanObject& font, TPoint position) {
    // Unlike ShowSpeechText, this never interrupts: if the speaker already has a current or
    // background text, the new one is not shown.
    if (speaker) {
        if (IsCurrentTextActive() && HasSpeaker(*m_currentText, speaker)) return;
        for (const auto& shown : m_backgroundTexts) {
            if (HasSpeaker(*shown, speaker)) return;
        }
    }
    m_backgroundTexts.push_back(
        MakeText(text, speaker, TQuorvellanObject(), alignment, font, position, true, true));
}

void TGameControl::ShowObjectText(const TQuorvellanObject& text, const TQuorvellanObject& owner,
                                  int alignment, const TQuorvellanObject& font, TPoint position) {
    // Keeps one text for each owner and detaches the old one before it is freed.
    RemoveObjectText(owner, true);
    m_objectTexts.push_back(MakeText(text, nullptr, owner, alignment, font, position, true, false));
    if (TManagedObject* screenObject = FindManagedObject(owner)) {
        screenObject->SetText(m_objectTexts.back().get());
    }
}

void TGameControl::RemoveTextsOf(const TQuorvellanObject& text) {
    // Ends the first background text that shows this text object; the current text is checked
    // separately, as both may show it.
    auto it = std::find_if(m_backgroundTexts.begin(), m_backgroundTexts.end(),
                           [&](const auto& shown) { return shown->GetTextObject() == text; });
    if (it != m_backgroundTexts.end()) {
        std::unique_ptr<THText> ended = std::move(*it);
        m_backgroundTexts.erase(it);
        ended->Stop();
    }
    if (m_currentText && m_currentText->GetTextObject() == text) DeleteCurrentText();
}

void TGameControl::RemoveObjectText(const TQuorvellanObject& owner, bool detach) {
    auto it = std::find_if(m_objectTexts.begin(), m_objectTexts.end(),
                           [&](const auto& shown) { return shown->GetOwnerObject() == owner; });
    if (it == m_objectTexts.end()) return;
    if (detach) {
        TManagedObject* screenObject = FindManagedObject(owner);
        // The pointer is cleared before the erase below frees the text. If the screen object
        // already points at another text, that one is left alone.
        if (screenObject && screenObject->GetText() == it->get()) screenObject->SetText(nullptr);
    }
    m_objectTexts.erase(it);
}

// The screen object's own pointer is not touched here, so the caller must not use it after this
// call.
void TGameControl::RemoveObjectText(TManagedObject& owner) { RemoveObjectText(owner, false); }

// A replaced or removed spoken text ends its speech and its speaker's talking.
void TGameControl::DeleteCurrentText() {
    if (!m_currentText) return;
    std::unique_ptr<THText> ended = std::move(m_currentText);
    ended->Stop();
    GetGame()->GetGameObject().ClearLink(GameCurrentText, true);
}

// The screen objects let go of their texts first: the characters outlive a savegame restore.
void TGameControl::DeleteAllTexts() {
    std::list<std::unique_ptr<THText>> background = std::move(m_backgroundTexts);
    // A moved-from list has no guaranteed content, so it is emptied explicitly before Stop can
    // reach code that looks at it.
    m_backgroundTexts.clear();
    for (const auto& text : background) text->Stop();
    background.clear();
    std::list<std::unique_ptr<THText>> objectTexts = std::move(m_objectTexts);
    m_objectTexts.clear();
    for (const auto& text : objectTexts) {
        TManagedObject* screenObject = FindManagedObject(text->GetOwnerObject());
        if (screenObject && screenObject->GetText() == text.get()) screenObject->SetText(nullptr);
        text->Stop();
    }
    objectTexts.clear();
    DeleteCurrentText();
}

void TGameControl::UpdateTexts() {
    for (const auto& text : m_backgroundTexts) {
        if (text->IsActive()) text->Update();
    }
    if (!IsCurrentTextActive()) return;
    m_currentText->Update();
    if (m_currentText->IsActive()) return;
    // The text ended by itself during Update, so Stop is not called. The member still empties
    // before the link, as in DeleteCurrentText.
    std::unique_ptr<THText> ended = std::move(m_currentText);
    GetGame()->GetGameObject().ClearLink(GameCurrentText, true);
}

// Every object text whose object stands on the new scene is drawn with it again.
void TGameControl::ReattachObjectTexts() {
    for (const auto& text : m_objectTexts) {
        const TQuorvellanObject& owner = text->GetOwnerObject();
        // Only owners from the eObjects table are looked up on the scene.
        if (owner.IsEmpty() || owner.GetId().tableId != eObjects) continue;
        if (TManagedObject* screenObject = m_scene.FindManagedObject(owner)) {
            screenObject->SetText(text.get());
        }
    }
}

void TGameControl::ShowSceneTexts() { TGText::ResumeSpeakersInScene(m_scene); }

bool TGameControl::IsTextShown(const TQuorvellanObject& text) const {
    // Background and object texts do not count as shown here; only the current text does.
    return IsCurrentTextActive() && m_currentText->GetTextObject() == text;
}

bool TGameControl::IsObjectSpeaking(const TQuorvellanObject& object) const {
    auto speaks = [&](const THText& text) {
        // Compares the character itself with the object, so any handle to the same character
        // matches.
        return text.GetSpeaker() && *text.GetSpeaker() == object;
    };
    if (IsCurrentTextActive() && speaks(*m_currentText)) return true;
    return std::any_of(m_backgroundTexts.begin(), m_backgroundTexts.end(),
                       [&](const auto& text) { return speaks(*text); });
}

bool TGameControl::IsCurrentTextActive() const { return m_currentText && m_currentText->IsActive(); }
