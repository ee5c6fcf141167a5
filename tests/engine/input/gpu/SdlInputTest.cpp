// SDL events turned into the game's input. No window is needed: the events are made here.
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Builds SDL events by hand, passes them to HandleSdlEvent and checks what Input then reports for
// the mouse, fingers, keys and gamepad. The return value tells whether the event was used, and
// pointer events are read from FrameEvents once BeginFrame has run. Finger ids, stick positions
// and held keys outlast a single event, so the fixture resets both the SDL side and Input around
// each test. The viewport gives the window size and then the drawable size; with the latter zero,
// as here, positions are expected at window scale.
const InputViewport kWindow{800, 600, 0, 0};

// SDL_Event is a union, so the type passed in must be one that goes with the member filled here.
// The same holds for the other builders.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from its top left, not in pixels like the
// mouse. The default touch device is simply one other than SDL_MOUSE_TOUCHID, which marks touches
// made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  return e;
}

SDL_Event Axis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSdlInput();
    Input::Reset();
  }
  void TearDown() override {
    ResetSdlInput();
    Input::Reset();
  }
  // The events the game sees in the next frame.
  std::vector<PointerEvent> NextFrame() {
    Input::BeginFrame();
    // Returned by value, so a test can keep one frame's events after the next BeginFrame.
    return Input::FrameEvents();
  }
};

TEST_F(SdlInputTest, TheMouseIsPointerZeroWithTheOriginAtTheBottomLeft) {
  EXPECT_TRUE(HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), kWindow));
  EXPECT_TRUE(HandleSdlEvent(MouseMotion(120, 70), kWindow));
  EXPECT_TRUE(HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 130, 80), kWindow));
  auto events = NextFrame();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
  EXPECT_EQ(events[0].pointerId, 0);
  // SDL counts y down from the top, so 50 becomes 600 - 50 = 550.
  EXPECT_EQ(events[0].position, Vec2(100, 550));
  EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
  EXPECT_EQ(events[1].position, Vec2(120, 530));
  EXPECT_EQ(events[2].type, PointerEvent::Type::Up);
  EXPECT_EQ(events[2].position, Vec2(130, 520));
  EXPECT_EQ(Input::MousePosition(), Vec2(130, 520));
}

TEST_F(SdlInputTest, HighDensityWindowsGiveDrawablePixels) {
  HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), InputViewport{800, 600, 1600, 1200});
  auto events = NextFrame();
  ASSERT_EQ(events.size(), 1u);
  // The drawable is twice the window each way: x is 100 * 2 = 200 and y is (600 - 50) * 2 = 1100.
  EXPECT_EQ(events[0].position, Vec2(200, 1100));
}

TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromTouchesAreLeftAlone) {
  EXPECT_FALSE(HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), kWindow));
  // SDL can report one touch both as a finger and as a mouse event. Using both would give two
  // pointers for a single touch, so the copy is refused here, and the reverse case, a touch made
  // from the mouse, two lines below.
  EXPECT_FALSE(HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kWindow));
  EXPECT_FALSE(HandleSdlEvent(MouseMotion(10, 10, SDL_TOUCH_MOUSEID), kWindow));
  EXPECT_FALSE(HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), kWindow));
  EXPECT_TRUE(NextFrame().empty());
}

