#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "mmedialib/video/movie_test_fixture.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

SDL_Event EscapeKey() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    return event;
}

SDL_Event QuitRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

struct TStopCase {
    const char* what;
    SDL_Event (*event)();
};

// Escape or the window's close request, at any moment of a playback, ends it with every
// thread joined, and the screen is cleared. Many times over, to shake out races and
// deadlocks. The movie lasts ten seconds, so a round that ends within six has stopped on
// the request, however busy the machine, and did not play on to the end.
TEST_F(MovieTest, EscapeAndQuitEndPlaybackAtOnceEveryTime) {
    const std::string path = Write("long.mkv", ColourMovie({kRed, kGreen}, 100, 10.0));
    const TStopCase cases[] = {{"Escape", &EscapeKey}, {"quit", &QuitRequest}};
    const int threads = ThreadCount();
    for (const TStopCase& c : cases) {
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE(testing::Message() << c.what << " round " << round);
            m_renderer.events.clear();
            std::atomic<int64_t> pushedAt = 0;
            std::thread stopper([&] {
                std::this_thread::sleep_for(milliseconds(round * 7 % 150));
                SDL_Event event = c.event();
                pushedAt = steady_clock::now().time_since_epoch().count();
                SDL_PushEvent(&event);
            });
            EXPECT_TRUE(Play(path));
            const steady_clock::duration ended = steady_clock::now().time_since_epoch();
            stopper.join();
            EXPECT_LT(ended - steady_clock::duration(pushedAt.load()), milliseconds(6000));
            EXPECT_TRUE(ThreadCountReturnsTo(threads)) << ThreadCount() << " threads";
            ASSERT_GE(m_renderer.events.size(), 3u);
            EXPECT_EQ(m_renderer.events.back(), "EndFrame");
        }
    }
}

// Other keys, and the repeats of an Escape held since the movie before, do not end a movie.
TEST_F(MovieTest, OtherKeysAndAHeldEscapeLeaveTheMoviePlaying) {
    const std::string path = Write("short.mkv", ColourMovie({kRed}, 10, 1.0));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    SDL_Event repeat = EscapeKey();
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    ASSERT_TRUE(Play(path));
    EXPECT_GE(m_renderer.frameColours.size(), 9u);
}

// The window's close request ends the movie and is left for the game's own loop, which ends
// the game on it; Escape ends only the movie.
TEST_F(MovieTest, AQuitDuringAMovieIsLeftForTheGame) {
    const std::string path = Write("long.mkv", ColourMovie({kRed, kGreen}, 100, 10.0));
    const TStopCase cases[] = {{"Escape", &EscapeKey}, {"quit", &QuitRequest}};
    for (const TStopCase& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event event = c.event();
        SDL_PushEvent(&event);
        EXPECT_TRUE(Play(path));
        SDL_Event left{};
        const bool quitLeft = SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1;
        EXPECT_EQ(quitLeft, event.type == SDL_QUIT);
    }
}

// A sound track that declares a rate of one or a hundred samples a second still plays as
// sound, and Escape ends its movie at once: the device takes short pieces of it.
TEST_F(MovieTest, EscapeEndsAMovieWhateverItsSoundsRate) {
    for (int rate : {1, 100}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        MovieWriter::TMovie movie = ColourMovie({kRed, kGreen}, 100, 10.0);
        movie.sampleRate = rate;
        movie.toneHz = 0;
        const std::string path = Write("slow.avi", movie);
        std::atomic<int64_t> pushedAt = 0;
        std::thread stopper([&] {
            std::this_thread::sleep_for(milliseconds(1500));
            SDL_Event event = EscapeKey();
            pushedAt = steady_clock::now().time_since_epoch().count();
            SDL_PushEvent(&event);
        });
        EXPECT_TRUE(Play(path)) << ::testing::PrintToString(m_log.Lines());
        const steady_clock::duration ended = steady_clock::now().time_since_epoch();
        stopper.join();
        // Far less than the 8.5 s the movie had left, with room for a sanitizer build on a
        // machine busy with other tests (1 s was once overrun by 27 ms there): a bound that
        // tells a stop from a movie played on, not a measure of how quickly it stops.
        EXPECT_LT(ended - steady_clock::duration(pushedAt.load()), milliseconds(6000));
        EXPECT_GE(m_renderer.frameColours.size(), 1u);
    }
}

}  // namespace
