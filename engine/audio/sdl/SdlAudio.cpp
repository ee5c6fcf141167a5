#include "engine/audio/sdl/SdlAudio.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/platform/QuietStderr.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

namespace engine {

namespace {

bool running = false;

// Every call from the game takes the device lock; SDL holds the same lock while the callback
// mixes, so the mixer is never touched by two threads at once.
class SdlAudioBackend : public AudioBackend {
 public:
  ~SdlAudioBackend() override {
    if (device) SDL_CloseAudioDevice(device);  // waits for the callback to finish
    running = false;
  }

  // Called once the device is open (and still paused, so the callback is not running yet).
  void Attach(SDL_AudioDeviceID openedDevice, int rate) {
    device = openedDevice;
    mixer = std::make_unique<Mixer>(rate);
  }
  void Resume() { SDL_PauseAudioDevice(device, 0); }

  static void Callback(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    if (!backend->mixer) {
      std::memset(stream, 0, size_t(bytes));
      return;
    }
    backend->mixer->Render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
  }

  int SampleRate() const override { return mixer ? mixer->SampleRate() : 44100; }

  VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                     const VoiceParams& params) override {
    Lock lock(device);
    return mixer->Start(std::move(clip), offsetSeconds, params);
  }
  void SetVoice(VoiceId voice, const VoiceParams& params) override {
    Lock lock(device);
    mixer->Set(voice, params);
  }
  void SetVoicePaused(VoiceId voice, bool paused) override {
    Lock lock(device);
    mixer->SetVoicePaused(voice, paused);
  }
  void StopVoice(VoiceId voice) override {
    Lock lock(device);
    mixer->Stop(voice);
  }
  void SetPaused(bool paused) override {
    Lock lock(device);
    mixer->SetPaused(paused);
  }
  void SetMasterGain(float gain) override {
    Lock lock(device);
    mixer->SetMasterGain(gain);
  }

 private:
  struct Lock {
    explicit Lock(SDL_AudioDeviceID d) : d(d) { SDL_LockAudioDevice(d); }
    ~Lock() { SDL_UnlockAudioDevice(d); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    SDL_AudioDeviceID d;
  };

  SDL_AudioDeviceID device = 0;
  std::unique_ptr<Mixer> mixer;
};

}  // namespace

bool StartSdlAudio() {
  if (running) return true;
  auto backend = std::make_unique<SdlAudioBackend>();
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms a buffer: footsteps stay in step with the picture
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  bool started = false;
  SDL_AudioDeviceID device = 0;
  {
    // Without a sound card the sound libraries print their own error lines while SDL tries
    // them in turn; the one line below says what a player needs to know.
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Only the rate may differ from what we ask; SDL converts anything else for us.
    if (started) device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  }
  if (!started) {
    Log::Warning(std::string("no sound: ") + SDL_GetError() + "; the game runs silent");
    return false;
  }
  if (device == 0) {
    Log::Warning(std::string("no sound device: ") + SDL_GetError() + "; the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  backend->Attach(device, have.freq > 0 ? have.freq : want.freq);
  SdlAudioBackend* raw = backend.get();
  SetAudioBackend(std::move(backend));  // also applies the master volume
  raw->Resume();
  running = true;
  const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?";
  Log::Info("audio: " + driver + " at " + std::to_string(have.freq) + " Hz");
  return true;
}

void StopSdlAudio() {
  if (!running) return;
  SetAudioBackend(nullptr);  // closes the device
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioRunning() { return running; }

}  // namespace engine
