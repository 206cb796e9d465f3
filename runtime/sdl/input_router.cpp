#include "runtime/sdl/input_router.h"

#include "runtime/engine.h"
#include "runtime/options.h"
#include "runtime/sdl/gamepad.h"

namespace rt::sdl {

Key mapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F10) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        default: return Key::None;
    }
}

void applyTouchControls(Engine& engine, bool touched) {
    engine.ui().touchControls = options::touchControlsShown(engine.prefs(), touched);
}

bool InputRouter::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
            if (!ev.key.repeat)
                if (Key key = mapKey(ev.key.keysym.sym); key != Key::None) engine_.keyDown(key);
            return true;
        case SDL_KEYUP:
            if (Key key = mapKey(ev.key.keysym.sym); key != Key::None) engine_.keyUp(key);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                engine_.pointerDown(0, point_(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                engine_.primaryDown();
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                engine_.pointerUp(0, point_(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                engine_.primaryUp();
            }
            return true;
        case SDL_FINGERDOWN: {
            // Each finger is its own pointer; the first finger down is also the primary press.
            if (fingers_.count(ev.tfinger.fingerId)) return true;
            if (!touched_) {
                // The controls appear under this very touch, so it can press them.
                touched_ = true;
                applyTouchControls(engine_, true);
            }
            if (fingers_.empty()) engine_.primaryDown();
            const int id = fingers_[ev.tfinger.fingerId] = nextFinger_++;
            engine_.pointerDown(id, finger_(ev.tfinger.x, ev.tfinger.y));
            return true;
        }
        case SDL_FINGERUP:
            if (auto it = fingers_.find(ev.tfinger.fingerId); it != fingers_.end()) {
                engine_.pointerUp(it->second, finger_(ev.tfinger.x, ev.tfinger.y));
                fingers_.erase(it);
                if (fingers_.empty()) engine_.primaryUp();
            }
            return true;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            pad_.handle(ev);
            return true;
        default: return false;
    }
}

}  // namespace rt::sdl