TEST_F(SdlInputTest, FingersArePointersFromOneAndTheirIdsAreReused) {
  HandleSdlEvent(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.75f), kWindow);
  HandleSdlEvent(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.5f), kWindow);
  auto down = NextFrame();
  ASSERT_EQ(down.size(), 2u);
  EXPECT_EQ(down[0].pointerId, 1);
  // 0.25 * 800 = 200 and (1 - 0.75) * 600 = 150. These fractions are exact in binary, so the test
  // can compare for equality, unlike 0.3 further down.
  EXPECT_EQ(down[0].position, Vec2(200, 150));
  EXPECT_EQ(down[1].pointerId, 2);
  EXPECT_EQ(Input::TouchCount(), 2);

  HandleSdlEvent(Finger(SDL_FINGERMOTION, 501, 0.3f, 0.75f), kWindow);
  HandleSdlEvent(Finger(SDL_FINGERUP, 501, 0.3f, 0.75f), kWindow);
  // The order matters: finger 501 lifts first and frees id 1, while 777 still holds id 2. The new
  // finger can therefore take 1 within the same frame.
  HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f), kWindow);
  auto later = NextFrame();
  ASSERT_EQ(later.size(), 3u);
  EXPECT_EQ(later[0].type, PointerEvent::Type::Move);
  EXPECT_NEAR(later[0].position.x, 240.0f, 1e-3);
  EXPECT_NEAR(later[0].position.y, 150.0f, 1e-3);
  EXPECT_EQ(later[1].type, PointerEvent::Type::Up);
  EXPECT_EQ(later[1].pointerId, 1);
  EXPECT_EQ(later[2].pointerId, 1) << "the lowest free id goes to the new finger";
  EXPECT_FALSE(HandleSdlEvent(Finger(SDL_FINGERUP, 999, 0, 0), kWindow)) << "a finger we never saw";
}

TEST_F(SdlInputTest, KeysTheGameUses) {
  // The scancode is the key's place and the sym is what it prints. SDLK_q stands in two rows with
  // different scancodes and must give A in one and Q in the other, so the sym alone can't decide
  // the key. Right shift and keypad Enter show that a second physical key may share one Key.
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Key key;
  } cases[] = {
      {SDLK_z, SDL_SCANCODE_W, Key::W},  // by place: W on a French keyboard prints Z
      {SDLK_q, SDL_SCANCODE_A, Key::A},
      {SDLK_s, SDL_SCANCODE_S, Key::S},
      {SDLK_d, SDL_SCANCODE_D, Key::D},
      {SDLK_UP, SDL_SCANCODE_UP, Key::Up},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, Key::Right},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, Key::Space},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDLK_F11, SDL_SCANCODE_F11, Key::F11},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::LeftShift},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, Key::LeftControl},
      {SDLK_c, SDL_SCANCODE_C, Key::C},
      {SDLK_e, SDL_SCANCODE_E, Key::E},
      {SDLK_q, SDL_SCANCODE_Q, Key::Q},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Enter},
  };
  for (const Case& c : cases) {
    Input::Reset();
    EXPECT_TRUE(HandleSdlEvent(KeyEvent(SDL_KEYDOWN, c.sym, c.scancode), kWindow)) << int(c.key);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(c.key)) << int(c.key);
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << int(c.key);
    HandleSdlEvent(KeyEvent(SDL_KEYUP, c.sym, c.scancode), kWindow);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(c.key)) << int(c.key);
    EXPECT_TRUE(Input::GetKeyUp(c.key)) << int(c.key);
  }
  EXPECT_FALSE(HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5), kWindow));
}

TEST_F(SdlInputTest, AKeyTappedBetweenTwoFramesIsSeen) {
  // About 12 ms down: both events arrive before the next frame reads the input.
  HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), kWindow);
  HandleSdlEvent(KeyEvent(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), kWindow);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfEverything) {
  HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W), kWindow);
  HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), kWindow);
  HandleSdlEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), kWindow);
  // Takes the presses out in a frame of their own, so that the next list holds just what the focus
  // loss caused.
  NextFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(HandleSdlEvent(focus, kWindow));
  auto events = NextFrame();
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // One release is for the mouse button and one for the finger; the W key is let go without a
  // pointer event.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PointerEvent::Type::Up);
  EXPECT_EQ(events[1].type, PointerEvent::Type::Up);
  EXPECT_EQ(events[1].pointerId, 1);
  // The focus event carries no position, so the release has to use the finger's last one: 0.5 *
  // 800 = 400 and 0.5 * 600 = 300.
  EXPECT_EQ(events[1].position, Vec2(400, 300));
}

