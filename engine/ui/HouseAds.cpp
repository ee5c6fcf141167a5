/*
 * Plays the part of an advertisement network with cards from a JSON catalogue, reporting each step
 * through Post. Each format has a slot that goes from Idle to Loading, Ready, Showing and back to
 * Idle. Load starts a wait that Tick counts down before FinishLoad picks a card; Show opens the
 * panel; Close, or Tick noticing that the panel is gone, frees the slot. Initialize must come
 * before Load, and Tick has to be called regularly, or loads never finish and rewards never come.
 */
#include "engine/ui/HouseAds.h"

#include "engine/content/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

const AdError kNoNetwork{-1009, "NoNetwork"};
const AdError kNoFill{204, "NoFill"};
const AdError kNotReady{-24, "AdNotReady"};
const AdError kNoPanel{-5001, "PanelMissing"};
const AdError kNotInitialized{-5002, "NotInitialized"};

// A text is a string or a non-empty object whose values are all strings, keyed by language.
// PickText relies on this to find something to show.
bool IsText(const nlohmann::json& j) {
  if (j.is_string()) return true;
  if (!j.is_object() || j.empty()) return false;
  for (auto& [language, text] : j.items()) {
    if (!text.is_string()) return false;
  }
  return true;
}

// Null both when the path is missing and when the object there has no Text, so a panel may leave
// such parts out.
Text* TextAt(GameObject& panel, std::string_view path) {
  Transform* t = panel.transform.Find(path);
  return t ? t->GetGameObject().GetComponent<Text>() : nullptr;
}

Button* ButtonAt(GameObject& panel, std::string_view path) {
  Transform* t = panel.transform.Find(path);
  return t ? t->GetGameObject().GetComponent<Button>() : nullptr;
}

}  // namespace

// Problems are logged rather than thrown. After an early return the cards stay empty, so the
// object is still usable but FinishLoad can only report failure.
HouseAds::HouseAds(World& world, const nlohmann::json& catalogue, std::string fileName) : world(world) {
  auto problem = [&](const std::string& key, const std::string& message) {
    Log::Error(fileName + ": " + key + ": " + message);
  };
  if (!catalogue.is_object()) {
    problem("(file)", "must hold one JSON object; no house advertisements");
    return;
  }
  // A missing key keeps the default silently; a wrong type or a value out of range keeps it with a
  // logged error. The bounds are inclusive: rewardSeconds accepts 120 but refuses 121.
  auto number = [&](const char* key, float& out, float low, float high) {
    auto it = catalogue.find(key);
    if (it == catalogue.end()) return;
    if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
      char text[96];
      std::snprintf(text, sizeof text, "must be a number of seconds from %g to %g; keeping %g",
                    double(low), double(high), double(out));
      problem(key, text);
      return;
    }
    out = it->get<float>();
  };
  number("fillSeconds", fillSeconds, 0, 60);
  number("rewardSeconds", rewardSeconds, 1, 120);
  if (auto it = catalogue.find("panels"); it != catalogue.end()) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
      auto p = it->find(AdFormatName(format));
      if (p != it->end() && p->is_string()) panelResources[size_t(format)] = p->get<std::string>();
    }
  }
  for (auto [key, out] : {std::pair{"countdown", &countdownText}, std::pair{"earned", &earnedText}}) {
    auto it = catalogue.find(key);
    if (it == catalogue.end()) continue;
    if (IsText(*it)) {
      *out = *it;
    } else {
      problem(key, "must be a text or an object of texts by language");
    }
  }
  auto list = catalogue.find("cards");
  if (list == catalogue.end() || !list->is_array()) {
    problem("cards", "must be a list of cards; no house advertisements");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& c = (*list)[i];
    std::string key = "cards[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("title") || !IsText(c["title"])) {
      problem(key, "needs a \"title\" text; card left out");
      continue;
    }
    Card card;
    card.title = c["title"];
    // Only the title is required; a missing or unusable body becomes an empty text without an
    // error.
    card.body = c.contains("body") && IsText(c["body"]) ? c["body"] : nlohmann::json("");
    if (c.contains("color")) {
      std::string error;
      // A bad colour is logged, but the card is still used.
      if (!FieldCodec<Color>::ReadPlain(c["color"], card.color, error)) problem(key + ".color", error);
    }
    cards.push_back(std::move(card));
  }
  if (cards.empty()) problem("cards", "no usable card; every load will fail with NoFill");
}

