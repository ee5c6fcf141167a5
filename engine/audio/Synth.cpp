#include "engine/audio/Synth.h"

#include "engine/core/FieldLimits.h"
#include "engine/core/JsonText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <utility>

// The synthesiser has two halves: reading a recipe into plain structs (reporting every bad key
// and falling back to a safe value), then rendering those structs. Rendering never sees JSON.

namespace engine {

float AudioClip::Length() const {
  return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                        : 0.0f;
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

namespace {

using nlohmann::json;
using Errors = std::vector<std::string>;

constexpr double kTwoPi = 6.283185307179586;

// ---------------------------------------------------------------------------------------------
// Reading recipes

// Reads the keys of one JSON object, checking type and range, and afterwards reports every key
// that nobody asked for. Keys beginning with "//" are comments.
class Fields {
 public:
  Fields(const json& value, std::string path, Errors& errors)
      : value(value), path(std::move(path)), errors(errors) {
    if (!value.is_object())
      Report(this->path.empty() ? "recipe" : this->path,
             std::string("expected an object, got ") + value.type_name());
  }

  bool IsObject() const { return value.is_object(); }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  std::string PathOf(std::string_view key) const {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }

  void Report(const std::string& where, const std::string& message) const {
    errors.push_back(where + ": " + message);
  }

  // The value under `key`, marked as read; nullptr when absent.
  const json* Take(std::string_view key) {
    const json* found = Find(key);
    if (found) used.emplace_back(key);
    return found;
  }

  // A number in [min, max]; out-of-range values are reported and clamped.
  std::optional<float> OptionalNumber(std::string_view key, float min, float max) {
    const json* found = Take(key);
    if (!found) return std::nullopt;
    return CheckNumber(*found, PathOf(key), min, max);
  }

  float Number(std::string_view key, float fallback, float min, float max) {
    return OptionalNumber(key, min, max).value_or(fallback);
  }

  float RequiredNumber(std::string_view key, float fallback, float min, float max) {
    if (!Has(key)) Report(PathOf(key), "missing");
    return Number(key, fallback, min, max);
  }

  std::optional<float> CheckNumber(const json& number, const std::string& where, float min,
                                   float max) const {
    if (!number.is_number()) {
      Report(where, std::string("expected a number, got ") + number.type_name());
      return std::nullopt;
    }
    const double v = number.get<double>();
    std::string error;
    if (!FieldLimits{min, max}.Check(v, error)) {
      Report(where, error);
      return static_cast<float>(std::clamp(v, static_cast<double>(min), static_cast<double>(max)));
    }
    return static_cast<float>(v);
  }

  std::optional<std::int64_t> OptionalInteger(std::string_view key, std::int64_t min,
                                              std::int64_t max) {
    const json* found = Take(key);
    if (!found) return std::nullopt;
    if (!found->is_number_integer()) {
      Report(PathOf(key), std::string("expected a whole number, got ") +
                              (found->is_number() ? "a fraction" : found->type_name()));
      return std::nullopt;
    }
    const std::int64_t v = found->is_number_unsigned()
                               ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                     found->get<std::uint64_t>(), INT64_MAX))
                               : found->get<std::int64_t>();
    std::string error;
    if (!FieldLimits{double(min), double(max)}.Check(double(v), error)) {
      Report(PathOf(key), error);
      return std::clamp(v, min, max);
    }
    return v;
  }

  bool Bool(std::string_view key, bool fallback) {
    const json* found = Take(key);
    if (!found) return fallback;
    if (!found->is_boolean()) {
      Report(PathOf(key), std::string("expected true or false, got ") + found->type_name());
      return fallback;
    }
    return found->get<bool>();
  }

  // The index of the value among `options`, or `fallback` (reported when the key is present).
  int Choice(std::string_view key, int fallback, std::initializer_list<std::string_view> options) {
    const json* found = Take(key);
    if (!found) return fallback;
    std::string list;
    for (std::string_view option : options)
      list += (list.empty() ? "" : ", ") + std::string(option);
    if (!found->is_string()) {
      Report(PathOf(key), std::string("expected one of ") + list + ", got " + found->type_name());
      return fallback;
    }
    const std::string text = found->get<std::string>();
    int index = 0;
    for (std::string_view option : options) {
      if (text == option) return index;
      ++index;
    }
    Report(PathOf(key), "\"" + text + "\" is not one of " + list);
    return fallback;
  }

  // A list of numbers, each in [min, max]; bad entries are reported and left out.
  std::vector<float> Numbers(std::string_view key, float min, float max) {
    std::vector<float> numbers;
    const json* found = Take(key);
    if (!found) return numbers;
    if (!found->is_array()) {
      Report(PathOf(key), std::string("expected a list of numbers, got ") + found->type_name());
      return numbers;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
      if (auto v = CheckNumber((*found)[i], PathOf(key) + "[" + std::to_string(i) + "]", min, max))
        numbers.push_back(*v);
    }
    return numbers;
  }

  void ReportUnknownKeys() const {
    if (!value.is_object()) return;
    for (const auto& item : value.items()) {
      const std::string& key = item.key();
      if (key.rfind("//", 0) == 0) continue;
      if (std::find(used.begin(), used.end(), key) == used.end())
        Report(PathOf(key), "unknown key");
    }
  }

 private:
  const json* Find(std::string_view key) const {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
  }

  const json& value;
  std::string path;
  Errors& errors;
  std::vector<std::string> used;
};

enum class SourceKind { Sine, Square, Saw, Triangle, Noise, Voice, Partials };
enum class NoiseColor { White, Pink, Brown };
enum class FilterKind { LowPass, HighPass, BandPass, Notch };

struct Formant {
  float freq = 500.0f;  // Hz
  float q = 8.0f;       // centre / bandwidth
  float gain = 1.0f;
};

struct Partial {
  float ratio = 1.0f;  // times the source frequency
  float gain = 1.0f;
  float decay = 1.0f;  // seconds for the partial to fall to 1/e
};

struct SourceRecipe {
  SourceKind kind = SourceKind::Sine;
  float freq = 440.0f;     // Hz at the start
  float freqEnd = 440.0f;  // Hz at the end of the layer
  bool linearSweep = false;
  float vibratoRate = 5.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones; 0.5 once a "vibrato" is given
  float duty = 0.5f;          // square: fraction of the period spent high
  NoiseColor color = NoiseColor::White;
  std::vector<Formant> formants;  // voice
  float formantShift = 1.0f;      // voice: formant frequencies times this (smaller heads: > 1)
  float breath = 0.1f;            // voice: noise mixed into the pulses, 0..1
  float aspiration = 0.0f;        // voice: seconds of breathy "h" before the voice is full
  std::vector<Partial> partials;
};

struct EnvelopeRecipe {
  float attack = 0.005f;  // seconds
  float decay = 0.0f;     // seconds
  float sustain = 1.0f;   // level 0..1
  float release = 0.01f;  // seconds, ending at the end of the layer
  bool exponential = false;
  std::vector<std::pair<float, float>> points;  // (seconds, level); replaces the ADSR when set
};

struct FilterRecipe {
  FilterKind kind = FilterKind::LowPass;
  float cutoff = 1000.0f;     // Hz at the start
  float cutoffEnd = 1000.0f;  // Hz at the end of the layer
  float q = 0.707f;           // 1.0 for band-passes
  int stages = 1;             // biquads in a row; each adds 12 dB per octave
};

struct RepeatRecipe {
  int count = 1;
  float interval = 0.0f;                           // seconds between starts
  std::vector<float> pitch, gain, cutoff, timing;  // per repeat, cycled
};

struct LayerRecipe {
  SourceRecipe source;
  EnvelopeRecipe envelope;
  std::vector<FilterRecipe> filters;
  float start = 0.0f;           // seconds
  std::optional<float> length;  // seconds; default: to the end of the clip
  float gain = 1.0f;
  RepeatRecipe repeat;
  float tremoloRate = 0.0f;   // Hz
  float tremoloDepth = 0.0f;  // 0..1; 0.5 once a "tremolo" is given
  float drive = 0.0f;         // soft saturation, 0 = clean
};

struct ClipRecipe {
  float duration = 0.0f;  // seconds
  float gain = 1.0f;
  std::optional<float> normalize;  // target peak
  std::uint32_t seed = 0;
  bool loop = false;
  float crossfade = 0.05f;  // seconds, loops only
  std::vector<LayerRecipe> layers;
};

constexpr float kMinFreq = 1.0f;
constexpr float kMaxFreq = 20000.0f;
constexpr float kGivenVibratoDepth = 0.5f;  // semitones
constexpr float kGivenTremoloDepth = 0.5f;
constexpr float kBandPassQ = 1.0f;

// Formants of a grown man's vowels (Hz); "formantShift" moves them for other voices.
Formant MakeFormant(float freq, float bandwidth, float gain) {
  return {freq, freq / bandwidth, gain};
}

std::vector<Formant> VowelFormants(int vowel) {
  static const std::array<std::array<float, 3>, 5> kFreqs = {{
      {730, 1090, 2440},  // a
      {530, 1840, 2480},  // e
      {270, 2290, 3010},  // i
      {570, 840, 2410},   // o
      {300, 870, 2240},   // u
  }};
  const auto& f = kFreqs[static_cast<std::size_t>(vowel)];
  return {MakeFormant(f[0], 90, 1.0f), MakeFormant(f[1], 110, 0.6f), MakeFormant(f[2], 170, 0.3f)};
}

void ReadPitch(Fields& fields, SourceRecipe& source, Errors& errors) {
  source.freq = fields.RequiredNumber("freq", source.freq, kMinFreq, kMaxFreq);
  source.freqEnd = fields.Number("freqEnd", source.freq, kMinFreq, kMaxFreq);
  source.linearSweep = fields.Choice("sweep", 0, {"exp", "linear"}) == 1;
  if (const json* vibrato = fields.Take("vibrato")) {
    Fields v(*vibrato, fields.PathOf("vibrato"), errors);
    source.vibratoRate = v.Number("rate", source.vibratoRate, 0.0f, 50.0f);
    source.vibratoDepth = v.Number("depth", kGivenVibratoDepth, 0.0f, 24.0f);
    v.ReportUnknownKeys();
  }
}

std::optional<SourceRecipe> ReadSource(const json& value, const std::string& path, Errors& errors) {
  Fields fields(value, path, errors);
  if (!fields.IsObject()) return std::nullopt;
  if (!fields.Has("type")) {
    fields.Report(fields.PathOf("type"), "missing");
    return std::nullopt;
  }
  const std::size_t errorsBefore = errors.size();
  const int kind = fields.Choice(
      "type", -1, {"sine", "square", "saw", "triangle", "noise", "voice", "partials"});
  if (kind < 0 || errors.size() > errorsBefore) return std::nullopt;

  SourceRecipe source;
  source.kind = static_cast<SourceKind>(kind);
  switch (source.kind) {
    case SourceKind::Square:
      source.duty = fields.Number("duty", source.duty, 0.01f, 0.99f);
      [[fallthrough]];
    case SourceKind::Sine:
    case SourceKind::Saw:
    case SourceKind::Triangle:
      ReadPitch(fields, source, errors);
      break;
    case SourceKind::Noise:
      source.color = static_cast<NoiseColor>(fields.Choice("color", 0, {"white", "pink", "brown"}));
      break;
    case SourceKind::Voice: {
      ReadPitch(fields, source, errors);
      source.formantShift = fields.Number("formantShift", source.formantShift, 0.25f, 4.0f);
      source.breath = fields.Number("breath", source.breath, 0.0f, 1.0f);
      source.aspiration = fields.Number("aspiration", source.aspiration, 0.0f, 1.0f);
      if (fields.Has("vowel") && fields.Has("formants"))
        fields.Report(path, "give either \"vowel\" or \"formants\", not both");
      const int vowel = fields.Choice("vowel", 0, {"a", "e", "i", "o", "u"});
      if (const json* list = fields.Take("formants")) {
        const std::string listPath = fields.PathOf("formants");
        if (!list->is_array() || list->empty()) {
          fields.Report(listPath, "expected a list of formants");
        } else {
          for (std::size_t i = 0; i < list->size(); ++i) {
            Fields f((*list)[i], listPath + "[" + std::to_string(i) + "]", errors);
            if (!f.IsObject()) continue;
            Formant formant;
            formant.freq = f.RequiredNumber("freq", formant.freq, 50.0f, 8000.0f);
            formant.q = f.Number("q", formant.q, 0.5f, 50.0f);
            formant.gain = f.Number("gain", formant.gain, 0.0f, 4.0f);
            f.ReportUnknownKeys();
            source.formants.push_back(formant);
          }
        }
      }
      if (source.formants.empty()) source.formants = VowelFormants(vowel);
      for (Formant& formant : source.formants) formant.freq *= source.formantShift;
      break;
    }
    case SourceKind::Partials: {
      source.freq = fields.RequiredNumber("freq", source.freq, kMinFreq, kMaxFreq);
      source.freqEnd = source.freq;
      const json* list = fields.Take("partials");
      const std::string listPath = fields.PathOf("partials");
      if (!list) {
        fields.Report(listPath, "missing");
      } else if (!list->is_array()) {
        fields.Report(listPath, std::string("expected a list, got ") + list->type_name());
      } else if (list->empty()) {
        fields.Report(listPath, "empty");
      } else {
        for (std::size_t i = 0; i < list->size(); ++i) {
          Fields p((*list)[i], listPath + "[" + std::to_string(i) + "]", errors);
          if (!p.IsObject()) continue;
          Partial partial;
          partial.ratio = p.RequiredNumber("ratio", partial.ratio, 0.01f, 64.0f);
          partial.gain = p.Number("gain", partial.gain, 0.0f, 4.0f);
          partial.decay = p.Number("decay", partial.decay, 0.001f, kSynthMaxDuration);
          p.ReportUnknownKeys();
          source.partials.push_back(partial);
        }
      }
      if (source.partials.empty()) return std::nullopt;
      break;
    }
  }
  fields.ReportUnknownKeys();
  return source;
}

EnvelopeRecipe ReadEnvelope(const json& value, const std::string& path, Errors& errors) {
  EnvelopeRecipe envelope;
  Fields fields(value, path, errors);
  if (!fields.IsObject()) return envelope;
  envelope.exponential = fields.Choice("curve", 0, {"linear", "exp"}) == 1;
  if (const json* points = fields.Take("points")) {
    for (const char* key : {"attack", "decay", "sustain", "release"})
      if (fields.Has(key)) fields.Report(fields.PathOf(key), "not used together with points");
    const std::string pointsPath = fields.PathOf("points");
    if (!points->is_array() || points->empty()) {
      fields.Report(pointsPath, "expected a list of [seconds, level] pairs");
    } else {
      float lastTime = 0.0f;
      for (std::size_t i = 0; i < points->size(); ++i) {
        const json& point = (*points)[i];
        const std::string pointPath = pointsPath + "[" + std::to_string(i) + "]";
        if (!point.is_array() || point.size() != 2) {
          fields.Report(pointPath, "expected [seconds, level]");
          continue;
        }
        auto time = fields.CheckNumber(point[0], pointPath + "[0]", 0.0f, kSynthMaxDuration);
        auto level = fields.CheckNumber(point[1], pointPath + "[1]", 0.0f, 1.0f);
        if (!time || !level) continue;
        if (*time < lastTime) {
          fields.Report(pointPath, "times must not go backwards");
          continue;
        }
        lastTime = *time;
        envelope.points.emplace_back(*time, *level);
      }
    }
  } else {
    envelope.attack = fields.Number("attack", envelope.attack, 0.0f, kSynthMaxDuration);
    envelope.decay = fields.Number("decay", envelope.decay, 0.0f, kSynthMaxDuration);
    envelope.sustain = fields.Number("sustain", envelope.sustain, 0.0f, 1.0f);
    envelope.release = fields.Number("release", envelope.release, 0.0f, kSynthMaxDuration);
  }
  fields.ReportUnknownKeys();
  return envelope;
}

std::optional<FilterRecipe> ReadFilter(const json& value, const std::string& path, Errors& errors) {
  Fields fields(value, path, errors);
  if (!fields.IsObject()) return std::nullopt;
  if (!fields.Has("type")) {
    fields.Report(fields.PathOf("type"), "missing");
    return std::nullopt;
  }
  const std::size_t errorsBefore = errors.size();
  FilterRecipe filter;
  const int kind = fields.Choice("type", -1, {"lowpass", "highpass", "bandpass", "notch"});
  if (kind < 0 || errors.size() > errorsBefore) return std::nullopt;
  filter.kind = static_cast<FilterKind>(kind);
  filter.cutoff = fields.RequiredNumber("cutoff", filter.cutoff, 10.0f, kMaxFreq);
  filter.cutoffEnd = fields.Number("cutoffEnd", filter.cutoff, 10.0f, kMaxFreq);
  filter.q =
      fields.Number("q", filter.kind == FilterKind::BandPass ? kBandPassQ : filter.q, 0.1f, 50.0f);
  filter.stages = static_cast<int>(fields.OptionalInteger("stages", 1, 4).value_or(filter.stages));
  fields.ReportUnknownKeys();
  return filter;
}

RepeatRecipe ReadRepeat(const json& value, const std::string& path, Errors& errors) {
  RepeatRecipe repeat;
  Fields fields(value, path, errors);
  if (!fields.IsObject()) return repeat;
  repeat.count = static_cast<int>(fields.OptionalInteger("count", 1, 64).value_or(repeat.count));
  if (repeat.count > 1 && !fields.Has("interval"))
    fields.Report(fields.PathOf("interval"), "missing");
  repeat.interval = fields.Number("interval", repeat.interval, 0.0f, kSynthMaxDuration);
  repeat.pitch = fields.Numbers("pitch", 0.05f, 20.0f);
  repeat.gain = fields.Numbers("gain", 0.0f, 16.0f);
  repeat.cutoff = fields.Numbers("cutoff", 0.05f, 20.0f);
  repeat.timing = fields.Numbers("timing", -kSynthMaxDuration, kSynthMaxDuration);
  fields.ReportUnknownKeys();
  return repeat;
}

std::optional<LayerRecipe> ReadLayer(const json& value, const std::string& path, float clipDuration,
                                   Errors& errors) {
  Fields fields(value, path, errors);
  if (!fields.IsObject()) return std::nullopt;
  LayerRecipe layer;
  std::optional<SourceRecipe> source;
  if (const json* s = fields.Take("source"))
    source = ReadSource(*s, fields.PathOf("source"), errors);
  else
    fields.Report(fields.PathOf("source"), "missing");

  if (const json* e = fields.Take("envelope"))
    layer.envelope = ReadEnvelope(*e, fields.PathOf("envelope"), errors);
  if (const json* f = fields.Take("filter")) {
    const std::string filterPath = fields.PathOf("filter");
    if (f->is_array()) {
      for (std::size_t i = 0; i < f->size(); ++i)
        if (auto filter = ReadFilter((*f)[i], filterPath + "[" + std::to_string(i) + "]", errors))
          layer.filters.push_back(*filter);
    } else if (auto filter = ReadFilter(*f, filterPath, errors)) {
      layer.filters.push_back(*filter);
    }
  }
  layer.start = fields.Number("start", layer.start, 0.0f, kSynthMaxDuration);
  if (layer.start >= clipDuration && clipDuration > 0.0f)
    fields.Report(fields.PathOf("start"), FormatNumber(layer.start) +
                                              " is not before the end of the clip (" +
                                              FormatNumber(clipDuration) + ")");
  layer.length = fields.OptionalNumber("length", 0.001f, kSynthMaxDuration);
  layer.gain = fields.Number("gain", layer.gain, 0.0f, 16.0f);
  if (const json* r = fields.Take("repeat"))
    layer.repeat = ReadRepeat(*r, fields.PathOf("repeat"), errors);
  if (const json* t = fields.Take("tremolo")) {
    Fields tremolo(*t, fields.PathOf("tremolo"), errors);
    layer.tremoloRate = tremolo.RequiredNumber("rate", layer.tremoloRate, 0.0f, 200.0f);
    layer.tremoloDepth = tremolo.Number("depth", kGivenTremoloDepth, 0.0f, 1.0f);
    tremolo.ReportUnknownKeys();
  }
  layer.drive = fields.Number("drive", layer.drive, 0.0f, 20.0f);
  fields.ReportUnknownKeys();
  if (!source) return std::nullopt;
  layer.source = std::move(*source);
  return layer;
}

std::uint32_t HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Returns nothing when the recipe has no usable duration; everything else falls back.
std::optional<ClipRecipe> ReadClip(const json& recipe, std::string_view name, Errors& errors) {
  Fields fields(recipe, "", errors);
  if (!fields.IsObject()) return std::nullopt;
  ClipRecipe clip;
  // Without a positive duration there is nothing to render; a too long one is cut.
  if (!fields.Has("duration")) fields.Report("duration", "missing");
  const std::optional<float> duration = fields.OptionalNumber("duration", 0.0f, kSynthMaxDuration);
  const bool durationUsable = duration && *duration > 0.0f;
  if (duration && !durationUsable) fields.Report("duration", "must be more than 0");
  clip.duration = durationUsable ? *duration : 0.0f;

  clip.normalize = fields.OptionalNumber("normalize", 0.01f, 1.0f);
  if (clip.normalize && fields.Has("gain"))
    fields.Report("gain", "not used together with \"normalize\", which sets the level itself");
  clip.gain = fields.Number("gain", clip.gain, 0.0f, 16.0f);
  clip.seed = static_cast<std::uint32_t>(
      fields.OptionalInteger("seed", 0, UINT32_MAX).value_or(HashName(name)));
  clip.loop = fields.Bool("loop", clip.loop);
  if (fields.Has("crossfade") && !clip.loop)
    fields.Report("crossfade", "only used by loops (\"loop\": true)");
  clip.crossfade = fields.Number("crossfade", clip.crossfade, 0.0f, 1.0f);
  clip.crossfade = std::min(clip.crossfade, clip.duration * 0.5f);

  if (const json* layers = fields.Take("layers")) {
    if (!layers->is_array()) {
      fields.Report("layers", std::string("expected a list, got ") + layers->type_name());
    } else if (layers->empty()) {
      fields.Report("layers", "empty");
    } else {
      for (std::size_t i = 0; i < layers->size(); ++i)
        if (auto layer =
                ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]", clip.duration, errors))
          clip.layers.push_back(std::move(*layer));
    }
  } else {
    fields.Report("layers", "missing");
  }
  fields.ReportUnknownKeys();
  if (!durationUsable) return std::nullopt;
  return clip;
}

// ---------------------------------------------------------------------------------------------
// Rendering

// sin(2π·turns) to about 4e-6, for turns in -0.5..1.5 (oscillator phases); the per-sample
// loops use it instead of std::sin for speed.
double SinTurns(double turns) {
  double x = turns >= 0.5 ? turns - 1.0 : turns;  // -0.5..0.5
  if (x > 0.25)
    x = 0.5 - x;
  else if (x < -0.25)
    x = -0.5 - x;
  const double z = x * kTwoPi;
  const double z2 = z * z;
  return z * (1.0 + z2 * (-1.0 / 6 + z2 * (1.0 / 120 + z2 * (-1.0 / 5040 + z2 * (1.0 / 362880)))));
}

// tanh to about 1e-4 (a Padé approximant), exactly ±1 beyond |x| = 4.97.
double SoftClip(double x) {
  if (x > 4.97) return 1.0;
  if (x < -4.97) return -1.0;
  const double x2 = x * x;
  return x * (135135 + x2 * (17325 + x2 * (378 + x2))) /
         (135135 + x2 * (62370 + x2 * (3150 + 28 * x2)));
}

// A sine oscillator stepped once per sample, for vibrato and tremolo.
class Lfo {
 public:
  // `startTurns` 0.25 makes it a cosine.
  Lfo(double rate, int sampleRate, double startTurns = 0.0)
      : step(rate / sampleRate), phase(startTurns) {}
  double Next() {
    const double value = SinTurns(phase);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    return value;
  }

