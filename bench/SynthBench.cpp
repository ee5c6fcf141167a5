// How long the synthesiser takes to turn the game's sound recipes into clips. Clips are rendered
// when first needed, mostly while a level loads, so the whole set should take well under 100 ms.
#include "engine/audio/Synth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Recipe {
  std::string name;
  nlohmann::json json;
};

// Parsed once, so the timings are rendering only.
const std::vector<Recipe>& GameRecipes() {
  static const std::vector<Recipe> recipes = [] {
    std::vector<Recipe> list;
    const std::filesystem::path dir = PANSELHILL_SOURCE_DIR "/content/sounds";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      list.push_back({entry.path().stem().string(), nlohmann::json::parse(in, nullptr, false)});
    }
    std::sort(list.begin(), list.end(),
              [](const Recipe& a, const Recipe& b) { return a.name < b.name; });
    return list;
  }();
  return recipes;
}

void BM_RenderAllRecipes(benchmark::State& state) {
  const auto& recipes = GameRecipes();
  double seconds = 0.0;
  for (auto _ : state) {
    seconds = 0.0;
    for (const Recipe& recipe : recipes) {
      engine::SynthResult result = engine::Synthesize(recipe.json, recipe.name);
      seconds += result.clip.Length();
      benchmark::DoNotOptimize(result.clip.samples.data());
    }
  }
  state.counters["clips"] = static_cast<double>(recipes.size());
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_RenderAllRecipes)->Unit(benchmark::kMillisecond);

void BM_RenderRecipe(benchmark::State& state, const Recipe* recipe) {
  for (auto _ : state) {
    engine::SynthResult result = engine::Synthesize(recipe->json, recipe->name);
    benchmark::DoNotOptimize(result.clip.samples.data());
  }
}

// One benchmark per recipe, to find the expensive ones.
const bool kRegistered = [] {
  for (const Recipe& recipe : GameRecipes())
    benchmark::RegisterBenchmark(("BM_RenderRecipe/" + recipe.name).c_str(), BM_RenderRecipe,
                                 &recipe)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
