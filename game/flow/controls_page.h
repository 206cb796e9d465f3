#pragma once
// The Controls page under Options: each action's keys and gamepad buttons, chosen by the player.
// A row's button waits for the next key or pad button (the front-end answers, runtime/controls.h);
// Escape, Back on the pad, or any button of the page cancels. Actions sharing a key are marked.
#include <string>

#include "runtime/fields.h"
#include "runtime/ui.h"

namespace game {

class Controls : public rt::Component {
    RT_COMPONENT(Controls)
public:
    rt::Ref<rt::Text> status;  // what the page waits for, or which actions share a key
    static void declare(rt::Declare<Controls>& d);

    void onStart() override { Show(); }
    void onFrame() override;

    // The action by its name ("Left", "Jump", "Red"...): a second press on its row cancels.
    void Rebind(const std::string& action);
    void Reset();
    void Cancel();
    void Show();

private:
    bool shownWaiting_ = false;
};

}  // namespace game
