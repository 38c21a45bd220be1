// The bare side of the start-up benchmark: the project file loaded by the database library
// alone, both loading steps as the player takes them, in an SDL window with an OpenGL
// context. While the tables are read on a thread of their own, the window shows the
// loading screen, one frame for each table read, as the player does; then the pictures of
// the player's first frame, the demo's room as nobody plays it, are decoded from the game's
// folder of pictures and drawn once. The window stays until the process is told to end, so
// that the frame can be read from outside.
//
// Usage: qv_app_shell_probe start <project file>
#include <SDL.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "base/signal_slot.h"
#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"
#include "room_pictures.h"
#include "shell_probes.h"

namespace {

using namespace RoomPictures;

// Where the demo's loading screen puts its bar.
constexpr int kBarX = 100;
constexpr int kBarY = 520;

// The tables' progress, handed from the reading thread to the one that draws.
class TProgressQueue : public TSignalSlot {
public:
    void OnSignal(const TSignalMessage& message, TSignalMessage& reply) override {
        reply.type = 0;
        if (message.type != eSignalLoadProgress)
            return;
        std::lock_guard lock(m_mutex);
        m_steps.push_back({message.value1, message.value2});
        m_changed.notify_one();
    }
    void Finish() {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_one();
    }
    // False once the read has ended and every step was taken.
    bool Next(int& step, int& count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished || !m_steps.empty(); });
        if (m_steps.empty())
            return false;
        step = m_steps.front().first;
        count = m_steps.front().second;
        m_steps.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<int, int>> m_steps;
    bool m_finished = false;
};

struct TLoadingPictures {
    TTexture background, bar;

    bool Load(const std::string& folder) {
        return LoadTexture(folder + "/loading.png", background) &&
               LoadTexture(folder + "/loading_bar.png", bar);
    }
    void Draw(int step, int count) const {
        glClear(GL_COLOR_BUFFER_BIT);
        RoomPictures::Draw(background, 0, 0);
        const int width = count > 0 ? bar.width * step / count : 0;
        if (width > 0)
            RoomPictures::Draw(bar, kBarX, kBarY, 0, 0, width, bar.height);
    }
};

// The tables read beside the loading screen's frames; false when the read failed.
bool ReadTablesBesideFrames(TQuorvellanGame& db, TXMLFileReader& reader, SDL_Window* window,
                            const TLoadingPictures& loading) {
    TProgressQueue progress;
    bool loaded = false;
    std::thread read([&] {
        loaded = db.LoadFromReader(reader, &progress, {});
        progress.Finish();
    });
    int step = 0, count = 0;
    while (progress.Next(step, count)) {
        loading.Draw(step, count);
        SDL_GL_SwapWindow(window);
    }
    read.join();
    return loaded;
}

bool ShowFirstFrame(SDL_Window* window, TQuorvellanGame& db, TXMLFileReader& reader,
                    const std::string& pictureFolder) {
    Project();
    TLoadingPictures loading;
    if (!loading.Load(pictureFolder)) {
        std::fprintf(stderr, "the loading screen could not be read from %s\n",
                     pictureFolder.c_str());
        return false;
    }
    if (!ReadTablesBesideFrames(db, reader, window, loading)) {
        std::fprintf(stderr, "the project's tables could not be read\n");
        return false;
    }
    TRoomPictures pictures;
    if (!pictures.LoadStill(pictureFolder)) {
        std::fprintf(stderr, "the pictures could not be read from %s\n", pictureFolder.c_str());
        return false;
    }
    pictures.DrawStill();
    SDL_GL_SwapWindow(window);
    return true;
}

int ShowGame(TQuorvellanGame& db, TXMLFileReader& reader, const std::string& pictureFolder) {
    SDL_Window* window =
        SDL_CreateWindow("bare start", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                         kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    const bool shown = ShowFirstFrame(window, db, reader, pictureFolder);
    // SDL turns the benchmark's SIGTERM into a quit event.
    SDL_Event event;
    while (shown && SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return shown ? 0 : 1;
}

}  // namespace

int RunStartProbe(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start <project file>\n", argv[0]);
        return 2;
    }
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    int result = 1;
    {
        TXMLFileReader reader;
        if (!db.LoadGame(argv[2], reader)) {
            std::fprintf(stderr, "the project could not be loaded: %s\n", argv[2]);
            return 1;
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
            return 1;
        }
        const std::string pictures =
            (std::filesystem::path(argv[2]).parent_path() / "gfx").string();
        result = ShowGame(db, reader, pictures);
    }
    SDL_Quit();
    return result;
}
