/*
 * Checks the figures' animation by setting an Animator's bools, running the world for a while and
 * measuring the transforms of named parts. The tests judge what can be seen, such as angles,
 * heights and stride counts, next to the state names and blend weights, so keyframes may change as
 * long as the motion keeps its character. Helpers find a part by name and sample it once a frame.
 * A bool takes effect only when a frame runs, so tests run the world between setting and
 * measuring, usually long enough for the blend to finish.
 */
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/script/Expression.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using testing_support::GameContent;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Walks the hierarchy with a stack and returns the first part of that name. A missing part fails
// the test but yields the root, so the caller still has a valid reference and the remaining checks
// run.
Transform& Part(GameObject& figure, const std::string& name) {
  std::vector<Transform*> stack{&figure.transform};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->GetGameObject().Name() == name) return *t;
    for (Transform* c : t->Children()) stack.push_back(c);
  }
  ADD_FAILURE() << "no part " << name;
  return figure.transform;
}

// Signed pitch of a part relative to its parent, degrees (for pitches within ±90).
float Pitch(const Transform& t) { return DeltaAngle(0.0f, t.LocalEulerAngles().x); }
// How far a part has turned a direction of its own away from where it points at rest.
float TurnedFrom(const Transform& t, const Vec3& direction) {
  // A twist about the direction itself does not show, so choose one across the joint's axis: down
  // for a hanging arm, forward for fingers.
  return AngleBetween(t.LocalRotation() * direction, direction);
}

// How far a part's local rotation swings over `seconds`, degrees.
float Swing(TestWorld& w, Transform& part, float seconds) {
  // Measured from the pose at the time of the call, not from end to end. A leg going 20 degrees
  // each way gives about 40 if the call comes at one end, but 20 from the middle.
  Quat first = part.LocalRotation();
  float widest = 0;
  for (float t = 0; t < seconds; t += kFrame) {
    w.Run(1, kFrame);
    widest = std::max(widest, AngleBetween(first, part.LocalRotation()));
  }
  return widest;
}

// Gives each test a world of its own with the game's content. Figures are made at the origin
// without rotation, so the tests can read world heights and z values as the figure's own.
class FigureTest : public ::testing::Test {
 protected:
  GameObject& Make(const std::string& resource) {
    GameObject* obj = w->Instantiate(resource, Vec3(0), IdentityQuat());
    EXPECT_NE(obj, nullptr) << resource;
    return *obj;
  }
  TestWorld w{GameContent()};
};

TEST_F(FigureTest, LegsSwingWhileWalkingAndStayStillWhileIdle) {
  GameObject& ma = Make("Figures/Grandma");
  auto* anim = ma.GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  anim->SetBool("walk", true);
  // Longer than the fifth of a second a blend takes, so the swing measured next is the walk alone.
  w.RunSeconds(0.3f);
  Transform& leg = Part(ma, "LegL");
  EXPECT_GT(Swing(w, leg, 1.2f), 30.0f) << "a stride swings the leg well forward and back";
  EXPECT_EQ(anim->ActiveState(), "walk");

  anim->SetBool("walk", false);
  anim->SetBool("idle", true);
  // Lets the walk fade out first; its last leg movement would otherwise count as swing while idle.
  w.RunSeconds(0.5f);
  EXPECT_LT(Swing(w, leg, 2.0f), 2.0f) << "standing: the legs keep still";
  EXPECT_GT(Swing(w, Part(ma, "Torso"), 4.0f), 1.0f) << "but she breathes";
}

TEST_F(FigureTest, StatesBlendOverAFifthOfASecond) {
  GameObject& ma = Make("Figures/Grandma");
  auto* anim = ma.GetComponent<Animator>();
  anim->SetBool("idle", true);
  w.RunSeconds(0.5f);
  // Both bools change before any frame runs, so the blend goes straight from idle to attack.
  anim->SetBool("idle", false);
  anim->SetBool("attack", true);
  Transform& arm = Part(ma, "ArmR");
  Quat last = arm.LocalRotation();
  float biggestStep = 0;
  // Six frames of 1/60 s are 0.1 s, half of the 0.2 s blend, so the weight should be near 0.5.
  for (int i = 0; i < 6; ++i) {
    w.Run(1, kFrame);
    biggestStep = std::max(biggestStep, AngleBetween(last, arm.LocalRotation()));
    last = arm.LocalRotation();
  }
  float halfway = anim->Weight("attack");
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f) << "a tenth of a second in, half blended";
  EXPECT_LT(biggestStep, 40.0f) << "no jump from one frame to the next";
  // Brings the total to about 0.25 s, past the end of the blend, where the weights must be exactly
  // 1 and 0.
  w.RunSeconds(0.15f);
  EXPECT_FLOAT_EQ(anim->Weight("attack"), 1.0f);
  EXPECT_FLOAT_EQ(anim->Weight("idle"), 0.0f);
}

