/*
 * Gives a test its own content on disk for as long as one AudioContent object lives. The
 * constructor makes a uniquely named folder and fills it with JSON through the helper functions,
 * Path hands the folder to the world under test, and the destructor deletes it. A world reading
 * from the folder must therefore be destroyed first.
 */
#pragma once
// A small content folder for the audio tests, written to a temporary folder: clips of known
// lengths, sound resources made from them and a room with a listener and a looping radio.
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace audio_test {

// The parent folders are made first, because an ofstream creates a file but not the folders above
// it.
inline void WriteJson(const std::filesystem::path& file, const nlohmann::json& value) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << value.dump(2);
}

// A plain tone of `seconds`.
inline nlohmann::json ToneRecipe(double seconds, bool loop = false) {
  nlohmann::json r = {{"duration", seconds},
                      {"normalize", 0.5},
                      {"layers", {{{"source", {{"type", "sine"}, {"freq", 440}}}}}}};
  if (loop) r["loop"] = true;
  return r;
}

inline nlohmann::json OneShot(const std::string& clip, nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json source = {{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", true},
                           {"destroyWhenDone", true}};
  // Keys in extra replace defaults of the same name and add the rest; "near" uses this to add its
  // distances.
  source.update(extra);
  return {{"components", {source}}};
}

// Not copyable, as two objects holding the same folder would both delete it.
class AudioContent {
 public:
  AudioContent() {
    // The braces make a JSON list with one scene name in it, not a plain string.
    WriteJson(root / "buildlist.json", {"room"});
    WriteJson(root / "sounds" / "blip.json", ToneRecipe(0.5));
    WriteJson(root / "sounds" / "long.json", ToneRecipe(1.0));
    WriteJson(root / "sounds" / "hum.json", ToneRecipe(1.0, true));
    WriteJson(root / "resources" / "Sound" / "blip.json", OneShot("blip"));
    WriteJson(root / "resources" / "Sound" / "long.json", OneShot("long"));
    WriteJson(root / "resources" / "Sound" / "near.json",
              OneShot("long", {{"spatial", true}, {"minDistance", 2}, {"maxDistance", 20}}));
    WriteJson(root / "resources" / "Sound" / "broken.json", OneShot("nosuchclip"));
    WriteJson(root / "scenes" / "room.json",
              {{"objects",
                {{{"name", "Ears"}, {"components", {{{"type", "AudioListener"}}}}},
                 {{"name", "Radio"},
                  {"position", {0, 0, 5}},
                  {"components",
                   {{{"type", "AudioSource"}, {"clip", "hum"}, {"loop", true}, {"volume", 0.5}}}}}}}});
  }
  ~AudioContent() {
    // With an error code remove_all reports a failure instead of throwing, which must not happen
    // in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  AudioContent(const AudioContent&) = delete;
  AudioContent& operator=(const AudioContent&) = delete;
  const std::filesystem::path& Path() const { return root; }

 private:
  static std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "panselhill-audio-XXXXXX").string();
    // mkdtemp overwrites the trailing X characters in place, so afterwards pattern holds the name
    // of the folder it made.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
  }
  // Initialised before the constructor body runs, which already writes below it.
  std::filesystem::path root = MakeFolder();
};

}  // namespace audio_test
