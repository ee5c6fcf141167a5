#pragma once
// The scenes the menus lead to, by build number and name, and the panels they share.
namespace game {

inline constexpr int kMainMenuScene = 1;       // "MainMenu"
inline constexpr int kGameModesScene = 2;      // "gamemodes"
inline constexpr int kFirstLevelScene = 3;     // "level1"
inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr const char* kCharacterInfoScene = "infocharacter";
inline constexpr const char* kGameOverScene = "gameover";

// The loading overlay every menu and ending shows before a scene change.
inline constexpr const char* kLoadingOverlay = "UI/PanelLoad";
inline constexpr const char* kLoadingOverlayName = "PanelLoad";

}  // namespace game
