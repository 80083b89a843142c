// Joystick 0 through SDL, on one of SDL's virtual joysticks: SDL no longer reads the devices at
// every event poll, so the platform's once-a-frame update must bring what the game reads up to
// date, and devices plugged in and out are still followed.
#include "engine/sdl/SdlJoystick.h"

#include <gtest/gtest.h>

namespace {

class SdlJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        Joystick.Attach();
    }
    void TearDown() override {
        Joystick.Close();
        if (Handle)
            SDL_JoystickClose(Handle);
        if (Index >= 0)
            SDL_JoystickDetachVirtual(Index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Hands SDL's device events to the joystick, as the platform's event translation does.
    void DeliverDeviceEvents() {
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYDEVICEADDED, SDL_JOYDEVICEREMOVED) >
               0) {
            if (event.type == SDL_JOYDEVICEADDED)
                Joystick.DeviceAdded(event.jdevice.which);
            else
                Joystick.DeviceRemoved(event.jdevice.which);
        }
    }
    TSdlJoystick Joystick;
    int Index = -1;
    SDL_Joystick* Handle = nullptr; // the test's own, to move the virtual device
};

TEST_F(SdlJoystickTest, ReadingsFollowTheDeviceOnceAFrame) {
    EXPECT_FALSE(Joystick.Read().Present);
    Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 0);
    ASSERT_GE(Index, 0) << SDL_GetError();
    Joystick.Update(0);
    DeliverDeviceEvents();
    ASSERT_TRUE(Joystick.Read().Present);
    Handle = SDL_JoystickOpen(Index);
    ASSERT_NE(Handle, nullptr);

    SDL_JoystickSetVirtualAxis(Handle, 0, 32767);
    SDL_JoystickSetVirtualButton(Handle, 2, SDL_PRESSED);
    SDL_PumpEvents(); // the events of a frame: no longer the devices
    EXPECT_EQ(Joystick.Read().AxisX, 0);
    Joystick.Update(16); // the frame's own update, however soon after the last
    EXPECT_EQ(Joystick.Read().AxisX, 1000);
    EXPECT_EQ(Joystick.Read().Buttons, 4u);
    SDL_JoystickSetVirtualAxis(Handle, 0, -32768);
    Joystick.Update(32);
    EXPECT_EQ(Joystick.Read().AxisX, -1000);

    // Unplugged: the reading goes.
    SDL_JoystickClose(Handle);
    Handle = nullptr;
    SDL_JoystickDetachVirtual(Index);
    Index = -1;
    Joystick.Update(48);
    DeliverDeviceEvents();
    EXPECT_FALSE(Joystick.Read().Present);
}

} // namespace