 private:
  double step;
  double phase;
};

// Deterministic noise: the same seed always gives the same numbers, on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) {
    // splitmix64 scrambles the seed, so neighbouring seeds give unrelated noise.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    state = static_cast<std::uint32_t>(z >> 32) | 1u;  // xorshift must not start at 0
  }
  // Uniform in [-1, 1).
  float Next() {
    state ^= state << 13;  // xorshift32
    state ^= state >> 17;
    state ^= state << 5;
    // 23 random bits as the mantissa of a float in [2, 4), moved down to [-1, 1).
    return std::bit_cast<float>((state >> 9) | 0x40000000u) - 3.0f;
  }

 private:
  std::uint32_t state;
};

// Fills a buffer with noise of one colour, uniform white or filtered from it.
void FillNoise(NoiseColor color, std::uint64_t seed, std::vector<float>& out) {
  Random random(seed);
  switch (color) {
    case NoiseColor::White:
      for (float& sample : out) sample = random.Next();
      break;
    case NoiseColor::Pink: {  // Paul Kellet's filter: -3 dB per octave
      float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
      for (float& sample : out) {
        const float white = random.Next();
        b0 = 0.99886f * b0 + white * 0.0555179f;
        b1 = 0.99332f * b1 + white * 0.0750759f;
        b2 = 0.96900f * b2 + white * 0.1538520f;
        b3 = 0.86650f * b3 + white * 0.3104856f;
        b4 = 0.55000f * b4 + white * 0.5329522f;
        b5 = -0.7616f * b5 - white * 0.0168980f;
        sample = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f) * 0.2f;
        b6 = white * 0.115926f;
      }
      break;
    }
    case NoiseColor::Brown: {  // leaky integral: -6 dB per octave
      float level = 0.0f;
      for (float& sample : out) {
        level = (level + 0.02f * random.Next()) / 1.02f;
        sample = level * 6.0f;
      }
      break;
    }
  }
}

