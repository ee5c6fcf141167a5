// The walking bob's curve and cycle, and the landing dip's timed offset.
#include "game/player/HeadBob.h"
#include "game/player/LandingDip.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(HeadBobTest, TheCurvePassesItsPointsSmoothlyAndRepeats) {
  HeadBob bob;
  bob.Setup(Vec3(0, 0.7f, 0), 5.0f);
  for (const Vec2& p : bob.curve) EXPECT_NEAR(bob.Evaluate(p.x), p.y, 1e-5f) << p.x;
  // One period of the default curve is 2: it repeats, before and after.
  for (float t : {0.1f, 0.37f, 0.8f, 1.26f, 1.9f}) {
    EXPECT_NEAR(bob.Evaluate(t + 2.0f), bob.Evaluate(t), 1e-4f) << t;
    EXPECT_NEAR(bob.Evaluate(t - 4.0f), bob.Evaluate(t), 1e-4f) << t;
  }
  // Smooth: no step between neighbouring samples, and it stays within its points' range.
  float previous = bob.Evaluate(0);
  for (int i = 1; i <= 400; ++i) {
    float v = bob.Evaluate(float(i) * 0.01f);
    EXPECT_LT(std::abs(v - previous), 0.05f) << i;
    EXPECT_LE(std::abs(v), 1.0f + 1e-4f) << i;
    previous = v;
  }
  // Half way up the first rise, a sine-like curve is well above the straight line's 0.5.
  EXPECT_GT(bob.Evaluate(0.25f), 0.6f);
}

TEST(HeadBobTest, OddCurvesFallBackSafely) {
  HeadBob bob;
  bob.curve = {{1.0f, 0.5f}, {0.0f, -0.5f}};  // out of order in the scene
  bob.Setup(Vec3(0), 1.0f);
  EXPECT_NEAR(bob.Evaluate(0.0f), -0.5f, 1e-5f);
  EXPECT_NEAR(bob.Evaluate(1.0f - 1e-4f), 0.5f, 1e-3f);
  bob.curve = {{0.3f, 0.25f}};
  EXPECT_EQ(bob.Evaluate(7.0f), 0.25f);
  bob.curve.clear();
  EXPECT_EQ(bob.Evaluate(0.5f), 0.0f);
}

TEST(HeadBobTest, SwaysOnceEveryTwoStepsAndDipsOnceEveryStep) {
  HeadBob bob;
  const Vec3 rest(0.0f, 0.7f, 0.1f);
  const float interval = 5.0f;
  bob.Setup(rest, interval);
  // 5 units a second: one step interval per second, sampled at 100 Hz for 4 s.
  int swaySignChanges = 0, dips = 0;
  float lastX = 0, lastY = rest.y, lastSlopeY = 0;
  for (int i = 0; i < 400; ++i) {
    Vec3 p = bob.DoHeadBob(5.0f, 0.01f);
    EXPECT_EQ(p.z, rest.z);
    EXPECT_LE(std::abs(p.x - rest.x), bob.horizontalRange + 1e-5f);
    EXPECT_LE(std::abs(p.y - rest.y), bob.verticalRange + 1e-5f);
    if (i > 0 && (p.x - rest.x) * lastX < 0) ++swaySignChanges;
    float slopeY = p.y - lastY;
    if (i > 1 && lastSlopeY < 0 && slopeY >= 0) ++dips;  // the bottom of a dip
    lastX = p.x - rest.x;
    lastY = p.y;
    lastSlopeY = slopeY;
  }
  EXPECT_EQ(dips, 4);            // one per step
  EXPECT_EQ(swaySignChanges, 3);  // left, right, left, right over four steps
  // Without speed, or with a zero interval, it stays where it is.
  HeadBob still;
  still.Setup(rest, 0.0f);
  Vec3 a = still.DoHeadBob(5.0f, 0.1f);
  EXPECT_EQ(still.DoHeadBob(5.0f, 0.1f), a);
}

// Runs the dip as the controller does: a coroutine owned by a behaviour.
class DipOwner : public engine::Behaviour {
 public:
  LandingDip dip;
  static void Bind(engine::TypeBuilder<DipOwner>&) {}
};

TEST(LandingDipTest, GoesDownAndBackWithinItsDuration) {
  testing_support::TestWorld w(testing_support::FixtureContent("movement"), false);
  engine::GameObject* go = w->CreateObject("Dipper");
  DipOwner* owner = go->AddComponent<DipOwner>();
  owner->dip.amount = 0.1f;
  owner->dip.duration = 0.2f;
  owner->StartCoroutine(owner->dip.DoBobCycle(&w->time));
  float deepest = 0;
  float previous = 0;
  bool comingBack = false;
  for (int i = 0; i < 11; ++i) {  // 0.183 s of 100 ms down, 100 ms up
    w.Run(1, 1.0f / 60.0f);
    float o = owner->dip.Offset();
    if (o < previous) comingBack = true;
    if (comingBack) {
      EXPECT_LE(o, previous + 1e-6f) << "down once, then up";
    }
    deepest = std::max(deepest, o);
    previous = o;
  }
  EXPECT_NEAR(deepest, 0.1f, 0.02f);
  EXPECT_TRUE(comingBack);
  w.Run(2, 1.0f / 60.0f);
  EXPECT_EQ(owner->dip.Offset(), 0.0f);

  // A new dip while one runs starts over; Reset ends it at once.
  owner->StartCoroutine(owner->dip.DoBobCycle(&w->time));
  w.Run(6, 1.0f / 60.0f);
  float mid = owner->dip.Offset();
  EXPECT_GT(mid, 0.05f);
  owner->StartCoroutine(owner->dip.DoBobCycle(&w->time));
  w.Run(1, 1.0f / 60.0f);
  EXPECT_LT(owner->dip.Offset(), mid) << "the newer dip is at its start";
  owner->dip.Reset();
  EXPECT_EQ(owner->dip.Offset(), 0.0f);
  w.Run(3, 1.0f / 60.0f);
  EXPECT_EQ(owner->dip.Offset(), 0.0f);
}

}  // namespace
}  // namespace game