TEST_F(FigureTest, AttackRaisesTheArmsAndStrikes) {
  GameObject& pa = Make("Figures/Grandpa");
  auto* anim = pa.GetComponent<Animator>();
  anim->SetBool("attack", true);
  // The blend must be over before sampling: an arm still near its hanging pose would give a small
  // angle and meet the struck limit without any blow.
  w.RunSeconds(0.3f);
  Transform& arm = Part(pa, "ArmL");
  // Running extremes, each started at the end it moves away from. The angle is 0 for an arm
  // hanging down and 180 for one pointing straight up.
  float raised = 0, struck = 180;
  for (float t = 0; t < 1.5f; t += kFrame) {
    w.Run(1, kFrame);
    float fromHanging = TurnedFrom(arm, vec3::down);
    raised = std::max(raised, fromHanging);
    struck = std::min(struck, fromHanging);
    EXPECT_GT((arm.LocalRotation() * vec3::down).z, -0.3f) << "the blows go forward";
  }
  EXPECT_GT(raised, 140.0f) << "raised above the head";
  EXPECT_LT(struck, 70.0f) << "then brought down in a blow";
}

TEST_F(FigureTest, SearchTurnsTheHeadBothWays) {
  GameObject& ma = Make("Figures/Grandma");
  ma.GetComponent<Animator>()->SetBool("search", true);
  w.RunSeconds(0.3f);
  Transform& head = Part(ma, "Head");
  float left = 0, right = 0;
  for (float t = 0; t < 3.0f; t += kFrame) {
    w.Run(1, kFrame);
    // DeltaAngle makes the yaw signed, so a head at 320 degrees counts as -40 and the two sides
    // can be told apart.
    float yaw = DeltaAngle(0.0f, head.LocalEulerAngles().y);
    left = std::min(left, yaw);
    right = std::max(right, yaw);
  }
  EXPECT_LT(left, -40.0f);
  EXPECT_GT(right, 40.0f);
}

TEST_F(FigureTest, DieFallsOverBackwardsAndStaysLying) {
  for (const char* figure : {"Figures/Grandma", "Figures/Grandpa"}) {
    GameObject& f = Make(figure);
    auto* anim = f.GetComponent<Animator>();
    anim->SetBool("walk", true);
    w.RunSeconds(0.5f);
    // walk stays set, so reaching die also shows which of two set bools wins.
    anim->SetBool("die", true);  // outranks walk
    EXPECT_EQ(anim->ActiveState(), "walk") << "until the next frame";
    w.RunSeconds(2.0f);
    EXPECT_EQ(anim->ActiveState(), "die");
    Transform& body = Part(f, "Body");
    Transform& head = Part(f, "Head");
    // The body's up axis points along -z when the figure lies on its back; falling on the face
    // would give a value near +1.
    EXPECT_LT(body.Up().z, -0.95f) << figure << ": lying on the back, head behind the feet";
    EXPECT_LT(head.Position().y, 0.45f) << figure;
    EXPECT_LT(head.Position().z, -1.2f) << figure;
    Vec3 lying = head.Position();
    w.RunSeconds(3.0f);
    EXPECT_LT(Distance(head.Position(), lying), 0.01f) << figure << ": and stays down";
    w->Destroy(&f);
    w.Run(1);
  }
}

TEST_F(FigureTest, TheDogEatsWithItsHeadDownAndDiesOnItsSide) {
  GameObject& dog = Make("Figures/Dog");
  auto* anim = dog.GetComponent<Animator>();
  Transform& head = Part(dog, "Head");
  w.RunSeconds(0.5f);
  EXPECT_EQ(anim->ActiveState(), "idle");
  // The idle head may have a pitch of its own, so eating is judged by the change from it.
  float standing = Pitch(head);

  anim->SetBool("isEat", true);
  w.RunSeconds(1.0f);
  EXPECT_EQ(anim->ActiveState(), "eat");
  EXPECT_GT(Pitch(head) - standing, 35.0f) << "muzzle down at the food";
  EXPECT_GT(Swing(w, Part(dog, "Jaw"), 1.0f), 8.0f) << "chewing";

  anim->SetBool("isEat", false);
  anim->SetBool("isWalking2", true);
  w.RunSeconds(0.3f);
  EXPECT_EQ(anim->ActiveState(), "run");
  EXPECT_GT(Swing(w, Part(dog, "LegFL"), 1.0f), 40.0f);

  anim->SetBool("die", true);
  w.RunSeconds(1.5f);
  // Lying on either side makes the up axis level, so its y is near 0; the test does not care which
  // side.
  EXPECT_LT(std::fabs(Part(dog, "Body").Up().y), 0.1f) << "lying on its side";
}

