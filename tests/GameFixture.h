// A real game on the headless platform with a game folder of its own: settings and maps written
// per test, pictures from the built game.
#pragma once

#include "engine/Input.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"
#include "sprites/Boss.h"
#include "sprites/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class GameFixture : public ::testing::Test {
protected:
    TTempDir Dir;
    std::unique_ptr<THeadlessGame> Run;

    // Default settings: slow 3, fast 5, levels 1 to 2, best 0; one small map per level.
    void SetUp() override {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
        Dir.WriteMap(1, "2\r\n1111111111\r\n..........\r\n");
        Dir.WriteMap(2, "1\r\n.2........\r\n");
    }
    // Makes the game (start-up up to the message loop) and optionally starts the display.
    TGameForm& Make(bool start = true) {
        Run = std::make_unique<THeadlessGame>(Dir.Path(), BuiltGameDir());
        if (start)
            Run->Start();
        return Run->Game();
    }
    TGameForm& G() { return Run->Game(); }
    void Key(int vk) { Run->Key(vk); }
    void Tick(int n = 1, int lag = 16) { Run->Ticks(n, lag); }
    // From the start logo to "ready to serve": Space, ticks until the logo has gone, then the
    // Space that only sets LogoLeaving again, so the next Space serves.
    void ToReadyToServe() {
        Key(VK::Space);
        for (int i = 0; i < 400 && !G().Playing; ++i)
            Tick();
        ASSERT_TRUE(G().Playing);
        Key(VK::Space);
    }
    // Makes the game, goes to "ready to serve", sends the boss far off and serves: a ball whose
    // flight no boss gets in the way of.
    TBall& ServeClearOfTheBoss();
    // Serves and returns the ball.
    TBall& Serve() {
        Key(VK::Space);
        TBall* ball = G().Balls[1].Get();
        EXPECT_NE(ball, nullptr);
        return *ball;
    }
    // Sprites of a class, in creation order.
    template <class T> std::vector<T*> All() {
        std::vector<T*> found;
        for (int i = 0; i < G().DXSpriteEngine.Count(); ++i)
            if (auto* s = dynamic_cast<T*>(G().DXSpriteEngine.Items(i)))
                found.push_back(s);
        return found;
    }
    template <class T> std::vector<T*> Alive() {
        std::vector<T*> found;
        for (T* s : All<T>())
            if (!s->Dead())
                found.push_back(s);
        return found;
    }
    // The colour shown at a pixel of the last presented frame.
    TRGB Pixel(int x, int y) {
        const TSurface& f = Run->Platform.LastFrame;
        return From565(f.Pixels[size_t(y) * size_t(f.Width) + size_t(x)]);
    }
    std::vector<std::string> Boxes() { return Run->TakeBoxes(); }
};

inline TBall& GameFixture::ServeClearOfTheBoss() {
    Make();
    ToReadyToServe();
    for (TBoss* boss : Alive<TBoss>())
        boss->X = 5000;
    return Serve();
}