std::string HouseAds::PickText(const nlohmann::json& text) {
  if (text.is_string()) return text.get<std::string>();
  if (!text.is_object()) return "";
  // The system's language comes first, then English, then the first text in the object, so a card
  // written only in another language still shows something.
  for (const std::string& language : {AppServices::SystemLanguage(), std::string("English")}) {
    auto it = text.find(language);
    if (it != text.end() && it->is_string()) return it->get<std::string>();
  }
  for (auto& [language, value] : text.items()) {
    if (value.is_string()) return value.get<std::string>();
  }
  return "";
}

void HouseAds::Initialize() {
  initialized = true;
  Post({AdEventType::Initialized, AdFormat::Interstitial, "", {}});
}

void HouseAds::Load(AdFormat format, const std::string& adUnitId) {
  Slot& slot = SlotOf(format);
  // A load already under way, ready or on screen is left alone, and no event is posted for the
  // repeated call.
  if (slot.state != State::Idle) return;
  slot.unit = adUnitId;
  if (!initialized || !AppServices::InternetReachable()) {
    // The slot stays Idle, so the caller can simply load again. Missing initialization is reported
    // ahead of a missing network.
    Post({AdEventType::LoadFailed, format, adUnitId, initialized ? kNoNetwork : kNotInitialized});
    return;
  }
  slot.state = State::Loading;
  // Even a wait of 0 ends in the next Tick, not here, so Loaded is never posted from inside Load.
  slot.fillLeft = fillSeconds;
}

bool HouseAds::IsReady(AdFormat format, const std::string&) const {
  return SlotOf(format).state == State::Ready;
}

void HouseAds::FinishLoad(AdFormat format) {
  Slot& slot = SlotOf(format);
  // The fill needs the network as it ends, too.
  if (!AppServices::InternetReachable()) {
    slot.state = State::Idle;
    Post({AdEventType::LoadFailed, format, slot.unit, kNoNetwork});
    return;
  }
  if (cards.empty()) {
    slot.state = State::Idle;
    Post({AdEventType::LoadFailed, format, slot.unit, kNoFill});
    return;
  }
  // The counter is shared by both formats, so they take turns through one list: with 3 cards, a
  // count of 4 picks card 1 and 5 picks card 2.
  slot.card = nextCard++ % cards.size();
  slot.state = State::Ready;
  Post({AdEventType::Loaded, format, slot.unit, {}});
}

// Uses up the ready advertisement: whether the panel opens or not, another Load is needed before
// the next Show. Failures carry the id passed here, while later events carry the one given to
// Load.
void HouseAds::Show(AdFormat format, const std::string& adUnitId) {
  Slot& slot = SlotOf(format);
  if (slot.state != State::Ready) {
    Post({AdEventType::DisplayFailed, format, adUnitId, kNotReady});
    return;
  }
  if (!OpenPanel(format)) {
    slot.state = State::Idle;
    Post({AdEventType::DisplayFailed, format, adUnitId, kNoPanel});
    return;
  }
  slot.state = State::Showing;
  Post({AdEventType::Displayed, format, slot.unit, {}});
  Post({AdEventType::RevenuePaid, format, slot.unit, {}});
}

