/*
 * Plays sound sources in a small test world and checks what reaches a silent backend and the event
 * log. The fixture loads the "room" scene from temporary content, takes hold of its looping radio
 * and runs one frame. Tests then instantiate sound resources or drive the radio, advance the world
 * through w, and read the backend's voices and the "sound" entries. Volume and pitch set on a
 * source reach its voice when a frame runs, so such a change is followed by w.Run before it is
 * checked. The backend, the master volume, the listener settings and the log are reached through
 * free or static functions, so what one test changes has to be put back or set up again for the
 * next.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventLog.h"
#include "engine/core/World.h"
#include "engine/script/Expression.h"
#include "tests/engine/audio/AudioTestContent.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using audio_test::AudioContent;
using testing_support::TestWorld;

namespace {

// Gives the current backend as a silent one, first installing the default through
// SetAudioBackend(nullptr) if another kind is in place. The final dereference relies on that
// default being a SilentAudioBackend. Call it again after a SetAudioBackend instead of keeping the
// reference, because the swap replaces the object it refers to.
SilentAudioBackend& Silent() {
  auto* silent = dynamic_cast<SilentAudioBackend*>(&CurrentAudioBackend());
  if (!silent) {
    SetAudioBackend(nullptr);
    silent = dynamic_cast<SilentAudioBackend*>(&CurrentAudioBackend());
  }
  return *silent;
}

// Copies the matching entries in log order. The copies are not const, so tests can index fields
// with [], and they stay as they were when more is logged or the log is cleared.
std::vector<EventLog::Entry> Events(const std::string& name) {
  std::vector<EventLog::Entry> out;
  for (const auto& e : EventLog::Entries()) {
    if (e.event == name) out.push_back(e);
  }
  return out;
}

// The voices of the silent backend playing `clip`.
std::vector<SilentAudioBackend::Voice> VoicesOf(const std::string& clip) {
  std::vector<SilentAudioBackend::Voice> out;
  for (const auto& [id, v] : Silent().Voices()) {
    if (v.clip == clip) out.push_back(v);
  }
  return out;
}

// Member order matters here: content is built before w, which needs its path, and destroyed after
// it, so the folder outlives the world that reads from it. The radio belongs to the scene and is a
// plain pointer, usable as long as the scene keeps the object.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Done before the scene loads, so that the radio's voice starts on the silent backend.
    Silent();
    SetMasterVolume(1.0f);
    // A failed ASSERT in SetUp makes gtest skip the test body, so tests can use radio without
    // checking it.
    ASSERT_TRUE(w->LoadSceneNow("room"));
    radio = w->Find("Radio")->GetComponent<AudioSource>();
    ASSERT_NE(radio, nullptr);
    w.Run(1);  // the radio's start is logged in its first frame
  }
  // The master volume lives outside the world, and one test leaves it at 0.4; resetting it keeps
  // that from reaching whatever runs next.
  void TearDown() override { SetMasterVolume(1.0f); }

  AudioContent content;
  TestWorld w{content.Path()};
  AudioSource* radio = nullptr;
};

TEST_F(AudioSourceTest, OneShotResourcePlaysLogsItselfAndGoesAwayAfterItsClip) {
  EventLog::Clear();
  GameObject* sound = w->Instantiate("Sound/blip", Vec3(1, 2, 3), IdentityQuat());
  ASSERT_NE(sound, nullptr);
  // The Ref turns false once the object is gone. The raw pointer cannot tell, so the later checks
  // go through ref.
  Ref<GameObject> ref(sound);
  w.Run(1);

  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].fields["clip"], "blip");
  EXPECT_EQ(sounds[0].fields["resource"], "Sound/blip");
  EXPECT_EQ(sounds[0].fields["object"], "blip(Clone)");
  EXPECT_EQ(sounds[0].fields["position"], nlohmann::json({1.0, 2.0, 3.0}));
  // It follows the world's own entry for the instance.
  const auto& all = EventLog::Entries();
  // Index of the first entry with this name, or -1 if there is none; a smaller index means logged
  // earlier.
  auto at = [&](const std::string& name) {
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].event == name) return int(i);
    }
    return -1;
  };
  EXPECT_LT(at("instantiated"), at("sound"));
  EXPECT_EQ(VoicesOf("blip").size(), 1u);

  // One frame plus 0.4 s is still inside the 0.5 s clip. Another 0.15 s brings the total past 0.55
  // s, so the clip has ended and destroyWhenDone has taken effect.
  w.RunSeconds(0.4f);
  EXPECT_TRUE(ref) << "still playing its 0.5 s clip";
  w.RunSeconds(0.15f);
  EXPECT_FALSE(ref) << "removed once the clip has played";
  EXPECT_TRUE(VoicesOf("blip").empty());
}

// The entry is written when the frame runs and not inside Instantiate, so a position set between
// the two is the one recorded. Logging at creation would give the resource's starting position
// instead.
TEST_F(AudioSourceTest, ASoundMovedRightAfterItWasCreatedIsLoggedWhereItIs) {
  EventLog::Clear();
  GameObject* sound = w->Instantiate("Sound/blip");
  sound->transform.SetPosition(Vec3(-4, 0, 9));
  w.Run(1);
  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].fields["position"], nlohmann::json({-4.0, 0.0, 9.0}));
}

// The resource names a clip that has no recipe. Its object must still go away, because code that
// creates one-shots does not keep track of them and they would pile up in the scene.
TEST_F(AudioSourceTest, ASoundWithoutAUsableClipStillRemovesItself) {
  EventLog::Clear();
  GameObject* sound = w->Instantiate("Sound/broken");
  ASSERT_NE(sound, nullptr);
  Ref<GameObject> ref(sound);
  w.Run(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Events("sound").size(), 0u) << "nothing was heard, so nothing is logged";
}

// After 3.5 s the 1 s clip has gone round three times and stands at 0.5 s; the frame run by SetUp
// fits in the 0.02 tolerance. The log is not cleared here, so the one entry counted is the radio's
// start, and going round adds no more.
TEST_F(AudioSourceTest, ALoopingSourceKeepsPlayingAndIsLoggedOnce) {
  w.RunSeconds(3.5f);
  EXPECT_TRUE(radio->IsPlaying());
  EXPECT_NEAR(radio->PlaybackTime(), 0.5f, 0.02f);
  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].fields["object"], "Radio");
  EXPECT_FALSE(sounds[0].fields.contains("resource")) << "a scene object, not a resource";
  ASSERT_EQ(VoicesOf("hum").size(), 1u);
  EXPECT_TRUE(VoicesOf("hum")[0].params.loop);
}

// The expected seconds are 0.5 s of game time multiplied by the pitch: 2.5 gives 1.25 s, more than
// the 1 s clip holds, so that voice must be gone, while 0.5 gives 0.25 s.
TEST_F(AudioSourceTest, VolumeAndPitchReachTheVoice) {
  struct Case {
    float volume, pitch;
    float seconds;      // of the 1 s clip "long" that pass in 0.5 s of game time
  } cases[] = {{1.0f, 1.0f, 0.5f}, {0.25f, 1.0f, 0.5f}, {0.6f, 2.5f, 1.25f}, {1.0f, 0.5f, 0.25f}};
  for (const Case& c : cases) {
    GameObject* obj = w->CreateObject("Speaker");
    auto* s = obj->AddComponent<AudioSource>();
    s->clip = "long";
    s->volume = c.volume;
    s->pitch = c.pitch;
    s->Play();
    w.RunSeconds(0.5f);
    auto voices = VoicesOf("long");
    if (c.seconds >= 1.0f) {
      EXPECT_TRUE(voices.empty()) << "pitch " << c.pitch << " plays the clip through faster";
      EXPECT_FALSE(s->IsPlaying());
    } else {
      ASSERT_EQ(voices.size(), 1u);
      EXPECT_FLOAT_EQ(voices[0].params.gain, c.volume);
      EXPECT_FLOAT_EQ(voices[0].params.pitch, c.pitch);
      EXPECT_NEAR(s->PlaybackTime(), c.seconds, 0.02f);
    }
    // The object is removed and a frame run before the next case, which expects to find a single
    // voice playing "long".
    w->Destroy(obj);
    w.Run(1);
  }
}

TEST_F(AudioSourceTest, AVolumeChangedWhilePlayingIsHeardNextFrame) {
  w.Run(1);
  radio->volume = 0.0f;  // a figure that stops walking silences its steps
  w.Run(1);
  // Here at(0) also proves that the voice still exists at gain 0, as it would throw on an empty
  // list.
  EXPECT_FLOAT_EQ(VoicesOf("hum").at(0).params.gain, 0.0f);
  radio->volume = 1.0f;
  w.Run(1);
  EXPECT_FLOAT_EQ(VoicesOf("hum").at(0).params.gain, 1.0f);
  EXPECT_TRUE(radio->IsPlaying()) << "volume 0 keeps the loop going";
}

TEST_F(AudioSourceTest, ATimeScaleOfZeroHoldsEverythingAndResumingGoesOn) {
  GameObject* sound = w->Instantiate("Sound/long");
  Ref<GameObject> ref(sound);
  auto* s = sound->GetComponent<AudioSource>();
  w.RunSeconds(0.3f);
  EXPECT_NEAR(s->PlaybackTime(), 0.3f, 0.02f);

  w->time.timeScale = 0.0f;  // what the pause panel does
  // The frames keep coming while game time stands still, so playback has to follow the scaled time
  // and not the number of frames.
  w.Run(120);
  EXPECT_TRUE(ref) << "a paused game keeps its sounds";
  EXPECT_NEAR(s->PlaybackTime(), 0.3f, 0.02f);
  EXPECT_NEAR(radio->PlaybackTime(), 0.3f, 0.02f);
  EXPECT_TRUE(Silent().Paused());

  w->time.timeScale = 1.0f;
  w.RunSeconds(0.3f);
  EXPECT_FALSE(Silent().Paused());
  EXPECT_NEAR(s->PlaybackTime(), 0.6f, 0.02f);
  // 0.3 + 0.3 + 0.45 s makes 1.05 s of unpaused time, just over the clip's 1 s. Had the 120 held
  // frames counted, the sound would have ended long before.
  w.RunSeconds(0.45f);
  EXPECT_FALSE(ref) << "and ends when the rest of its clip has played";
}

TEST_F(AudioSourceTest, PlayOneShotPlaysOverTheClipAtItsOwnScale) {
  w.Run(1);
  // Drops the entry for the radio's own start, leaving the one-shot's as the single "sound" entry.
  EventLog::Clear();
  radio->PlayOneShot("blip", 0.5f);
  w.Run(1);
  auto shots = VoicesOf("blip");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(shots[0].params.gain, 0.25f) << "source volume 0.5 times the one-shot's 0.5";
  EXPECT_FALSE(shots[0].params.loop);
  EXPECT_EQ(VoicesOf("hum").size(), 1u);
  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].fields["clip"], "blip");
  EXPECT_EQ(sounds[0].fields["object"], "Radio");

  w.RunSeconds(0.6f);
  EXPECT_TRUE(VoicesOf("blip").empty());
  EXPECT_TRUE(radio->IsPlaying()) << "the loop goes on";
}

// The blip is started just before the pause so that Pause, UnPause and Stop are seen to cover
// one-shots as well as the main clip. The radio's clock reads 0.4 s before and after the held
// second, then 0.6 s.
TEST_F(AudioSourceTest, PauseStopAndPlayAgain) {
  w.RunSeconds(0.4f);
  radio->PlayOneShot("blip");
  radio->Pause();
  EXPECT_FALSE(radio->IsPlaying());
  w.RunSeconds(1.0f);
  EXPECT_NEAR(radio->PlaybackTime(), 0.4f, 0.02f);
  for (const auto& [id, v] : Silent().Voices()) EXPECT_TRUE(v.paused) << v.clip;
  radio->UnPause();
  w.RunSeconds(0.2f);
  EXPECT_NEAR(radio->PlaybackTime(), 0.6f, 0.02f);
  // The blip has played just 0.2 s of its 0.5 s by now, so an empty voice list is the work of Stop
  // and not of the clip running out.
  radio->Stop();
  EXPECT_FALSE(radio->IsPlaying());
  EXPECT_TRUE(Silent().Voices().empty()) << "Stop ends the one-shots too";
  radio->Play();
  w.Run(1);
  EXPECT_LT(radio->PlaybackTime(), 0.05f) << "Play starts from the beginning";
}

// No frame is run between the switches and the checks, so both must act at once. A switched-off
// object is looked up with FindIncludingInactive.
TEST_F(AudioSourceTest, SwitchingTheObjectOffSilencesItAndOnPlaysAgain) {
  w.RunSeconds(0.5f);
  w->Find("Radio")->SetActive(false);
  EXPECT_TRUE(VoicesOf("hum").empty());
  w->FindIncludingInactive("Radio")->SetActive(true);
  EXPECT_EQ(VoicesOf("hum").size(), 1u) << "play on awake starts it again";
}

TEST_F(AudioSourceTest, GameVolumeAndPauseApplyToEverySource) {
  w.Run(1);
  AudioListener::SetVolume(0.5f);
  w.Run(1);
  // The radio's own volume of 0.5 times the listener's 0.5.
  EXPECT_FLOAT_EQ(VoicesOf("hum").at(0).params.gain, 0.25f);
  AudioListener::SetVolume(0.0f);  // the pause panel
  w.Run(1);
  EXPECT_FLOAT_EQ(VoicesOf("hum").at(0).params.gain, 0.0f);
  AudioListener::SetVolume(1.0f);

  // Unlike a time scale of 0, this holds the sound while game time goes on: the world runs 0.5 s
  // and the radio's position must not move at all.
  AudioListener::SetPaused(true);
  float before = radio->PlaybackTime();
  w.RunSeconds(0.5f);
  EXPECT_TRUE(Silent().Paused());
  EXPECT_FLOAT_EQ(radio->PlaybackTime(), before);
  AudioListener::SetPaused(false);
  w.Run(1);
  EXPECT_FALSE(Silent().Paused());
}

// The level is kept apart from the backend and handed to a newly installed one, so 0.4 set on the
// old backend shows up as the new one's master gain. A value of 7 is brought down to 1.
TEST_F(AudioSourceTest, MasterVolumeGoesToTheOutputAndSurvivesABackendChange) {
  SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(Silent().MasterGain(), 0.3f);
  SetMasterVolume(7.0f);
  EXPECT_FLOAT_EQ(MasterVolume(), 1.0f) << "clamped";
  SetMasterVolume(0.4f);
  SetAudioBackend(std::make_unique<SilentAudioBackend>());
  EXPECT_FLOAT_EQ(Silent().MasterGain(), 0.4f);
}

// A fresh backend has no voices. In the next frame the source starts its voice there at its own
// position, about 0.25 s, instead of at 0, and does so without logging a second "sound" entry.
TEST_F(AudioSourceTest, ANewBackendTakesOverWhatPlaysWhereItIs) {
  w.RunSeconds(0.25f);
  SetAudioBackend(std::make_unique<SilentAudioBackend>());
  EXPECT_TRUE(Silent().Voices().empty());
  w.Run(1);
  auto voices = VoicesOf("hum");
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_NEAR(voices[0].offset, 0.25, 0.02);
  EXPECT_EQ(Events("sound").size(), 1u) << "moving over is not a new sound";
}

// The sound fades between 2 and 20 units, and the cases lie 1.5, 25 and 6 units from the origin,
// where the listener stands. A gain of -1 in the table is a marker for "somewhere between 0.05 and
// 0.6".
TEST_F(AudioSourceTest, SpatialSoundsFadeWithDistanceAndPanToTheirSide) {
  struct Case {
    Vec3 at;
    float gain, pan;  // expected; pan sign only (-1, 0, 1)
  } cases[] = {
      {{0, 0, 1.5f}, 1.0f, 0},     // within minDistance, straight ahead
      {{0, 0, 25}, 0.0f, 0},       // beyond maxDistance
      {{6, 0, 0}, -1, 1},          // to the right: softer, panned right
      {{-6, 0, 0}, -1, -1},        // to the left
  };
  for (const Case& c : cases) {
    GameObject* sound = w->Instantiate("Sound/near", c.at, IdentityQuat());
    w.Run(1);
    auto voices = VoicesOf("long");
    ASSERT_EQ(voices.size(), 1u);
    const VoiceParams& p = voices[0].params;
    if (c.gain >= 0) {
      EXPECT_NEAR(p.gain, c.gain, 1e-4) << ToString(c.at);
    } else {
      EXPECT_GT(p.gain, 0.05f);
      EXPECT_LT(p.gain, 0.6f);
    }
    if (c.pan == 0) {
      EXPECT_NEAR(p.pan, 0.0f, 1e-4) << ToString(c.at);
    } else {
      // Multiplying by the expected sign checks side and strength together: a pan of -0.8 on the
      // left gives 0.8, while a pan to the wrong side gives a negative number and fails.
      EXPECT_GT(p.pan * c.pan, 0.5f) << ToString(c.at);
    }
    w->Destroy(sound);
    w.Run(1);
  }
}

TEST(AudioDistance, GainFallsFromMinToMaxDistance) {
  EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(0.5f, 1, 10), 1.0f);
  EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(1.0f, 1, 10), 1.0f);
  EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(10.0f, 1, 10), 0.0f);
  EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(50.0f, 1, 10), 0.0f);
  // Starts at the full gain reached at the minimum distance. The steps of 0.5 from 1.5 to 9.5 must
  // then fall strictly, so a flat stretch fails too.
  float last = 1.0f;
  for (float d = 1.5f; d < 10.0f; d += 0.5f) {
    float g = AudioSystem::DistanceGain(d, 1, 10);
    EXPECT_LT(g, last) << "falls steadily at " << d;
    last = g;
  }
  EXPECT_GT(AudioSystem::DistanceGain(2.0f, 1, 10), 0.4f) << "falls like 1/d, steep near the source";
}

// The expression is parsed once and evaluated against the world twice, so the second result has to
// come from the radio's state at that moment. No frame is needed after Stop.
TEST_F(AudioSourceTest, ScriptsAskWhetherAnObjectPlays) {
  std::string error;
  auto expr = ParseExpression("playing Radio", error);
  ASSERT_TRUE(expr) << error;
  w.Run(1);
  EXPECT_EQ(expr->Evaluate(w.World()), true);
  radio->Stop();
  EXPECT_EQ(expr->Evaluate(w.World()), false);
}

// The first clip name has no recipe file; the second contains a path and is refused as a name,
// which is why the two messages differ. The sink points at a local list, so it is taken out again
// before that list goes out of scope.
TEST_F(AudioSourceTest, AMisspeltClipIsAContentError) {
  audio_test::WriteJson(content.Path() / "resources" / "Bad.json",
                        {{"components", {{{"type", "AudioSource"}, {"clip", "nosuchclip"}}}}});
  audio_test::WriteJson(content.Path() / "resources" / "Worse.json",
                        {{"components", {{{"type", "AudioSource"}, {"clip", "../blip"}}}}});
  ContentErrors errors;
  w.GetContent().SetErrorSink(&errors);
  w->Instantiate("Bad");
  w->Instantiate("Worse");
  w.GetContent().SetErrorSink(nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].file, "resources/Bad.json");
  EXPECT_EQ(errors[0].key, "AudioSource.clip");
  EXPECT_NE(errors[0].message.find("sounds/nosuchclip.json"), std::string::npos) << errors[0].message;
  EXPECT_NE(errors[1].message.find("not a sound clip name"), std::string::npos) << errors[1].message;
}

}  // namespace