// Biquad filter, Robert Bristow-Johnson's cookbook coefficients, transposed direct form II.
class Biquad {
 public:
  void Set(FilterKind kind, double freq, double q, int sampleRate) {
    freq = std::clamp(freq, 5.0, 0.45 * sampleRate);
    const double w0 = kTwoPi * freq / sampleRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double n0 = 0, n1 = 0, n2 = 0;
    switch (kind) {
      case FilterKind::LowPass:
        n0 = n2 = (1.0 - cosW) / 2.0;
        n1 = 1.0 - cosW;
        break;
      case FilterKind::HighPass:
        n0 = n2 = (1.0 + cosW) / 2.0;
        n1 = -(1.0 + cosW);
        break;
      case FilterKind::BandPass:  // 0 dB at the centre
        n0 = alpha;
        n1 = 0.0;
        n2 = -alpha;
        break;
      case FilterKind::Notch:
        n0 = n2 = 1.0;
        n1 = -2.0 * cosW;
        break;
    }
    const double a0 = 1.0 + alpha;
    b0 = n0 / a0;
    b1 = n1 / a0;
    b2 = n2 / a0;
    a1 = -2.0 * cosW / a0;
    a2 = (1.0 - alpha) / a0;
  }

  float Process(float x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
  }

 private:
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
};

