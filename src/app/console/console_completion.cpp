/*
 * Suggests words for the token at the cursor of the debug console and writes the chosen one into
 * the input line. RefreshCompletion does the full work: it parses the line, rebuilds the grammar,
 * refills the candidates and filters them. OnTyping only filters again, so it depends on the last
 * refresh having been made for the same token. The rows on show are not a separate list but a
 * window into m_candidates, set by m_firstShown and m_shownCount.
 */
#include <algorithm>

#include "app/console/debug_console.h"
#include "base/text.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/game_control_interface/game_control_interface.h"

// The completion list: the grammar says which kind of word each token position takes, the
// candidates are the words of that kind, and typing narrows them to those that start with
// the token.

namespace {

// The outfit fields searched for a character's animations; an animation linked through a field not
// listed here is not suggested.
constexpr int kOutfitAnimationLists[] = {OutfitWalkAnimations, OutfitTalkAnimations,
                                         OutfitCharacterAnimations, OutfitRandomAnimations,
                                         OutfitStandingAnimations};

bool IsViewerWord(const TObjectWord& word) {
    return word.code == eWordAnimationDetails || word.code == eWordTextures;
}

}  // namespace

ConsoleTokens::TToken TDebugConsole::LocateToken() const {
    return ConsoleTokens::LocateToken(m_inputLine, CursorOffset());
}

// Needs no parse, since token 0 takes a verb whatever the line holds. The empty prefix matches
// every candidate, so the list opens in full.
void TDebugConsole::ShowVerbs() {
    m_lastTokenIndex = 0;
    FillCandidates(eKindVerb);
    FilterCandidates("");
}

// Parses what there is of the line, so that the kinds after the verb and object word, and
// the names they depend on, are known.
void TDebugConsole::RefreshCompletion() {
    ParseCommand();
    BuildCompletionGrammar();
    const ConsoleTokens::TToken token = LocateToken();
    m_lastTokenIndex = token.index;
    m_refreshPending = true;
    // The token lies beyond what the command takes, such as the script after EXEC, whose grammar
    // has one entry. Clearing the candidates also leaves InsertSelectedCandidate nothing to
    // insert.
    if (size_t(token.index) >= m_grammar.size()) {
        m_candidates.clear();
        HideList();
        return;
    }
    FillCandidates(m_grammar[size_t(token.index)]);
    FilterCandidates(ConsoleTokens::Unquoted(token.text));
}

void TDebugConsole::OnTyping() {
    const ConsoleTokens::TToken token = LocateToken();
    // The candidates belong to the token of the last refresh and may be of the wrong kind for this
    // one. The stored index is left alone, so coming back to the earlier token filters its
    // candidates again.
    if (token.index != m_lastTokenIndex) {
        HideList();
        return;
    }
    FilterCandidates(ConsoleTokens::Unquoted(token.text));
}

void TDebugConsole::InsertSelectedCandidate() {
    // The selected row counts from the first match: with m_firstShown 7 and row 2, candidate 9 is
    // inserted. An empty list fails the range check and leaves the line unchanged.
    const size_t index = size_t(m_firstShown + m_selectedRow);
    if (index >= m_candidates.size()) return;
    const std::string& candidate = m_candidates[index];
    // A name with a blank needs quotes, or the parser would read it as several words.
    const bool quoted = candidate.find_first_of(" \t") != std::string::npos;
    const std::string text = quoted ? "\"" + candidate + "\"" : candidate;
    const ConsoleTokens::TToken token = LocateToken();
    // The whole token is replaced, including any part of it to the right of the cursor.
    m_inputLine.replace(token.start, token.end - token.start, text);
    // The token offsets count bytes but m_cursor counts code points, so the text up to the end of
    // the inserted word is counted. After café at the start of a line, 5 bytes put the cursor at
    // 4.
    m_cursor = int(Text::CodePointCount(std::string_view(m_inputLine).substr(0, token.start +
                                                                                 text.size())));
    HideList();
}