TEST_F(FigureTest, TheHandHoldsEachKindOfItemDifferently) {
  GameObject& hand = Make("Figures/Hand");
  auto* anim = hand.GetComponent<Animator>();
  Transform& arm = Part(hand, "Arm");
  Transform& fingers = Part(hand, "Fingers");
  struct Pose {
    std::string state;
    Vec3 position;
    Quat rotation;
    float curl;
  };
  std::vector<Pose> poses;
  // The empty name sets no bool and so gives the rest pose. The order fixes the indexes used
  // below: 3 is sawpos and 4 is wood.
  for (std::string b : {"", "pistol", "keypos", "sawpos", "wood"}) {
    for (const char* other : {"pistol", "keypos", "sawpos", "wood"}) anim->SetBool(other, false);
    if (!b.empty()) anim->SetBool(b, true);
    w.RunSeconds(0.5f);
    poses.push_back({anim->ActiveState(), arm.LocalPosition(), arm.LocalRotation(),
                     TurnedFrom(fingers, vec3::forward)});
  }
  EXPECT_EQ(poses[0].state, "rest");
  for (size_t i = 0; i < poses.size(); ++i) {
    for (size_t j = i + 1; j < poses.size(); ++j) {
      // A clear difference in either place or angle is enough, and all ten pairs of the five poses
      // are compared.
      bool apart = Distance(poses[i].position, poses[j].position) > 0.02f ||
                   AngleBetween(poses[i].rotation, poses[j].rotation) > 10.0f;
      EXPECT_TRUE(apart) << poses[i].state << " and " << poses[j].state << " look the same";
    }
  }
  EXPECT_GT(poses[3].curl, 80.0f) << "a fist round the tool's handle";
  EXPECT_LT(poses[4].curl, 30.0f) << "fingers open under a board";
}

// Strides in `seconds` while the figure is carried along +z at `metresPerSecond`.
int Strides(TestWorld& w, GameObject& figure, Transform& leg, float metresPerSecond, float seconds) {
  // Counts changes of sign in the leg's pitch. One stride swings through zero twice, so 9
  // crossings make 4 whole strides.
  int crossings = 0;
  float last = Pitch(leg);
  for (float t = 0; t < seconds; t += kFrame) {
    // The figure moves before the frame runs, so the Animator can see that step. At 2.2 m/s it is
    // about 0.037 m a frame.
    figure.transform.SetPosition(figure.transform.Position() + Vec3(0, 0, metresPerSecond * kFrame));
    w.Run(1, kFrame);
    float now = Pitch(leg);
    crossings += (last < 0) != (now < 0);
    last = now;
  }
  return crossings / 2;
}

TEST_F(FigureTest, GaitsKeepStepWithTheGround) {
  GameObject& ma = Make("Figures/Grandma");
  auto* anim = ma.GetComponent<Animator>();
  anim->SetBool("walk", true);
  Transform& leg = Part(ma, "LegL");
  w.RunSeconds(0.3f);
  int onTheSpot = Strides(w, ma, leg, 0.0f, 4.0f);
  // The count is thrown away; this run only lets the measured speed settle before the next one is
  // counted.
  Strides(w, ma, leg, 2.2f, 0.5f);  // getting up to speed
  int hurrying = Strides(w, ma, leg, 2.2f, 4.0f);
  EXPECT_GE(onTheSpot, 3);
  // Accepts a ratio from 1.5 to 2.5, since whole strides are coarse: 4 on the spot and 8 hurrying
  // give exactly 2.
  EXPECT_NEAR(float(hurrying) / float(onTheSpot), 2.0f, 0.5f) << onTheSpot << " then " << hurrying;
  EXPECT_NEAR(anim->GroundSpeed(), 2.2f, 0.1f);

  GameObject& dog = Make("Figures/Dog");
  auto* dogAnim = dog.GetComponent<Animator>();
  dogAnim->SetBool("isWalking", true);
  // The isWalking bool stays set throughout; only the speed over the ground changes the gait
  // shown, to run and back to walk.
  Strides(w, dog, Part(dog, "LegFL"), 9.0f, 1.0f);  // the chase speed
  EXPECT_EQ(dogAnim->ActiveState(), "run") << "too fast for a trot";
  Strides(w, dog, Part(dog, "LegFL"), 0.0f, 1.0f);
  EXPECT_EQ(dogAnim->ActiveState(), "walk");
}