// Pitch factor of a vibrato at each sample. Recomputed every few samples: even a fast
// vibrato moves far slower than that.
class Vibrato {
 public:
  Vibrato(double rate, double semitones, int sampleRate)
      : lfo(rate * kEvery, sampleRate), octaves(semitones / 12.0) {}
  double Next() {
    if (octaves <= 0.0) return 1.0;
    if (countdown-- == 0) {
      factor = std::exp2(octaves * lfo.Next());
      countdown = kEvery - 1;
    }
    return factor;
  }

 private:
  static constexpr int kEvery = 8;
  Lfo lfo;
  double octaves;
  double factor = 1.0;
  int countdown = 0;
};

// Frequency at each sample of a glide from f0 to f1 over `count` samples.
class Glide {
 public:
  Glide(double f0, double f1, std::size_t count, bool linear) : value(f0), linear(linear) {
    const double steps = static_cast<double>(std::max<std::size_t>(count, 2) - 1);
    step = linear ? (f1 - f0) / steps : std::pow(f1 / f0, 1.0 / steps);
  }
  double Next() {
    const double current = value;
    value = linear ? value + step : value * step;
    return current;
  }

 private:
  double value;
  double step;
  bool linear;
};

// Correction that removes the step aliasing of a naive saw or square (polyBLEP).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Seconds of layer sound (summed over layers and repetitions) one clip may render: far above
// any real recipe, low enough that a slip like a 64-fold repeat of a 30 s layer cannot stall
// a level load for minutes.
constexpr double kRenderBudget = 600.0;

