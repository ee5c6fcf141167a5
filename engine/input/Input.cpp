/*
 * Collects pointer, key and look input as it arrives and turns it into a per-frame snapshot for
 * the game to read. Pointer events, key edges and look pixels wait in queues until BeginFrame
 * moves them into the frame's state, so the readers agree with each other for the whole frame. The
 * gamepad stick, the scripted joystick and a key's held flag change at once instead. The state is
 * a service of the current world, so held keys and the feed listener belong to that world and do
 * not carry over to the next.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace engine {

namespace {

struct State {
  std::vector<Touch> touches;
  std::vector<PointerEvent> queued;
  std::vector<PointerEvent> frame;
  std::vector<int> keptFromWorld;  // pointer ids, this frame
  using KeySet = std::array<bool, size_t(Key::Count)>;
  KeySet keys{};  // held now
  KeySet keysDown{}, keysUp{};  // this frame's presses and releases
  // Latched by SetKey until BeginFrame copies them to keysDown and keysUp; a key pressed and
  // released between two frames is set in both.
  KeySet keysPressedSinceFrame{}, keysReleasedSinceFrame{};
  Vec2 mouse{0};
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  bool mouseDownQueued = false, mouseUpQueued = false;
  std::optional<Vec2> scriptedJoystick;
  Vec2 extraLook{0}, extraLookQueued{0};
  Vec2 gamepadStick{0};
  std::function<void(const InputFeed&)> feedListener;
};

// Each world has its own: a new world (a new test) starts with nothing held.
State& S() { return CurrentService<State>(); }

// Indexed by the Key's number, so the names must follow the enum's order; the assert below checks
// only how many there are.
constexpr const char* kKeyNames[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "Escape",
                                     "F11", "LeftShift", "LeftControl", "C", "E", "Q", "Enter", "Tab"};
static_assert(std::size(kKeyNames) == size_t(Key::Count), "a name for every key");

void Tell(const InputFeed& feed) {
  if (S().feedListener) S().feedListener(feed);
}

void QueuePointer(PointerEvent::Type type, int id, const Vec2& p) {
  PointerEvent e{type, id, p};
  S().queued.push_back(e);
  InputFeed feed;
  feed.kind = InputFeed::Kind::Pointer;
  feed.pointer = e;
  Tell(feed);
}

}  // namespace

const char* KeyName(Key key) { return size_t(key) < size_t(Key::Count) ? kKeyNames[size_t(key)] : "?"; }

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t k = 0; k < size_t(Key::Count); ++k) {
    if (name == kKeyNames[k]) return Key(k);
  }
  return std::nullopt;
}

const std::vector<Touch>& Input::Touches() { return S().touches; }
int Input::TouchCount() { return int(S().touches.size()); }
Touch Input::GetTouch(int index) {
  auto& t = S().touches;
  return index >= 0 && index < int(t.size()) ? t[index] : Touch{};
}
Vec2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButton(int button) { return button == 0 && (S().mouseHeld || S().mouseDown); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
// The Key's number indexes the arrays unchecked here and in the methods below, so Key::Count must
// not be passed.
bool Input::GetKey(Key key) { return S().keys[size_t(key)] || S().keysDown[size_t(key)]; }
bool Input::GetKeyDown(Key key) { return S().keysDown[size_t(key)]; }
// Clears the press flag alone: GetKey still reads true while the key is held, and GetKeyUp is
// untouched.
void Input::UseKeyDown(Key key) { S().keysDown[size_t(key)] = false; }
bool Input::GetKeyUp(Key key) { return S().keysUp[size_t(key)]; }
const std::vector<PointerEvent>& Input::FrameEvents() { return S().frame; }

void Input::KeepFromWorld(int pointerId) {
  if (!KeptFromWorld(pointerId)) S().keptFromWorld.push_back(pointerId);
}

bool Input::KeptFromWorld(int pointerId) {
  const std::vector<int>& kept = S().keptFromWorld;
  return std::find(kept.begin(), kept.end(), pointerId) != kept.end();
}

std::optional<Vec2> Input::ScriptedJoystick() { return S().scriptedJoystick; }
void Input::SetScriptedJoystick(std::optional<Vec2> v) { S().scriptedJoystick = v; }
Vec2 Input::ExtraLook() { return S().extraLook; }
void Input::AddExtraLook(const Vec2& pixels) {
  // Adds up until the next BeginFrame: (3, 0) and then (2, 0) read as (5, 0) for one frame.
  S().extraLookQueued += pixels;
  InputFeed feed;
  feed.kind = InputFeed::Kind::ExtraLook;
  feed.vector = pixels;
  Tell(feed);
}
Vec2 Input::GamepadStick() { return S().gamepadStick; }
void Input::SetGamepadStick(const Vec2& v) {
  if (S().gamepadStick == v) return;
  S().gamepadStick = v;
  InputFeed feed;
  feed.kind = InputFeed::Kind::GamepadStick;
  feed.vector = v;
  Tell(feed);
}

void Input::PointerDown(int id, const Vec2& p) { QueuePointer(PointerEvent::Type::Down, id, p); }
void Input::PointerMove(int id, const Vec2& p) { QueuePointer(PointerEvent::Type::Move, id, p); }
void Input::PointerUp(int id, const Vec2& p) { QueuePointer(PointerEvent::Type::Up, id, p); }

void Input::SetKey(Key key, bool down) {
  State& s = S();
  bool& held = s.keys[size_t(key)];
  // Also stops the release of a key that was not held from raising GetKeyUp, so a caller may send
  // false for every key.
  if (held == down) return;
  if (down) s.keysPressedSinceFrame[size_t(key)] = true;
  if (!down) s.keysReleasedSinceFrame[size_t(key)] = true;
  held = down;
  InputFeed feed;
  feed.kind = InputFeed::Kind::Key;
  feed.key = key;
  feed.down = down;
  Tell(feed);
}

void Input::SetFeedListener(std::function<void(const InputFeed&)> listener) { S().feedListener = std::move(listener); }

void Input::BeginFrame() {
  State& s = S();
  // Touches that ended last frame leave the list; the others become stationary until moved.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  s.touches.end());
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  s.mouseDown = s.mouseUp = false;
  s.frame = std::move(s.queued);
  // A moved-from vector has unspecified contents; clearing it ensures no event is delivered twice.
  s.queued.clear();
  // Marks last one frame, so KeepFromWorld must be called after BeginFrame to have an effect.
  s.keptFromWorld.clear();
  for (const PointerEvent& e : s.frame) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.pointerId; });
    switch (e.type) {
      case PointerEvent::Type::Down:
        if (it == s.touches.end()) {
          s.touches.push_back({e.pointerId, e.position, Vec2(0), TouchPhase::Began});
        } else {
          // The pointer is still listed, for instance after going up and down again between two
          // frames; its entry restarts, so no two touches share a fingerId.
          it->position = e.position;
          it->phase = TouchPhase::Began;
        }
        if (e.pointerId == 0) {
          s.mouseDown = true;
          s.mouseHeld = true;
        }
        break;
      case PointerEvent::Type::Move:
        // A mouse moving with no button held has no touch; only s.mouse below follows it.
        if (it != s.touches.end()) {
          // Summed over the frame's events: from (100, 100) to (110, 100) and then (110, 130)
          // gives (10, 30).
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          // Began is kept, so a touch that starts and moves within one frame is still seen
          // starting.
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        break;
      case PointerEvent::Type::Up:
        if (it != s.touches.end()) {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          // Stays listed for this frame so readers can see the release. A tap that fits between
          // two frames shows here only as Ended, while FrameEvents holds both its Down and its Up.
          it->phase = TouchPhase::Ended;
        }
        if (e.pointerId == 0) {
          s.mouseUp = true;
          s.mouseHeld = false;
        }
        break;
    }
    if (e.pointerId == 0) s.mouse = e.position;
  }
  s.keysDown = s.keysPressedSinceFrame;
  s.keysUp = s.keysReleasedSinceFrame;
  s.keysPressedSinceFrame = {};
  s.keysReleasedSinceFrame = {};
  s.extraLook = s.extraLookQueued;
  s.extraLookQueued = Vec2(0);
}

// Replacing the whole State also drops the feed listener and whatever is still queued.
void Input::Reset() { S() = State{}; }

}  // namespace engine
