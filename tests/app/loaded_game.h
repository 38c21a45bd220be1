#pragma once

#include <memory>
#include <string>

#include "app/field_watching/h_game_control.h"
#include "base/clock.h"
#include "base/path.h"
#include "graphics/fake_renderer.h"
#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"
#include "support/fixture_game.h"
#include "support/log_capture.h"
#include "support/temp_directory.h"

// A game control over the fixture game (or a variant of its project file), drawing into the
// recording renderer, timed by a manual clock. Loading makes the game's directory the working
// directory; the one before comes back at the end.
class TLoadedGame {
public:
    TLoadedGame() : m_workingDirectory(Paths::CurrentDirectory()) {
        TClock::Install(&m_clock);
        TGraphicsInterface::SetInstance(&m_renderer);
        FixtureGame::CopyInto(m_dir);
        m_game = std::make_unique<TQuorvellanGame>(TQuorvellanGame::eKeepRandomSequence);
        m_control = std::make_unique<THGameControl>(*m_game);
    }
    ~TLoadedGame() {
        m_control.reset();
        m_game.reset();
        TGraphicsInterface::SetInstance(nullptr);
        TClock::Install(nullptr);
        Paths::SetCurrentDirectory(m_workingDirectory);
    }

    // Replaces the project file by the given text.
    void WriteProject(const std::string& text) { m_dir.Write("game.xml", text); }

    bool Load(const std::string& file = "game.xml") {
        return m_control->LoadGameFile(m_dir.File(file), m_reader, true);
    }
    bool LoadAndInit(const std::string& language = "", const std::string& file = "game.xml") {
        return Load(file) && m_control->InitGame(m_reader, language);
    }

    THGameControl& Control() { return *m_control; }
    TQuorvellanGame& Game() { return *m_game; }
    TQuorvellanObject GameObject() { return m_game->GetGameObject(); }
    TFakeRenderer& Renderer() { return m_renderer; }
    TManualClock& Clock() { return m_clock; }
    const TTempDirectory& Dir() const { return m_dir; }
    TXMLFileReader& Reader() { return m_reader; }

private:
    std::string m_workingDirectory;
    TManualClock m_clock;
    TFakeRenderer m_renderer;
    TTempDirectory m_dir;
    TXMLFileReader m_reader;
    std::unique_ptr<TQuorvellanGame> m_game;
    std::unique_ptr<THGameControl> m_control;
};