// One shape per layer repetition: where it starts, how the recipe's numbers are scaled.
struct Instance {
  double start;   // seconds
  double length;  // seconds
  float pitch;
  float gain;
  float cutoff;
  std::uint64_t seed;
};

// Runs a phase from 0 to 1 once per cycle and writes wave(phase, step) for each sample. The
// step (cycles per sample) is kept below 0.45 so no wave goes past what the rate can carry.
template <typename Wave>
void RunOscillator(const SourceRecipe& source, const Instance& instance, int sampleRate,
                   std::vector<float>& out, Wave wave) {
  // The glide spans the whole layer, even when only its audible start is rendered.
  const auto span = static_cast<std::size_t>(std::llround(instance.length * sampleRate));
  const double pitch = instance.pitch;
  Glide glide(source.freq * pitch / sampleRate, source.freqEnd * pitch / sampleRate, span,
              source.linearSweep);
  Vibrato vibrato(source.vibratoRate, source.vibratoDepth, sampleRate);
  double phase = 0.0;
  for (float& sample : out) {
    const double dt = std::min(glide.Next() * vibrato.Next(), 0.45);
    sample = static_cast<float>(wave(phase, dt));
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
  }
}

void RenderTone(const SourceRecipe& source, const Instance& instance, int sampleRate,
                std::vector<float>& out) {
  switch (source.kind) {
    case SourceKind::Sine:
      RunOscillator(source, instance, sampleRate, out,
                    [](double phase, double) { return SinTurns(phase); });
      break;
    case SourceKind::Saw:
      RunOscillator(source, instance, sampleRate, out, [](double phase, double dt) {
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
      });
      break;
    case SourceKind::Square: {
      const double duty = source.duty;
      RunOscillator(source, instance, sampleRate, out, [duty](double phase, double dt) {
        const double fallPhase = phase < duty ? phase - duty + 1.0 : phase - duty;
        return (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(fallPhase, dt) -
               (2.0 * duty - 1.0);  // without the offset of an uneven duty
      });
      break;
    }
    case SourceKind::Triangle:
      RunOscillator(source, instance, sampleRate, out,
                    [](double phase, double) { return 4.0 * std::abs(phase - 0.5) - 1.0; });
      break;
    default:
      break;
  }
}

// A buzzing pulse train (a band-limited falling saw) plus breath noise, through parallel
// band-pass formants: enough for laughs, groans and a dog's bark.
void RenderVoice(const SourceRecipe& source, const Instance& instance, int sampleRate,
                 std::vector<float>& out) {
  RunOscillator(source, instance, sampleRate, out,
                [](double phase, double dt) { return 1.0 - 2.0 * phase + PolyBlep(phase, dt); });
  std::vector<Biquad> formants(source.formants.size());
  for (std::size_t f = 0; f < formants.size(); ++f)
    formants[f].Set(FilterKind::BandPass, source.formants[f].freq, source.formants[f].q,
                    sampleRate);
  Random breath(instance.seed);
  // During the aspiration the voice fades in out of pure breath, like the "h" of "heh".
  const double aspirationSamples = source.aspiration * sampleRate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double voiced = 1.0;
    double noisy = source.breath;
    if (static_cast<double>(i) < aspirationSamples) {
      const double p = static_cast<double>(i) / aspirationSamples;
      voiced = p;
      noisy = 1.0 - (1.0 - source.breath) * p;
    }
    const auto excitation = static_cast<float>(out[i] * voiced + breath.Next() * noisy);
    float sum = 0.0f;
    for (std::size_t f = 0; f < formants.size(); ++f)
      sum += formants[f].Process(excitation) * source.formants[f].gain;
    out[i] = sum;
  }
}