// Expects slot.card to be set by FinishLoad. Returns false, leaving no panel behind, when the
// prefab can't be made or has no close button, since the player couldn't dismiss such a panel with
// it.
bool HouseAds::OpenPanel(AdFormat format) {
  Slot& slot = SlotOf(format);
  GameObject* panel = world.Instantiate(panelResources[size_t(format)]);
  if (!panel) return false;
  Button* close = ButtonAt(*panel, "AdClose");
  if (!close) {
    Log::Error("house advertisement panel \"" + panelResources[size_t(format)] + "\" has no \"AdClose\" button");
    world.Destroy(panel);
    return false;
  }
  // A scene change must not take the panel away while the slot is Showing.
  world.DontDestroyOnLoad(panel);
  // Named as in its prefab ("HouseAdInterstitial"), so scripts and the log can find it.
  const std::string clone = "(Clone)";
  // "HouseAdInterstitial(Clone)" has 26 characters and loses the last 7. The size test keeps a
  // name that is only the suffix from becoming empty.
  if (std::string name = panel->Name(); name.size() > clone.size() && name.ends_with(clone)) {
    panel->SetName(name.substr(0, name.size() - clone.size()));
  }
  const Card& card = cards[slot.card];
  if (Text* title = TextAt(*panel, "AdCard/AdTitle")) title->text = PickText(card.title);
  if (Text* body = TextAt(*panel, "AdCard/AdBody")) body->text = PickText(card.body);
  if (Transform* c = panel->transform.Find("AdCard")) {
    if (Image* image = c->GetGameObject().GetComponent<Image>()) image->color = card.color;
  }
  // The button owns its own listener, so the listener goes away together with the panel.
  close->onClick.AddListener(close, [this, format] { Close(format); });
  if (Button* cardButton = ButtonAt(*panel, "AdCard")) {
    cardButton->onClick.AddListener(cardButton, [this, format] {
      Post({AdEventType::Clicked, format, SlotOf(format).unit, {}});
    });
  }
  slot.panel = panel;
  // Reset for each showing, or a second rewarded panel would open as already earned.
  slot.rewarded = false;
  slot.countdown = rewardSeconds;
  if (format == AdFormat::Rewarded) UpdateCountdown(slot);
  return true;
}

void HouseAds::Close(AdFormat format) {
  Slot& slot = SlotOf(format);
  // A second click on the close button ends here, so Hidden is posted once for each showing.
  // Closing before the countdown ends gives no reward.
  if (slot.state != State::Showing) return;
  if (GameObject* panel = slot.panel.Get()) world.Destroy(panel);
  slot.panel.Reset();
  slot.state = State::Idle;
  Post({AdEventType::Hidden, format, slot.unit, {}});
}

void HouseAds::UpdateCountdown(Slot& slot) {
  GameObject* panel = slot.panel.Get();
  Text* label = panel ? TextAt(*panel, "AdCountdown") : nullptr;
  if (!label) return;
  if (slot.rewarded) {
    label->text = PickText(earnedText);
    return;
  }
  std::string text = PickText(countdownText);
  // Rounded up, so 4.2 seconds left shows 5, and 1 stays up until the time has run out.
  std::string seconds = std::to_string(int(std::ceil(std::max(0.0f, slot.countdown))));
  // Only the first {s} is replaced; a text without it is shown as it stands.
  if (size_t at = text.find("{s}"); at != std::string::npos) text.replace(at, 3, seconds);
  label->text = text;
}

void HouseAds::Tick(float dt) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    Slot& slot = SlotOf(format);
    switch (slot.state) {
      case State::Loading:
        slot.fillLeft -= dt;
        if (slot.fillLeft <= 0) FinishLoad(format);
        break;
      case State::Showing:
        // A panel removed by something else counts as closed.
        if (!slot.panel || slot.panel->IsDestroyPending()) {
          slot.panel.Reset();
          slot.state = State::Idle;
          Post({AdEventType::Hidden, format, slot.unit, {}});
          // Leaves before the countdown, so a panel that has vanished can't earn a reward in this
          // Tick.
          break;
        }
        if (format == AdFormat::Rewarded && !slot.rewarded) {
          slot.countdown -= dt;
          if (slot.countdown <= 0) {
            // Set before posting and tested above, so the reward is given once per showing. The
            // panel stays open until it is closed.
            slot.rewarded = true;
            Post({AdEventType::RewardReceived, format, slot.unit, {}});
          }
          UpdateCountdown(slot);
        }
        break;
      case State::Idle:
      case State::Ready:
        break;
    }
  }
}

// With both formats on screen, the first slot's panel is returned.
GameObject* HouseAds::Panel() const {
  for (const Slot& slot : slots) {
    if (GameObject* p = slot.panel.Get()) return p;
  }
  return nullptr;
}

}  // namespace engine