// Entry i of the grammar is the kind of token i: the verb, the object word, then the kinds of that
// word's arguments. It reads m_command, so the line must be parsed first. Each early return leaves
// a shorter grammar that still holds the verb.
void TDebugConsole::BuildCompletionGrammar() {
    m_grammar = {eKindVerb};
    m_sceneArgument = -1;
    const int verb = m_command.verb;
    if (verb == eVerbNone || verb == eVerbExec || verb == eVerbHelp) return;
    m_grammar.push_back(verb == eVerbClear ? eKindClearWord : eKindObjectWord);
    const TObjectWord* word = ConsoleWords::FindObjectWord(verb, m_command.objectCode);
    if (!word) return;
    m_grammar.insert(m_grammar.end(), word->kinds.begin(), word->kinds.end());
    m_sceneArgument = word->sceneArgument;
}

void TDebugConsole::FillCandidates(int kind) {
    m_candidates.clear();
    // Fixed words keep the order they are given in; only names from the game are sorted and freed
    // of duplicates.
    if (FillFixedCandidates(kind)) return;
    FillNameCandidates(kind);
    SortCandidates();
}

// Returns false for a kind it does not know, which tells FillCandidates to look for names in the
// game instead.
bool TDebugConsole::FillFixedCandidates(int kind) {
    const bool viewer = m_settings.viewerMode != eViewerOff;
    auto fixed = [&](std::initializer_list<std::string_view> words) {
        m_candidates.assign(words.begin(), words.end());
    };
    switch (kind) {
        case eKindVerb:
            for (std::string_view verb : ConsoleWords::Verbs()) {
                if (!viewer || verb == "SHOW") m_candidates.emplace_back(verb);
            }
            return true;
        case eKindObjectWord:
        case eKindClearWord:
            // A viewer leaves SHOW only the words that change the viewers; the words of a
            // verb typed in full are all offered.
            for (const TObjectWord* word : ConsoleWords::ObjectWordsOf(m_command.verb)) {
                if (!viewer || m_command.verb != eVerbShow || IsViewerWord(*word)) {
                    m_candidates.emplace_back(word->word);
                }
            }
            return true;
        case eKindTrueFalse: fixed({"FALSE", "TRUE"}); return true;
        case eKindOnOff: fixed({"OFF", "ON"}); return true;
        case eKindTraceWord: fixed({"ACTION", "ANIMATION"}); return true;
        case eKindNumber: fixed({"0", "20", "40", "60", "80", "100"}); return true;
        case eKindColour:
            for (std::string_view colour : ConsoleWords::ColourNames()) {
                m_candidates.emplace_back(colour);
            }
            return true;
        default: return false;
    }
}

void TDebugConsole::FillNameCandidates(int kind) {
    const TQuorvellanObject game = m_game.GetGameObject();
    const TQuorvellanObject currentScene = game.GetLink(GameCurrentScene);
    TQuorvellan* model = game.GetModel();
    auto named = [&](const std::string& name, int tableId) {
        TQuorvellanObject found;
        if (model) model->FindObjectByName(name, tableId, found);
        return found;
    };
    switch (kind) {
        case eKindCharacter: AddNamesOf(eCharacters); return;
        case eKindScene: AddNamesOf(eScenes); return;
        case eKindObject: AddNamesOf(eObjects); return;
        case eKindCondition: AddNamesOf(eConditions); return;
        case eKindValue: AddNamesOf(eValues); return;
        case eKindAction: AddNamesOf(eActions); return;
        case eKindAnimation: AddNamesOf(eAnimations); return;
        case eKindSceneObject: {
            TQuorvellanObject scene;
            // Objects come from the scene named earlier on the line when the command has such an
            // argument. If none is named, or the name is not found, the current scene is used.
            if (m_sceneArgument >= 0) {
                scene = named(m_command.arguments[size_t(m_sceneArgument)], eScenes);
            }
            AddLinkedNames(scene.IsEmpty() ? currentScene : scene, SceneObjects);
            return;
        }
        case eKindAnimatedObject: {
            TQuorvellanObjectList objects;
            currentScene.GetLinks(SceneObjects, 0, objects);
            for (size_t i = 0; i < objects.Count(); ++i) {
                TQuorvellanObjectList animations;
                objects[i].GetLinks(ObjectAnimations, 0, animations);
                // Objects without animations are left out, as there would be nothing to choose for
                // them in a following animation argument.
                if (!animations.IsEmpty()) m_candidates.push_back(objects[i].GetName());
            }
            return;
        }
        case eKindObjectAnimationOf: {
            TQuorvellanObject object;
            // The object is the one already typed as the first argument, looked up in the current
            // scene only.
            currentScene.FindLinkedObjectByName(m_command.arguments[0], SceneObjects, object);
            AddLinkedNames(object, ObjectAnimations);
            return;
        }
        case eKindCharacterAnimation: {
            TQuorvellanObjectList outfits;
            named(m_command.arguments[0], eCharacters).GetLinks(CharacterOutfits, 0, outfits);
            for (size_t i = 0; i < outfits.Count(); ++i) {
                // Outfits may share animation names; the repeats added here are removed by
                // SortCandidates.
                for (int list : kOutfitAnimationLists) AddLinkedNames(outfits[i], list);
            }
            return;
        }
        case eKindOutfit:
            AddLinkedNames(named(m_command.arguments[0], eCharacters), CharacterOutfits);
            return;
        case eKindItem: {
            TQuorvellanObjectList objects;
            if (model) model->GetObjects(eObjects, objects, false);
            for (size_t i = 0; i < objects.Count(); ++i) {
                if (objects[i].GetBool(ObjectIsItem)) m_candidates.push_back(objects[i].GetName());
            }
            return;
        }
        case eKindRunningAction:
            for (size_t i = 0; i < CountRunningActions(); ++i) {
                m_candidates.push_back(GetRunningAction(i)->GetName());
            }
            return;
        case eKindRunningAnimation:
            for (size_t i = 0; i < GetRunningAnimationCount(); ++i) {
                m_candidates.push_back(GetRunningAnimation(i)->GetName());
            }
            return;
        default: return;
    }
}