// Sines at fixed ratios, each fading on its own: bells, chimes, struck metal.
void RenderPartials(const SourceRecipe& source, float pitch, int sampleRate,
                    std::vector<float>& out) {
  // Each partial is a decaying sine made by the recursion y[n] = 2r cos(w) y[n-1] - r² y[n-2];
  // all partials step together in one pass so their recursions run side by side.
  struct Ringing {
    double k1, k2, previous, current;
  };
  std::vector<Ringing> ringing;
  std::size_t audible = 0;  // samples until the slowest partial is below -100 dB
  for (const Partial& partial : source.partials) {
    const double freq = source.freq * pitch * partial.ratio;
    if (freq >= 0.45 * sampleRate) continue;  // above what the rate can carry
    const double w = kTwoPi * freq / sampleRate;
    const double r = std::exp(-1.0 / (partial.decay * sampleRate));
    ringing.push_back({2.0 * r * std::cos(w), r * r, -partial.gain * std::sin(w) / r, 0.0});
    audible = std::max(audible, static_cast<std::size_t>(11.5 * partial.decay * sampleRate));
  }
  std::fill(out.begin(), out.end(), 0.0f);
  const std::size_t count = std::min(out.size(), audible);
  for (std::size_t i = 0; i < count; ++i) {
    double sum = 0.0;
    for (Ringing& p : ringing) {
      sum += p.current;
      const double next = p.k1 * p.current - p.k2 * p.previous;
      p.previous = p.current;
      p.current = next;
    }
    out[i] = static_cast<float>(sum);
  }
}

void RenderSource(const SourceRecipe& source, const Instance& instance, int sampleRate,
                  std::vector<float>& out) {
  switch (source.kind) {
    case SourceKind::Noise:
      FillNoise(source.color, instance.seed, out);
      break;
    case SourceKind::Voice:
      RenderVoice(source, instance, sampleRate, out);
      break;
    case SourceKind::Partials:
      RenderPartials(source, instance.pitch, sampleRate, out);
      break;
    default:
      RenderTone(source, instance, sampleRate, out);
      break;
  }
}

// Steepness of the "exp" curve: the level falls as e^(-kp) over the segment, rescaled to
// reach 0 exactly at its end.
constexpr double kFallSteepness = 5.0;

// One stretch of an envelope: from level l0 at t0 towards l1 at t0 + span, cut at t1 (a decay
// may be cut short by the release).
struct Segment {
  double t0, t1, span;  // seconds
  double l0, l1;
  bool exponential;  // falling segments only
};

std::vector<Segment> EnvelopeSegments(const EnvelopeRecipe& envelope, double length) {
  std::vector<Segment> segments;
  auto add = [&](double t0, double t1, double span, double l0, double l1) {
    if (t1 > t0) segments.push_back({t0, t1, span, l0, l1, envelope.exponential && l1 < l0});
  };
  if (!envelope.points.empty()) {
    const auto& points = envelope.points;
    add(0.0, points.front().first, 1.0, points.front().second, points.front().second);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const auto [t0, l0] = points[i - 1];
      const auto [t1, l1] = points[i];
      add(t0, t1, t1 - t0, l0, l1);
    }
    add(points.back().first, length, 1.0, points.back().second, points.back().second);
    return segments;
  }
  // Attack and release share the layer's length when they would not fit in it.
  double attack = envelope.attack;
  double release = envelope.release;
  if (attack + release > length) {
    const double scale = length / (attack + release);
    attack *= scale;
    release *= scale;
  }
  const double releaseStart = length - release;
  const double decayEnd = std::min(attack + envelope.decay, releaseStart);
  double level = 1.0;  // where the release starts from
  add(0.0, attack, attack, 0.0, 1.0);
  if (envelope.decay > 0.0f) {
    add(attack, decayEnd, envelope.decay, 1.0, envelope.sustain);
    const double p = (decayEnd - attack) / envelope.decay;
    const double fall = envelope.exponential
                            ? (std::exp(-kFallSteepness * p) - std::exp(-kFallSteepness)) /
                                  (1.0 - std::exp(-kFallSteepness))
                            : 1.0 - p;
    level = envelope.sustain + (1.0 - envelope.sustain) * fall;
  } else {
    level = envelope.sustain;
  }
  if (releaseStart > decayEnd) add(decayEnd, releaseStart, 1.0, envelope.sustain, envelope.sustain);
  add(releaseStart, length, release, level, 0.0);
  return segments;
}

