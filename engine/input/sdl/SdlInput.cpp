/*
 * Translates SDL events into Input's pointers, keys and gamepad stick. The HandleSdlEvent without
 * a viewport looks up the window's sizes and calls the one with a viewport, which returns true
 * when it used the event. The mouse feeds pointer 0, fingers get ids from 1 up, and pad buttons
 * act as keys. One process-wide State remembers the open pads, stick tilts, live fingers and mouse
 * button, so that losing the focus can end what is held and PollGamepadLook can turn a steadily
 * held stick into look pixels.
 */
#include "engine/input/sdl/SdlInput.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace engine {

namespace {

struct Stick {
  Vec2 left{0};
  Vec2 right{0};
};

struct State {
  struct Finger {
    int id = 0;  // our pointer id
    Vec2 position{0};
  };
  // Holds only fingers now down; an entry's id stays reserved until the finger lifts or the focus
  // is lost.
  std::map<SDL_FingerID, Finger> fingers;
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  std::map<SDL_JoystickID, Stick> sticks;
  // The pad whose sticks count, by instance id; -1 matches no pad.
  SDL_JoystickID lastMoved = -1;
  bool mouseHeld = false;
  Vec2 mouse{0};
};

State& S() {
  static State s;
  return s;
}

// Without a pixel size the window size stands in, which makes the scale in FromWindow 1.
int PixelWidth(const InputViewport& v) { return v.pixelWidth > 0 ? v.pixelWidth : v.windowWidth; }
int PixelHeight(const InputViewport& v) { return v.pixelHeight > 0 ? v.pixelHeight : v.windowHeight; }

// Window coordinates (origin top left) to screen pixels (origin bottom left).
Vec2 FromWindow(const InputViewport& v, float x, float y) {
  // On high-density screens a window unit covers several pixels. For an 800x600 window of
  // 1600x1200 pixels both scales are 2, so (100, 50) becomes (200, 1200 - 100) = (200, 1100).
  float sx = v.windowWidth > 0 ? float(PixelWidth(v)) / float(v.windowWidth) : 1.0f;
  float sy = v.windowHeight > 0 ? float(PixelHeight(v)) / float(v.windowHeight) : 1.0f;
  return Vec2(x * sx, float(PixelHeight(v)) - y * sy);
}

// Touch coordinates (0..1 over the window, origin top left) to screen pixels.
Vec2 FromTouch(const InputViewport& v, float x, float y) {
  // On 1600x1200 pixels, (0.25, 0.25) becomes (400, 900).
  return Vec2(x * float(PixelWidth(v)), (1.0f - y) * float(PixelHeight(v)));
}

std::optional<Key> KeyOf(const SDL_Keysym& k) {
  // Movement keys by their place on the keyboard, whatever the layout prints on them.
  switch (k.scancode) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    default: break;
  }
  // The other keys go by the symbol the layout gives them. Left and right Shift share one Key, as
  // do the two Ctrl keys and the two Enter keys.
  switch (k.sym) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F11: return Key::F11;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::LeftShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::LeftControl;
    case SDLK_c: return Key::C;
    case SDLK_e: return Key::E;
    case SDLK_q: return Key::Q;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    default: return std::nullopt;
  }
}

std::optional<Key> KeyOfButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_A: return Key::Space;
    // Back, as on every pad: out of a menu, or the pause in a level.
    case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_X: return Key::E;
    case SDL_CONTROLLER_BUTTON_Y: return Key::Q;
    default: return std::nullopt;
  }
}

// A stick outside its dead zone, rescaled so the edge of the zone is 0 and full tilt is 1.
Vec2 ApplyDeadZone(Vec2 v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  // Returning here also keeps a centred stick, of length 0, from reaching the division below.
  if (length <= kGamepadDeadZone) return Vec2(0);
  // With a zone of 0.2, say, a length of 0.6 gives 0.4 / 0.8 = 0.5. The cap matters on diagonals,
  // where both axes near 1 make a length of about 1.41.
  float scaled = std::min((length - kGamepadDeadZone) / (1.0f - kGamepadDeadZone), 1.0f);
  return v * (scaled / length);
}

// The lowest raw value, -32768, would come out just under -1; the clamp brings it back.
float AxisValue(Sint16 raw) { return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f); }

void PublishLeftStick() {
  State& s = S();
  // With no known stick this publishes zero, which is how unplugging the last pad recentres the
  // game's stick.
  auto it = s.sticks.find(s.lastMoved);
  Vec2 stick = it == s.sticks.end() ? Vec2(0) : ApplyDeadZone(it->second.left);
  Input::SetGamepadStick(Vec2(stick.x, -stick.y));  // SDL's y points down; forward is up
}

void ReleaseEverything() {
  State& s = S();
  // SetKey ignores keys that are not held, so only held ones produce a release. Keys held through
  // pad buttons are let go as well.
  for (int k = 0; k < int(Key::Count); ++k) Input::SetKey(Key(k), false);
  if (s.mouseHeld) {
    Input::PointerUp(0, s.mouse);
    s.mouseHeld = false;
  }
  for (auto& [sdlId, finger] : s.fingers) Input::PointerUp(finger.id, finger.position);
  // Later motion of these fingers finds no entry and is ignored until they go down again.
  s.fingers.clear();
}