void TDebugConsole::AddNamesOf(int tableId) {
    TQuorvellan* model = m_game.GetGameObject().GetModel();
    TQuorvellanObjectList objects;
    if (!model || !model->GetObjects(tableId, objects, false)) return;
    for (size_t i = 0; i < objects.Count(); ++i) m_candidates.push_back(objects[i].GetName());
}

void TDebugConsole::AddLinkedNames(const TQuorvellanObject& owner, int fieldId) {
    TQuorvellanObjectList objects;
    owner.GetLinks(fieldId, 0, objects);
    for (size_t i = 0; i < objects.Count(); ++i) m_candidates.push_back(objects[i].GetName());
}

// Without letter case, so that every name a prefix matches stands in one run of the list.
void TDebugConsole::SortCandidates() {
    auto key = [](const std::string& name) { return Text::ToLowerAscii(name); };
    std::sort(m_candidates.begin(), m_candidates.end(),
              [&](const std::string& a, const std::string& b) {
                  // Names that differ only in case tie on the first comparison, so the exact text
                  // decides. This puts identical names side by side, which std::unique needs:
                  // Door, door, Door sorts with both Door entries together, and one is dropped.
                  const int order = Text::CompareUtf16(key(a), key(b));
                  return order != 0 ? order < 0 : Text::CompareUtf16(a, b) < 0;
              });
    m_candidates.erase(std::unique(m_candidates.begin(), m_candidates.end()), m_candidates.end());
}

// Finds the first match and counts on until a candidate fails to match, so matches that stand
// apart from this run are not shown. With bar, dog, Door, key and the prefix do, m_firstShown is 1
// and m_shownCount is 2. With no match, m_firstShown equals the size of the list and the count is
// 0.
void TDebugConsole::FilterCandidates(std::string_view prefix) {
    m_shownCount = 0;
    m_selectedRow = 0;
    auto match = [&](const std::string& candidate) {
        return Text::StartsWithNoCase(candidate, prefix);
    };
    auto first = std::find_if(m_candidates.begin(), m_candidates.end(), match);
    m_firstShown = int(first - m_candidates.begin());
    m_shownCount = int(std::find_if_not(first, m_candidates.end(), match) - first);
    // A single match that the user has already typed in full offers nothing new, so the list stays
    // hidden. The count is tested first because first may be the end of the list.
    const bool onlyItself = m_shownCount == 1 && Text::EqualsNoCase(*first, prefix);
    m_listShown = m_shownCount > 0 && !onlyItself;
}

std::vector<std::string> TDebugConsole::GetShownCandidates() const {
    if (!IsListShown()) return {};
    return {m_candidates.begin() + m_firstShown,
            m_candidates.begin() + m_firstShown + m_shownCount};
}