TEST_F(SdlInputTest, TheLeftStickWalksWithADeadZone) {
  struct Case {
    Sint16 x, y;
    Vec2 stick;
  } cases[] = {
      {32767, 0, {1, 0}},
      {0, -32767, {0, 1}},    // pushed away from the player: forward
      {0, 32767, {0, -1}},
      {4000, -4000, {0, 0}},  // a resting thumb, inside the dead zone
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(HandleSdlEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, c.x), kWindow));
    // Each axis arrives in its own event and keeps its value until the next one, so every case
    // sends both. Without the zero for x, the second case would still have the first one's 32767.
    // SDL's y grows downwards, hence the flipped sign in the expected stick.
    EXPECT_TRUE(HandleSdlEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, c.y), kWindow));
    Vec2 got = Input::GamepadStick();
    EXPECT_NEAR(got.x, c.stick.x, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(got.y, c.stick.y, 1e-3) << c.x << "," << c.y;
  }
  HandleSdlEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 16000), kWindow);
  HandleSdlEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, 0), kWindow);
  float half = Input::GamepadStick().x;
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.5f) << "rescaled past the dead zone";

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // The id must match the pad that moved the stick. The stick was left at 16000, so the zero read
  // below can come only from the removal, not from an axis event.
  removed.cdevice.which = 3;
  EXPECT_TRUE(HandleSdlEvent(removed, kWindow));
  EXPECT_EQ(Input::GamepadStick(), Vec2(0)) << "an unplugged pad stops walking";
}

TEST_F(SdlInputTest, TheRightStickLooksAtAFixedSpeed) {
  HandleSdlEvent(Axis(0, SDL_CONTROLLER_AXIS_RIGHTX, 32767), kWindow);
  HandleSdlEvent(Axis(0, SDL_CONTROLLER_AXIS_RIGHTY, 0), kWindow);
  // A stick held still sends no more events, so its look is made by polling with the time passed:
  // at full tilt, 0.05 s gives a twentieth of the speed per second. The poll comes before
  // BeginFrame, which makes the result readable in that frame.
  PollGamepadLook(0.05f);
  Input::BeginFrame();
  EXPECT_NEAR(Input::ExtraLook().x, kGamepadLookPixelsPerSecond * 0.05f, 1e-3);
  EXPECT_NEAR(Input::ExtraLook().y, 0.0f, 1e-3);

  // The x axis would otherwise stay at full tilt from the first part of the test.
  HandleSdlEvent(Axis(0, SDL_CONTROLLER_AXIS_RIGHTX, 0), kWindow);
  HandleSdlEvent(Axis(0, SDL_CONTROLLER_AXIS_RIGHTY, -32767), kWindow);
  PollGamepadLook(0.02f);
  Input::BeginFrame();
  EXPECT_NEAR(Input::ExtraLook().y, kGamepadLookPixelsPerSecond * 0.02f, 1e-3) << "stick up looks up";

  // 3000 of 32767 is about 0.09 of full travel, which counts as rest. The exact zero also shows
  // that nothing of the previous frame's look carries over.
  HandleSdlEvent(Axis(0, SDL_CONTROLLER_AXIS_RIGHTY, 3000), kWindow);
  PollGamepadLook(0.02f);
  Input::BeginFrame();
  EXPECT_EQ(Input::ExtraLook(), Vec2(0));
}

TEST_F(SdlInputTest, PadButtonsPressKeys) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  EXPECT_TRUE(HandleSdlEvent(e, kWindow));
  // Read with no BeginFrame after the event: the held state must follow the button at once, both
  // here and on its release.
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  e.type = SDL_CONTROLLERBUTTONUP;
  HandleSdlEvent(e, kWindow);
  EXPECT_FALSE(Input::GetKey(Key::Escape));
}

}  // namespace
