/*
 * Puts made-up SDL events into the real SDL queue and checks which calls WindowInput::poll makes
 * on its host, which a recording host keeps as text lines. Each test pushes events first and then
 * polls; the queue and the mouse state inside the input carry over from one poll to the next
 * within a test.
 */
#include "desktop/host/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/desktop/unit/RecordingHost.h"

namespace {

using desktoptest::RecordingHost;

class WindowInputTest : public ::testing::Test {
protected:
    // The event queue must exist before anything is pushed, so a failed start ends the test here.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // SDL marks the key-down events of a key that stays held with the repeat flag; passing true
    // imitates one.
    static void pushKey(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    static void pushButton(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 10;
        e.button.y = 10;
        SDL_PushEvent(&e);
    }
    std::vector<std::string> poll() {
        // Old lines are dropped first, so a result holds just what this poll caused.
        host.lines.clear();
        input.poll(host);
        return host.lines;
    }

    desktop::WindowInput input;
    RecordingHost host;
};

TEST_F(WindowInputTest, KeysJumpAndPressTheMainButton) {
    struct Case {
        SDL_Keycode sym;
        const char* action;
    };
    for (const Case& c : {Case{SDLK_LEFT, "jump small"}, Case{SDLK_z, "jump small"}, Case{SDLK_SPACE, "jump small"},
                          Case{SDLK_RIGHT, "jump large"}, Case{SDLK_x, "jump large"},
                          Case{SDLK_RETURN, "main button"}, Case{SDLK_KP_ENTER, "main button"},
                          Case{SDLK_ESCAPE, "quit"}, Case{SDLK_p, "panel"}}) {
        pushKey(c.sym);
        EXPECT_EQ(poll(), std::vector<std::string>{c.action}) << SDL_GetKeyName(c.sym);
    }
    // A key without a binding reaches the host as nothing at all.
    pushKey(SDLK_a);
    EXPECT_TRUE(poll().empty());
}

TEST_F(WindowInputTest, AHeldKeyJumpsOnceAndNoKeyTapsWhileTheMouseHoldsTheFinger) {
    pushKey(SDLK_z);
    pushKey(SDLK_z, true);
    EXPECT_EQ(poll(), std::vector<std::string>{"jump small"});
    pushButton(SDL_MOUSEBUTTONDOWN);
    pushKey(SDLK_x);
    pushKey(SDLK_RETURN);
    // Both keys were pushed after the button went down, so the touch's beginning is the one line
    // left: the keys are dropped, not kept for later.
    const std::vector<std::string> held = poll();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].rfind("began", 0), 0u);
    pushButton(SDL_MOUSEBUTTONUP);
    pushKey(SDLK_x);
    const std::vector<std::string> released = poll();
    // The first line belongs to the button's release; the second shows that keys work again after
    // it, within the same poll.
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[1], "jump large");
}

TEST_F(WindowInputTest, AnUncoveredWindowAsksToBeDrawnAgainOnce) {
    EXPECT_FALSE(input.takeRedrawRequest());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    poll();
    EXPECT_TRUE(input.takeRedrawRequest());
    // Taking the request also clears it, so one exposure leads to one redraw.
    EXPECT_FALSE(input.takeRedrawRequest());
}

}  // namespace
