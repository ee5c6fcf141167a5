/*
 * Makes the game's behaviour classes known to the engine by pairing each C++ class with a text
 * name in the engine's type registry. One function does it all in a straight run of calls, with no
 * branch, loop or result to check. The includes supply the classes, and the function fetches the
 * registry once and adds to it through that one reference. The groups only help the reader: no
 * call here uses what an earlier one produced.
 */
#include "game/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/adversaries/DogGrandpa.h"
#include "game/adversaries/HumanMa.h"
#include "game/adversaries/HumanPa.h"
#include "game/adversaries/chapter1granny1.h"
#include "game/adversaries/chapter1granny1granny.h"
#include "game/core/ChangeLanguage.h"
#include "game/core/GameLoad.h"
#include "game/core/LanguageLabel.h"
#include "game/core/SaveLoadG.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/outdoor/Game2Canoe.h"
#include "game/outdoor/Game2FinishMost.h"
#include "game/outdoor/Game2FinishPromo.h"
#include "game/outdoor/PromoGame2.h"
#include "game/outdoor/canoe.h"
#include "game/outdoor/game2FinishTaxi.h"
#include "game/outdoor/game2MostDeathTtrigger.h"
#include "game/outdoor/game2PaTrigger.h"
#include "game/outdoor/game2PaTrigger2.h"
#include "game/outdoor/game2WalkFinish.h"
#include "game/fixtures/ActionCar.h"
#include "game/fixtures/Battery.h"
#include "game/fixtures/CODE.h"
#include "game/fixtures/CameraFinish.h"
#include "game/fixtures/Door.h"
#include "game/fixtures/DoorCode.h"
#include "game/fixtures/DoorGame2.h"
#include "game/fixtures/DoorPistol.h"
#include "game/fixtures/DoorReshetka.h"
#include "game/fixtures/DoorSafe.h"
#include "game/fixtures/DoorV2.h"
#include "game/fixtures/IcoShoot.h"
#include "game/fixtures/PartPistol.h"
#include "game/fixtures/Pistol.h"
#include "game/fixtures/ShootBool.h"
#include "game/fixtures/StunBolt.h"
#include "game/fixtures/bmwx5.h"
#include "game/fixtures/warbench.h"
#include "game/menus/FinishUi.h"
#include "game/menus/RadioAchiv.h"
#include "game/outdoor/trigger.h"
#include "game/fixtures/ActionBochka.h"
#include "game/fixtures/ActionBox.h"
#include "game/fixtures/ActionWood.h"
#include "game/fixtures/RedCabel.h"
#include "game/fixtures/Ventilyaciya.h"
#include "game/fixtures/WallBreak.h"
#include "game/fixtures/ladderBroken.h"
#include "game/fixtures/screwObject.h"
#include "game/fixtures/screwObject2.h"
#include "game/fixtures/screwObject3.h"
#include "game/fixtures/screwObject4.h"
#include "game/outdoor/HelpCar.h"
#include "game/outdoor/HelpDiraPol.h"
#include "game/outdoor/HelpSafeZona.h"
#include "game/outdoor/HelpSafeZona2.h"
#include "game/outdoor/HelpShkaff.h"
#include "game/outdoor/Zone1.h"
#include "game/outdoor/Zone2.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"
#include "game/player/MoveScript.h"
#include "game/player/CameraHide.h"
#include "game/player/CameraLadderDefaultPos.h"
#include "game/player/CameraFilm.h"
#include "game/player/Pictures.h"
#include "game/player/LightChange.h"
#include "game/player/RotateFlareHolder.h"
#include "game/player/NoRender.h"
#include "game/player/Destroy.h"
#include "game/fixtures/ladder.h"
#include "game/menus/Ads_Manager.h"
#include "game/menus/Loader.h"
#include "game/menus/SendManager.h"
#include "game/player/CanvasBlack.h"
#include "game/player/IcoBankaEnergy.h"
#include "game/player/IcoCamera.h"
#include "game/player/IcoDown.h"
#include "game/player/IcoDropDown.h"
#include "game/player/ItemGlint.h"
#include "game/player/MeHuman.h"
#include "game/player/ShowMe.h"
#include "game/player/infoboxText.h"
#include "game/player/pickups/Axe.h"
#include "game/player/pickups/BankaEnergy.h"
#include "game/player/pickups/Crowbar.h"
#include "game/player/pickups/Gvozi.h"
#include "game/player/pickups/KeyDark.h"
#include "game/player/pickups/KeyGreen.h"
#include "game/player/pickups/KeyRed.h"
#include "game/player/pickups/Knife.h"
#include "game/player/pickups/Kusachki.h"
#include "game/player/pickups/Molotok.h"
#include "game/player/pickups/Saw.h"
#include "game/player/pickups/Screwdriver.h"
#include "game/player/pickups/Wood.h"
#include "game/player/pickups/WoodGM.h"
#include "game/player/pickups/canoePaddle.h"
#include "game/player/pickups/jerrycan.h"
#include "game/player/pickups/keycar.h"
#include "game/player/pickups/map.h"
#include "game/player/pickups/meat.h"
#include "game/player/pickups/meatbig.h"
#include "game/player/pickups/tabcode.h"
#include "game/player/pickups/wheel1.h"
#include "game/player/pickups/wheel2.h"
#include "game/player/pickups/wrench01.h"
#include "game/menus/ChInfoDog.h"
#include "game/menus/ChInfoMa.h"
#include "game/menus/ChInfoMain.h"
#include "game/menus/ChInfoPa.h"
#include "game/menus/FPS.h"
#include "game/menus/GameModes.h"
#include "game/menus/IcoSetup.h"
#include "game/menus/LocalizedLabel.h"
#include "game/menus/PanelDeath.h"
#include "game/menus/PanelLoad2.h"
#include "game/menus/PanelSafeZone.h"
#include "game/menus/PanelSetup.h"
#include "game/menus/PanelAchievements.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/PromoStart.h"
#include "game/menus/StartUiMain.h"