// Multiplies the signal by the envelope. The segments cover the whole layer, which is as long as
// the signal can be.
void ApplyEnvelope(const EnvelopeRecipe& envelope, double length, int sampleRate,
                   std::vector<float>& signal) {
  const double rate = sampleRate;
  const auto count = static_cast<std::int64_t>(signal.size());
  std::int64_t done = 0;
  for (const Segment& segment : EnvelopeSegments(envelope, length)) {
    const std::int64_t first =
        std::max(done, static_cast<std::int64_t>(std::ceil(segment.t0 * rate)));
    const std::int64_t last =
        std::min(count, static_cast<std::int64_t>(std::ceil(segment.t1 * rate)));
    if (last <= first) continue;
    const double stepP = 1.0 / (segment.span * rate);
    const double p0 = (static_cast<double>(first) / rate - segment.t0) / segment.span;
    if (segment.exponential) {
      // l1 + (l0 - l1) * (e^(-kp) - e^(-k)) / (1 - e^(-k)), with e^(-kp) stepped by a factor.
      const double floor = std::exp(-kFallSteepness);
      const double scale = (segment.l0 - segment.l1) / (1.0 - floor);
      const double factor = std::exp(-kFallSteepness * stepP);
      double decay = std::exp(-kFallSteepness * p0);
      for (std::int64_t i = first; i < last; ++i) {
        signal[static_cast<std::size_t>(i)] *=
            static_cast<float>(segment.l1 + scale * (decay - floor));
        decay *= factor;
      }
    } else {
      const double slope = segment.l1 - segment.l0;
      double p = p0;
      for (std::int64_t i = first; i < last; ++i) {
        signal[static_cast<std::size_t>(i)] *= static_cast<float>(segment.l0 + slope * p);
        p += stepP;
      }
    }
    done = last;
  }
}

// Seconds after which the envelope stays silent (so rendering can stop early).
double EnvelopeEnd(const EnvelopeRecipe& envelope, double length) {
  if (!envelope.points.empty()) {
    if (envelope.points.back().second > 0.0f) return length;
    // The first point from which the level stays at zero.
    std::size_t silentFrom = envelope.points.size() - 1;
    while (silentFrom > 0 && envelope.points[silentFrom - 1].second == 0.0f) --silentFrom;
    return std::min(length, static_cast<double>(envelope.points[silentFrom].first));
  }
  if (envelope.sustain == 0.0f)
    return std::min(length, static_cast<double>(envelope.attack + envelope.decay));
  return length;
}

// Seconds a filter keeps ringing after its input stops (to about -60 dB).
double FilterRing(const FilterRecipe& filter, float cutoffScale) {
  const double lowest = std::min(filter.cutoff, filter.cutoffEnd) * cutoffScale;
  return std::min(1.0, 7.0 * std::max(filter.q, 0.5f) * filter.stages / (3.14159 * lowest));
}

void ApplyFilter(const FilterRecipe& filter, const Instance& instance, double envelopeSamples,
                 int sampleRate, std::vector<float>& signal) {
  std::vector<Biquad> stages(static_cast<std::size_t>(filter.stages));
  const double c0 = filter.cutoff * instance.cutoff;
  const double c1 = filter.cutoffEnd * instance.cutoff;
  const bool sweeping = c0 != c1;
  const double span = std::max(envelopeSamples, 1.0);
  // A sweep retunes the filter every block; a fixed filter is tuned once.
  const std::size_t block = sweeping ? 32 : signal.size();
  for (std::size_t from = 0; from < signal.size(); from += block) {
    if (from == 0 || sweeping) {
      const double p = std::min(static_cast<double>(from) / span, 1.0);
      const double cutoff = c0 * std::pow(c1 / c0, p);
      for (Biquad& stage : stages) stage.Set(filter.kind, cutoff, filter.q, sampleRate);
    }
    const std::size_t to = std::min(signal.size(), from + block);
    for (Biquad& stage : stages)
      for (std::size_t i = from; i < to; ++i) signal[i] = stage.Process(signal[i]);
  }
}

// Adds `signal`, starting at sample `first`, into `mix`. Outside a loop the signal is cut at
// the end. In a loop a layer that runs through the whole clip is crossfaded from its own
// continuation (`crossfade` samples past the end) so the seam is inaudible; anything else wraps
// round to the start.
void Place(const std::vector<float>& signal, std::int64_t first, bool loop, std::int64_t crossfade,
           bool continuous, std::vector<float>& mix) {
  const auto length = static_cast<std::int64_t>(mix.size());
  const auto count = static_cast<std::int64_t>(signal.size());
  auto add = [&](std::int64_t from, std::int64_t to, std::int64_t shift) {  // signal indices
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < std::min(to, count); ++i)
      mix[static_cast<std::size_t>(i + shift)] += signal[static_cast<std::size_t>(i)];
  };
  if (!loop) {
    add(-first, length - first, first);
    return;
  }
  if (continuous && crossfade > 0) {
    // Raised-cosine weights that always add up to 1, so a tone meeting itself in phase does
    // not swell.
    for (std::int64_t at = std::max<std::int64_t>(first, 0); at < crossfade; ++at) {
      const double in = SinTurns(0.25 * static_cast<double>(at) / static_cast<double>(crossfade));
      mix[static_cast<std::size_t>(at)] +=
          static_cast<float>(signal[static_cast<std::size_t>(at - first)] * in * in);
      const std::int64_t tail = at + length - first;
      if (tail < count) {
        mix[static_cast<std::size_t>(at)] +=
            static_cast<float>(signal[static_cast<std::size_t>(tail)] * (1.0 - in * in));
      }
    }
    add(crossfade - first, length - first, first);
    return;
  }
  // Wrap round as often as the signal is longer than the loop.
  std::int64_t at = ((first % length) + length) % length;
  for (std::int64_t i = 0; i < count;) {
    const std::int64_t run = std::min(count - i, length - at);
    add(i, i + run, at - i);
    i += run;
    at = 0;
  }
}

template <typename T>
T Cycled(const std::vector<T>& list, int index, T fallback) {
  return list.empty() ? fallback : list[static_cast<std::size_t>(index) % list.size()];
}

