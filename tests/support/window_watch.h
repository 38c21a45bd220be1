#pragma once

#include <memory>

// The player's window followed from the test's own X connection. The player reads its input
// once per frame and keeps only the last click and the last pointer position of that frame,
// so a test that moves on before the player has taken its input sees a click land where the
// pointer went next. The watch tells when the player has taken everything sent so far: it
// pings the window the way window managers do (SDL answers from the same event loop that
// reads the input) and then waits for the next frame put on the screen.
class TWindowWatch {
public:
    // A watch on the X window; WaitForFrame and Ping fail when the window is gone.
    explicit TWindowWatch(unsigned long window);
    ~TWindowWatch();
    TWindowWatch(const TWindowWatch&) = delete;
    TWindowWatch& operator=(const TWindowWatch&) = delete;

    // Waits until the player has read every input sent before the call and has drawn a frame
    // after it, or has closed its window; false when neither happened within the time.
    bool WaitForFrame(int timeoutMs);
    // Waits until the player's event loop answers a ping; false when it did not within the
    // time (the window stopped answering).
    bool Ping(int timeoutMs);

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};
