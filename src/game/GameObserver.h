// What the running game does, told as it does it: the one interface through which a recording,
// its live dump and the editor's trial game follow the game. The game window holds it
// (TGameForm::Observer); the program sets it (TProgram::Observe) and tells it of its own steps.
#pragma once

#include <string>

class TGameObserver {
public:
    virtual ~TGameObserver() = default;
    // The display has initialised (the start-up of the game).
    virtual void Started() {}
    // A key-down about to reach the game window's handler, and its handler done (also when it
    // failed).
    virtual void KeyDelivered(int key) { (void)key; }
    virtual void KeyHandled() {}
    // A frame tick about to run, and run (also when it failed); every tick, the pacer's
    // catch-up ticks included.
    virtual void TickStarting() {}
    virtual void TickRan(int lag) { (void)lag; }
    virtual void ActiveChanged(bool active) { (void)active; }
    // One of the player's actions on the open options dialog: before it is carried out (done
    // false) and after it (done true). Actions: "open" (after only), "up" and "down" with the
    // spinner's edit, "ok", "cancel", and "edit" (after only) with each edit whose text an
    // event changed.
    virtual void DialogAction(const std::string& action, const std::string& edit, bool done) {
        (void)action;
        (void)edit;
        (void)done;
    }
    // A sound clip started, by list and item name, and an error box shown, by its text.
    virtual void SoundStarted(const std::string& list, const std::string& item) {
        (void)list;
        (void)item;
    }
    virtual void BoxShown(const std::string& text) { (void)text; }
    // The display has finalised.
    virtual void ShutDown() {}
};
