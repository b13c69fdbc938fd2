#pragma once

#include <functional>

namespace Program {

// The animated credits: the title, credit line and tagline slide and rise in, move to the top
// rows, the web address block rises to the middle, and a prompt waits for any key. The cursor is
// hidden while it runs and visible afterwards. Window size is read once, at the start.
void ShowCredits();

// Replaces the 16 ms pause after each credits frame for as long as it lives, so that tests run
// the animation at once and can look at every frame. One at a time.
class ScopedCreditsFramePause {
public:
    explicit ScopedCreditsFramePause(std::function<void()> pause);
    ~ScopedCreditsFramePause();
    ScopedCreditsFramePause(const ScopedCreditsFramePause&) = delete;
    ScopedCreditsFramePause& operator=(const ScopedCreditsFramePause&) = delete;

private:
    std::function<void()> pause_;
    std::function<void()>* previous_;
};

}  // namespace Program