int FreePointerId() {
  // Takes the lowest free id, starting at 1 because 0 is the mouse: with 1 and 3 in use the next
  // finger gets 2.
  for (int id = 1;; ++id) {
    bool taken = false;
    for (auto& [sdlId, finger] : S().fingers) taken = taken || finger.id == id;
    if (!taken) return id;
  }
}

}  // namespace

bool HandleSdlEvent(const SDL_Event& e, const InputViewport& view) {
  State& s = S();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL can make mouse events out of touches; the finger events already report that contact,
      // so using both would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      s.mouse = FromWindow(view, float(e.button.x), float(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        Input::PointerDown(0, s.mouse);
        s.mouseHeld = true;
      } else {
        Input::PointerUp(0, s.mouse);
        s.mouseHeld = false;
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      s.mouse = FromWindow(view, float(e.motion.x), float(e.motion.y));
      Input::PointerMove(0, s.mouse);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The reverse case: touches SDL made from the mouse, which the mouse events above already
      // cover.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      Vec2 p = FromTouch(view, e.tfinger.x, e.tfinger.y);
      auto it = s.fingers.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A repeated down for a finger already tracked keeps its id, so Input does not see a
        // second pointer.
        int id = it != s.fingers.end() ? it->second.id : FreePointerId();
        s.fingers[e.tfinger.fingerId] = {id, p};
        Input::PointerDown(id, p);
      } else if (it == s.fingers.end()) {
        return false;  // a finger that went down before we were listening
      } else if (e.type == SDL_FINGERMOTION) {
        it->second.position = p;
        Input::PointerMove(it->second.id, p);
      } else {
        Input::PointerUp(it->second.id, p);
        s.fingers.erase(it);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto key = KeyOf(e.key.keysym);
      if (!key) return false;
      Input::SetKey(*key, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      ReleaseEverything();  // keys let go while another window had the focus never arrive
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
      // For an added pad, which is a device index, good only for opening it; State is keyed by the
      // instance id read below, which the later events carry.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) return false;
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (s.controllers.count(id)) {
        SDL_GameControllerClose(pad);  // already open: SDL counts opens, keep one
      } else {
        s.controllers[id] = pad;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here which is already the instance id, unlike in the added event.
      SDL_JoystickID id = e.cdevice.which;
      if (auto it = s.controllers.find(id); it != s.controllers.end()) {
        SDL_GameControllerClose(it->second);
        s.controllers.erase(it);
      }
      s.sticks.erase(id);
      // Falls back to the remaining pad with the lowest id that has sent an axis event, so its
      // tilt takes over at once.
      if (s.lastMoved == id) s.lastMoved = s.sticks.empty() ? -1 : s.sticks.begin()->first;
      PublishLeftStick();
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Stick& stick = s.sticks[e.caxis.which];
      float v = AxisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick.left.x = v; break;
        case SDL_CONTROLLER_AXIS_LEFTY: stick.left.y = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: stick.right.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: stick.right.y = v; break;
        // Leaves before lastMoved is set, so pulling a trigger does not make its pad the current
        // one.
        default: return false;  // triggers
      }
      // Either stick makes its pad current, and the left stick published next is that pad's own.
      s.lastMoved = e.caxis.which;
      PublishLeftStick();
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto key = KeyOfButton(e.cbutton.button);
      if (!key) return false;
      Input::SetKey(*key, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    default:
      return false;
  }
}

bool HandleSdlEvent(const SDL_Event& e) {
  Uint32 windowId = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: windowId = e.button.windowID; break;
    case SDL_MOUSEMOTION: windowId = e.motion.windowID; break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: windowId = e.tfinger.windowID; break;
    default: break;
  }
  // Only pointer events need the sizes, to convert their positions. Other events, and ids SDL does
  // not know, use the window with keyboard focus; if there is none, view keeps its defaults.
  SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
  if (!window) window = SDL_GetKeyboardFocus();
  InputViewport view;
  if (window) {
    SDL_GetWindowSize(window, &view.windowWidth, &view.windowHeight);
    SDL_GetWindowSizeInPixels(window, &view.pixelWidth, &view.pixelHeight);
  }
  return HandleSdlEvent(e, view);
}

bool InitSdlGamepads() {
  // Initialising again would raise SDL's count for the subsystem and then need a second quit.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void PollGamepadLook(float deltaSeconds) {
  State& s = S();
  auto it = s.sticks.find(s.lastMoved);
  // Meant to run once per frame, as a stick held still sends no events. Writing the test as
  // !(deltaSeconds > 0) turns away NaN along with zero and negative times.
  if (it == s.sticks.end() || !(deltaSeconds > 0)) return;
  Vec2 look = ApplyDeadZone(it->second.right);
  if (look.x == 0 && look.y == 0) return;
  // Pushing the stick up looks up, as dragging upward does.
  float pixels = kGamepadLookPixelsPerSecond * std::min(deltaSeconds, 0.1f);
  Input::AddExtraLook(Vec2(look.x, -look.y) * pixels);
}

void ResetSdlInput() {
  State& s = S();
  // The pads must be closed before State is replaced, since it holds the only handles to them.
  for (auto& [id, pad] : s.controllers) SDL_GameControllerClose(pad);
  s = State{};
  // Input keeps its own copy of the stick, which would otherwise stay tilted.
  Input::SetGamepadStick(Vec2(0));
}

}  // namespace engine
