/*
 * Turns SDL mouse, touch and key events into queued InputEvents. Poll runs the pump first and the
 * script after it. Handle converts positions with the sizes last given to SetView, so a resize has
 * to reach SetView before the pointer events that follow it. mouseDown_ and fingers_ record which
 * pointers are held: Handle updates them, PointerForNewFinger chooses a free id from them, and
 * CancelPointers empties them.
 */
#include "platform/desktop/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UISystem.h"

SdlInput::SdlInput(std::function<void()> pump) : pump_(std::move(pump)) {}

void SdlInput::Poll() {
  if (pump_) pump_();
  if (script_) script_->Poll();
}

void SdlInput::SetView(int windowW, int windowH, int drawableW, int drawableH) {
  // Sizes are held at 1 or more, so FromWindow never divides by zero when a window reports no
  // area.
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  drawW_ = std::max(1, drawableW);
  drawH_ = std::max(1, drawableH);
}

Vector2 SdlInput::FromWindow(float x, float y) const {
  // With a 540x960 window and a 1080x1920 drawable both factors are 2, so window point (100, 200)
  // becomes (200, 1920 - 400) = (200, 1520).
  const float sx = static_cast<float>(drawW_) / windowW_, sy = static_cast<float>(drawH_) / windowH_;
  return {x * sx, drawH_ - y * sy};
}

// SDL reports touches as fractions of the window from its top-left, so the window size plays no
// part here.
Vector2 SdlInput::FromTouch(float nx, float ny) const { return {nx * drawW_, (1.0f - ny) * drawH_}; }

// Picks the smallest id not in use. With the left button down and a finger on 1, the next finger
// gets 2; once id 0 is let go, the next finger gets 0 again.
int SdlInput::PointerForNewFinger() const {
  auto used = [&](int id) {
    if (id == 0 && mouseDown_) return true;
    for (const auto& [f, p] : fingers_)
      if (p == id) return true;
    return false;
  };
  int id = 0;
  while (used(id)) ++id;
  return id;
}

bool SdlInput::Handle(const SDL_Event& e) {
  const bool scripted = script_ != nullptr;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Dropped events still return true, because they are input events even though nothing is
      // queued.
      if (e.motion.which == SDL_TOUCH_MOUSEID || scripted) return true;
      UISystem::trackHover = true;
      Input::Queue(InputEvent::PointerMove(0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || scripted) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        UISystem::trackHover = true;
        mouseDown_ = down;
        Input::Queue(down ? InputEvent::PointerDown(0, p) : InputEvent::PointerUp(0, p));
      } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
        const int b = e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Input::Queue(down ? InputEvent::MouseDown(b) : InputEvent::MouseUp(b));
      }
      return true;
    }
    case SDL_FINGERDOWN: {
      if (scripted) return true;
      // A finger has no resting position to hover with; the next real mouse move or left click
      // turns hover back on.
      UISystem::trackHover = false;
      const int id = PointerForNewFinger();
      fingers_[static_cast<long long>(e.tfinger.fingerId)] = id;
      Input::Queue(InputEvent::PointerDown(id, FromTouch(e.tfinger.x, e.tfinger.y)));
      return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (scripted) return true;
      auto it = fingers_.find(static_cast<long long>(e.tfinger.fingerId));
      // A finger forgotten by CancelPointers may still move or lift; ignoring it keeps an up from
      // following its cancel.
      if (it == fingers_.end()) return true;
      const Vector2 p = FromTouch(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERMOTION) {
        Input::Queue(InputEvent::PointerMove(it->second, p));
      } else {
        Input::Queue(InputEvent::PointerUp(it->second, p));
        fingers_.erase(it);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key queues a single KeyDown.
      if (e.key.repeat) return true;
      const KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) Input::Queue(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(k) : InputEvent::KeyUp(k));
      return true;
    }
    default:
      return false;
  }
}

void SdlInput::CancelPointers() {
  if (mouseDown_) Input::Queue(InputEvent::PointerCancel(0));
  mouseDown_ = false;
  for (const auto& [finger, pointer] : fingers_) Input::Queue(InputEvent::PointerCancel(pointer));
  fingers_.clear();
}

KeyCode SdlInput::MapKey(int sym) {
  // Letters, digits and the ASCII keys share their codes.
  if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) return static_cast<KeyCode>(sym);
  switch (sym) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: break;
  }
  // Relies on F1 to F12 being consecutive in both enums: F5 becomes KeyCode::F1 + 4.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  return KeyCode::None;
}