// Renders every repetition of one layer into the mix. `budget` is how many more samples the
// clip may render in all; a layer that would overspend it is cut off with an error.
void RenderLayer(const LayerRecipe& layer, std::size_t layerIndex, const ClipRecipe& clip,
                 int sampleRate, std::int64_t& budget, Errors& errors, std::vector<float>& mix) {
  const double rate = sampleRate;
  const auto loopLength = static_cast<std::int64_t>(mix.size());
  const std::int64_t crossfade = clip.loop ? std::llround(clip.crossfade * rate) : 0;
  // Where a layer without a length stops: the clip's end, or the end of a loop's crossfade tail.
  const double renderEnd = clip.duration + (clip.loop ? clip.crossfade : 0.0f);
  std::vector<float> signal;

  for (int r = 0; r < layer.repeat.count; ++r) {
    Instance instance;
    instance.start = layer.start + r * static_cast<double>(layer.repeat.interval) +
                     Cycled(layer.repeat.timing, r, 0.0f);
    instance.length =
        layer.length ? static_cast<double>(*layer.length) : renderEnd - instance.start;
    instance.pitch = Cycled(layer.repeat.pitch, r, 1.0f);
    instance.gain = layer.gain * Cycled(layer.repeat.gain, r, 1.0f);
    instance.cutoff = Cycled(layer.repeat.cutoff, r, 1.0f);
    instance.seed = (static_cast<std::uint64_t>(clip.seed) << 32) ^ (layerIndex * 0x10001u + r);
    if (instance.length <= 0.0 || instance.gain == 0.0f) continue;
    if (!clip.loop && instance.start >= clip.duration) continue;

    // Render only as long as the envelope is open and the filters still ring.
    double audible = EnvelopeEnd(layer.envelope, instance.length);
    double ring = 0.0;
    for (const FilterRecipe& filter : layer.filters) ring += FilterRing(filter, instance.cutoff);
    audible = std::min(instance.length, audible + ring);
    double limit = clip.loop ? 2.0 * clip.duration : clip.duration - instance.start;
    const auto count = static_cast<std::size_t>(
        std::max<std::int64_t>(0, std::llround(std::min(audible, limit) * rate)));
    if (count == 0) continue;
    budget -= static_cast<std::int64_t>(count);
    if (budget < 0) {
      errors.push_back("layers[" + std::to_string(layerIndex) + "]: more than " +
                       FormatNumber(kRenderBudget) +
                       " s of layers to render in one clip; the rest is left out");
      return;
    }

    signal.assign(count, 0.0f);
    RenderSource(layer.source, instance, sampleRate, signal);
    ApplyEnvelope(layer.envelope, instance.length, sampleRate, signal);
    for (const FilterRecipe& filter : layer.filters)
      ApplyFilter(filter, instance, instance.length * rate, sampleRate, signal);
    if (layer.drive > 0.0f) {
      const double amount = 1.0 + layer.drive;
      const double scale = 1.0 / SoftClip(amount);
      for (float& s : signal) s = static_cast<float>(SoftClip(s * amount) * scale);
    }
    if (layer.tremoloDepth > 0.0f) {
      // The level swings between full and (1 - depth), starting full.
      Lfo cosine(layer.tremoloRate, sampleRate, 0.25);
      const double swing = layer.tremoloDepth * 0.5;
      for (float& s : signal)
        s = static_cast<float>(s * instance.gain * (1.0 - swing * (1.0 - cosine.Next())));
    } else {
      for (float& s : signal) s *= instance.gain;
    }

    const std::int64_t first = std::llround(instance.start * rate);
    const bool continuous =
        first <= 0 && static_cast<std::int64_t>(count) >= loopLength + crossfade - first;
    Place(signal, first, clip.loop, crossfade, continuous, mix);
  }
}

AudioClip Render(const ClipRecipe& clip, std::string_view name, int sampleRate, Errors& errors) {
  AudioClip out;
  out.name = std::string(name);
  out.sampleRate = sampleRate;
  out.samples.assign(static_cast<std::size_t>(std::llround(clip.duration * sampleRate)), 0.0f);
  if (out.samples.empty()) return out;
  auto budget = static_cast<std::int64_t>(kRenderBudget * sampleRate);
  for (std::size_t i = 0; i < clip.layers.size() && budget >= 0; ++i)
    RenderLayer(clip.layers[i], i, clip, sampleRate, budget, errors, out.samples);

  const float mixPeak = out.Peak();
  if (mixPeak == 0.0f) {
    if (!clip.layers.empty()) errors.push_back("layers: the clip renders silent");
    return out;
  }
  const float scale = clip.normalize ? *clip.normalize / mixPeak : clip.gain;
  // A full-scale tone may overshoot by rounding; that is no clipping.
  if (mixPeak * scale > 1.001f)
    errors.push_back("gain: the clip clips (peak " + FormatNumber(mixPeak * scale) +
                     "); lower the gains or set \"normalize\"");
  for (float& s : out.samples) s = std::clamp(s * scale, -1.0f, 1.0f);
  return out;
}

}  // namespace

SynthResult Synthesize(const nlohmann::json& recipe, std::string_view name, int sampleRate) {
  SynthResult result;
  result.clip.name = std::string(name);
  result.clip.sampleRate = sampleRate;
  if (sampleRate < 8000 || sampleRate > 192000) {
    result.errors.push_back("sample rate " + std::to_string(sampleRate) +
                            " Hz is outside 8000..192000");
    return result;
  }
  const std::optional<ClipRecipe> clip = ReadClip(recipe, name, result.errors);
  if (!clip) return result;
  result.clip = Render(*clip, name, sampleRate, result.errors);
  return result;
}

SynthResult LoadSoundRecipe(const std::filesystem::path& file, int sampleRate) {
  const std::string name = file.stem().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SynthResult result;
    result.clip.name = name;
    result.clip.sampleRate = sampleRate;
    result.errors.push_back(file.string() + ": cannot be read");
    return result;
  }
  std::stringstream text;
  text << in.rdbuf();
  json recipe;
  std::string problem;
  if (!ParseJsonText(text.str(), recipe, problem)) {
    SynthResult result;
    result.clip.name = name;
    result.clip.sampleRate = sampleRate;
    result.errors.push_back(file.string() + ": not valid JSON (" + problem + ")");
    return result;
  }
  SynthResult result = Synthesize(recipe, name, sampleRate);
  for (std::string& error : result.errors) error = file.string() + ": " + error;
  return result;
}

}  // namespace engine