TEST_F(FigureTest, APausedGameHoldsThePose) {
  GameObject& ma = Make("Figures/Grandma");
  ma.GetComponent<Animator>()->SetBool("walk", true);
  w.RunSeconds(0.4f);
  Transform& leg = Part(ma, "LegR");
  Quat held = leg.LocalRotation();
  w->time.timeScale = 0.0f;
  w.Run(30);
  EXPECT_LT(AngleBetween(held, leg.LocalRotation()), 1e-3f);
  // Running again shows that the pose was held by the pause and not by an animation that had
  // stopped.
  w->time.timeScale = 1.0f;
  w.Run(10);
  EXPECT_GT(AngleBetween(held, leg.LocalRotation()), 1.0f);
}

TEST_F(FigureTest, ScriptsReadTheStateShown) {
  GameObject& dog = Make("Figures/Dog");
  dog.SetName("Rex");
  dog.GetComponent<Animator>()->SetBool("isAttacking", true);
  // The state is chosen during a frame, so one must run before the script can read it.
  w.Run(1);
  std::string error;
  auto expr = ParseExpression("animstate Rex == \"attack\"", error);
  ASSERT_TRUE(expr) << error;
  EXPECT_EQ(expr->Evaluate(w.World()), true);
}

// Top of a figure above its feet: the highest corner of its meshes' bounding boxes.
float TopOf(GameObject& figure) {
  // Each mesh's eight corners go through its transform, since in a turned part any of them may be
  // the highest. An upright capsule at height 1 with y scale 0.5 tops out at 1.5.
  float top = -1e9f;
  std::vector<Transform*> stack{&figure.transform};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (auto* m = t->GetGameObject().GetComponent<MeshRenderer>()) {
      // Capsules and cylinders are 2 units tall before scaling, the other meshes 1.
      float halfHeight = m->mesh == "capsule" || m->mesh == "cylinder" ? 1.0f : 0.5f;
      for (float x : {-0.5f, 0.5f}) {
        for (float y : {-halfHeight, halfHeight}) {
          for (float z : {-0.5f, 0.5f}) top = std::max(top, t->TransformPoint(Vec3(x, y, z)).y);
        }
      }
    }
    for (Transform* c : t->Children()) stack.push_back(c);
  }
  return top;
}

TEST_F(FigureTest, EveryFigureBuildsCleanlyWithItsRigsParts) {
  struct Case {
    std::string resource;
    RigKind rig;
    float height;
  } cases[] = {{"Figures/Grandma", RigKind::Human, 1.65f},
               {"Figures/Grandpa", RigKind::Human, 1.75f},
               {"Figures/Dog", RigKind::Dog, 0.84f},
               {"Figures/Hand", RigKind::Hand, 0}};
  // Collects content errors from the figures built below, which are reported together at the end.
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  for (const Case& c : cases) {
    GameObject& f = Make(c.resource);
    auto* anim = f.GetComponent<Animator>();
    ASSERT_NE(anim, nullptr) << c.resource;
    EXPECT_EQ(anim->rig, c.rig) << c.resource;
    EXPECT_EQ(f.Components().size(), 1u) << c.resource << ": the figure is only the look";
    // Called only for the failure it records when a part is missing.
    for (const std::string& part : GetRig(c.rig).parts) Part(f, part);
    // A height of 0, as for the hand, means there is none to check.
    if (c.height > 0) {
      EXPECT_NEAR(TopOf(f), c.height, 0.06f) << c.resource;
    }
    if (c.rig == RigKind::Hand) {
      std::vector<Transform*> stack{&f.transform};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        EXPECT_EQ(t->GetGameObject().GetLayer(), Layer::Hand) << t->GetGameObject().Name();
        for (Transform* ch : t->Children()) stack.push_back(ch);
      }
    }
  }
  w.GetContent().SetErrorSink(nullptr);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

TEST(AnimatorContent, AnUnknownRigIsAContentError) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "resources");
  // The files are written before the TestWorld is made on this folder, and each temporary stream
  // closes at the end of its statement, so the contents are on disk by then.
  std::ofstream(dir.Path() / "buildlist.json") << "[]";
  std::ofstream(dir.Path() / "resources" / "Odd.json")
      << R"({"components": [{"type": "Animator", "rig": "horse"}]})";
  TestWorld w(dir.Path());
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  GameObject* odd = w->Instantiate("Odd");
  // The sink points at a local list that is destroyed before w, so it is detached once the load is
  // done.
  w.GetContent().SetErrorSink(nullptr);
  // A bad rig gives exactly one error and still an object, whose Animator falls back to
  // RigKind::None.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].key, "Animator.rig");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetComponent<Animator>()->rig, RigKind::None);
  odd->GetComponent<Animator>()->SetBool("gallop", true);  // a plain bool store, nothing to pose
  w.Run(2);
  EXPECT_TRUE(odd->GetComponent<Animator>()->GetBool("gallop"));
}

}  // namespace