namespace game {

// Call this before anything looks up one of these names in the registry. Nothing in this list
// registers itself at program start, so the entries appear only when the function runs. It keeps
// no note of having run: a second call hands every pair to the registry again, so the caller
// decides how often that happens.
void RegisterGameTypes() {
  // Held by reference, so the entries go into the engine's own registry and not into a local copy.
  // The attribute only silences the compiler's warning should the list below ever be emptied; it
  // changes nothing at run time.
  [[maybe_unused]] engine::TypeRegistry& r = engine::Types();
  // Game state and level core
  r.Add<VariblesGlobal>("VariblesGlobal");
  // The compiler checks the class in the angle brackets but not the text. After renaming a class,
  // this line fails to build until the class is corrected, while an old string would still compile
  // unnoticed. Change both together, along with whatever refers to the class by its text name.
  r.Add<GameLoad>("GameLoad");
  r.Add<VariblesGlobalText>("VariblesGlobalText");
  r.Add<ChangeLanguage>("ChangeLanguage");
  r.Add<LanguageLabel>("LanguageLabel");
  r.Add<SaveLoadG>("SaveLoadG");
  // Doors and the code lock
  r.Add<Door>("Door");
  // A class of its own beside Door, as are the five other Door... entries below. Each has its own
  // header and its own line, and registering Door does not stand in for them.
  r.Add<DoorV2>("DoorV2");
  r.Add<DoorCode>("DoorCode");
  r.Add<DoorSafe>("DoorSafe");
  r.Add<DoorReshetka>("DoorReshetka");
  r.Add<DoorGame2>("DoorGame2");
  r.Add<DoorPistol>("DoorPistol");
  r.Add<CODE>("CODE");
  // The workbench and the stun gun
  r.Add<PartPistol>("PartPistol");
  // Names keep the exact case of their class, here all lower case. C++ tells `warbench` from
  // `Warbench`, and the strings in this list follow the same spelling.
  r.Add<warbench>("warbench");
  r.Add<Pistol>("Pistol");
  r.Add<Battery>("Battery");
  r.Add<IcoShoot>("IcoShoot");
  r.Add<ShootBool>("ShootBool");
  r.Add<StunBolt>("StunBolt");
  // The car escape and its ending
  r.Add<ActionCar>("ActionCar");
  r.Add<CameraFinish>("CameraFinish");
  r.Add<bmwx5>("bmwx5");
  // A very general name that works unqualified because this function is inside namespace game,
  // where lookup starts. The engine's names, by contrast, are written with engine:: in front.
  r.Add<trigger>("trigger");
  r.Add<FinishUi>("FinishUi");
  // The radio
  r.Add<RadioAchiv>("RadioAchiv");
  // Repairs and breakables
  r.Add<ladderBroken>("ladderBroken");
  r.Add<WallBreak>("WallBreak");
  r.Add<ActionBochka>("ActionBochka");
  r.Add<ActionBox>("ActionBox");
  r.Add<screwObject>("screwObject");
  // The numbered screwObject classes are four separate types, not one type with a number as its
  // setting. A fifth would need its own class, include and line here.
  r.Add<screwObject2>("screwObject2");
  r.Add<screwObject3>("screwObject3");
  r.Add<screwObject4>("screwObject4");
  r.Add<RedCabel>("RedCabel");
  r.Add<ActionWood>("ActionWood");
  r.Add<Ventilyaciya>("Ventilyaciya");
  // Hint, safe-zone and camera volumes
  r.Add<HelpShkaff>("HelpShkaff");
  r.Add<HelpCar>("HelpCar");
  r.Add<HelpDiraPol>("HelpDiraPol");
  r.Add<HelpSafeZona>("HelpSafeZona");
  r.Add<HelpSafeZona2>("HelpSafeZona2");
  r.Add<Zone1>("Zone1");
  r.Add<Zone2>("Zone2");
  // First-person movement and touch look
  r.Add<FirstPersonController>("FirstPersonController");
  r.Add<FixedTouchField>("FixedTouchField");
  r.Add<FixedButton>("FixedButton");
  r.Add<MoveScript>("MoveScript");
  // Hiding, the ladder climb, small camera and scene behaviours
  r.Add<CameraHide>("CameraHide");
  r.Add<CameraLadderDefaultPos>("CameraLadderDefaultPos");
  r.Add<CameraFilm>("CameraFilm");
  r.Add<Pictures>("Pictures");
  r.Add<LightChange>("LightChange");
  r.Add<RotateFlareHolder>("RotateFlareHolder");
  r.Add<NoRender>("NoRender");
  // Here Destroy is a class passed as a template argument, not a call: this line destroys nothing
  // and only gives the class its name in the registry.
  r.Add<Destroy>("Destroy");
  r.Add<ladder>("ladder");
  // Held items, pick-ups, action icons and the info box
  r.Add<MeHuman>("MeHuman");
  r.Add<IcoDropDown>("IcoDropDown");
  r.Add<IcoDown>("IcoDown");
  r.Add<IcoBankaEnergy>("IcoBankaEnergy");
  r.Add<IcoCamera>("IcoCamera");
  r.Add<ShowMe>("ShowMe");
  r.Add<infoboxText>("infoboxText");
  r.Add<ItemGlint>("ItemGlint");
  r.Add<CanvasBlack>("CanvasBlack");
  r.Add<Axe>("Axe");
  r.Add<BankaEnergy>("BankaEnergy");
  r.Add<Crowbar>("Crowbar");
  r.Add<Gvozi>("Gvozi");
  r.Add<KeyDark>("KeyDark");
  r.Add<KeyGreen>("KeyGreen");
  r.Add<KeyRed>("KeyRed");
  r.Add<Knife>("Knife");
  r.Add<Kusachki>("Kusachki");
  r.Add<Molotok>("Molotok");
  r.Add<Saw>("Saw");
  r.Add<Screwdriver>("Screwdriver");
  r.Add<Wood>("Wood");
  r.Add<WoodGM>("WoodGM");
  r.Add<canoePaddle>("canoePaddle");
  r.Add<jerrycan>("jerrycan");
  r.Add<keycar>("keycar");
  // This is the game's own class. The standard library's std::map plays no part: it is a template
  // that needs its own arguments, and it would have to be written with std:: here.
  r.Add<map>("map");
  r.Add<meat>("meat");
  // The name begins with that of the entry above, as `wheel1` and `wheel2` share a stem. When
  // renaming `meat`, match whole words, or a plain text replacement changes this class as well.
  r.Add<meatbig>("meatbig");
  r.Add<tabcode>("tabcode");
  r.Add<wheel1>("wheel1");
  r.Add<wheel2>("wheel2");
  r.Add<wrench01>("wrench01");
  // Adversaries
  r.Add<HumanMa>("HumanMa");
  // The class Adversary, whose Update runs the looking, chasing and catching, has no entry in this
  // list; the classes registered in this group are HumanMa, HumanPa and DogGrandpa.
  r.Add<HumanPa>("HumanPa");
  r.Add<DogGrandpa>("DogGrandpa");
  // Chapter 2: the opening, the boat and the endings
  r.Add<PromoGame2>("PromoGame2");
  r.Add<game2PaTrigger>("game2PaTrigger");
  r.Add<game2PaTrigger2>("game2PaTrigger2");
  // The double t is part of the name in the header's path, the class and the string alike, so the
  // three must stay in step.
  r.Add<game2MostDeathTtrigger>("game2MostDeathTtrigger");
  r.Add<Game2FinishMost>("Game2FinishMost");
  r.Add<canoe>("canoe");
  // Distinct from `canoe` just above and from `canoePaddle` among the pick-ups: three classes with
  // three names, each registered by itself.
  r.Add<Game2Canoe>("Game2Canoe");
  r.Add<game2WalkFinish>("game2WalkFinish");
  r.Add<game2FinishTaxi>("game2FinishTaxi");
  r.Add<Game2FinishPromo>("Game2FinishPromo");
  // Advertising, the loading screen and the remote notice
  r.Add<Ads_Manager>("Ads_Manager");
  r.Add<Loader>("Loader");
  r.Add<SendManager>("SendManager");
  // The game-over cutscene
  r.Add<chapter1granny1>("chapter1granny1");
  // This name contains the whole of `chapter1granny1`, which is also registered, so a search for
  // the shorter one finds both.
  r.Add<chapter1granny1granny>("chapter1granny1granny");
  // Main menu, character info, game modes
  r.Add<StartUiMain>("StartUiMain");
  r.Add<PanelAchievements>("PanelAchievements");
  r.Add<PromoStart>("PromoStart");
  r.Add<ChInfoMain>("ChInfoMain");
  r.Add<ChInfoMa>("ChInfoMa");
  r.Add<ChInfoPa>("ChInfoPa");
  r.Add<ChInfoDog>("ChInfoDog");
  r.Add<GameModes>("GameModes");
  // In-game panels and the menus' labels
  r.Add<LocalizedLabel>("LocalizedLabel");
  r.Add<PanelDeath>("PanelDeath");
  r.Add<PanelSafeZone>("PanelSafeZone");
  r.Add<PanelSetup>("PanelSetup");
  r.Add<IcoSetup>("IcoSetup");
  r.Add<PanelLoad2>("PanelLoad2");
  r.Add<PauseMenu>("PauseMenu");
  // To add a behaviour, include its header above and put one line in the group it suits. Its place
  // among the calls does not matter to the others, but its name should differ from every string
  // already used here.
  r.Add<FPS>("FPS");
}

}  // namespace game
