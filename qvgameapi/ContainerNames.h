#pragma once

// The texts of the container protocol that only the API itself uses: the commands it sends
// to the wrapper and the wrapper messages it recognises. Compared whole and case for case.
namespace qvgameapi::names {

inline constexpr const char* CMD_PAUSE_GAME = "qvRequestPauseGame";
inline constexpr const char* CMD_RESUME_GAME = "qvRequestResumeGame";
inline constexpr const char* CMD_SHOW_MORE_GAMES = "qvRequestShowMoreGames";
inline constexpr const char* CMD_QUIT_GAME = "qvRequestQuitGame";
inline constexpr const char* CMD_GAME_READY = "qvGameReady";
inline constexpr const char* CMD_LOG = "qvLog";
inline constexpr const char* CMD_CHANGE_PROFILE = "qvChangeProfile";
inline constexpr const char* CMD_SET_FRAME_RATE = "qvSetFrameRate";
inline constexpr const char* CMD_SET_STAGE_QUALITY = "qvSetStageQuality";
inline constexpr const char* CMD_RECEIVE_STAT = "qvReceiveStat";
inline constexpr const char* CMD_SET_PLATFORM = "qvSetPlatform";
inline constexpr const char* CMD_SHOW_LEADERBOARD = "qvShowLeaderBoard";
inline constexpr const char* CMD_SHOW_AD = "qvShowAd";
inline constexpr const char* CMD_REMOVE_AD = "qvRemoveAd";
inline constexpr const char* CMD_SHOW_NEXT_AD = "qvShowNextAd";
inline constexpr const char* CMD_OPEN_APP_PURCHASE_PAGE = "openAppPurchasePage";
inline constexpr const char* CMD_CUSTOM_COMMAND = "customCommand";

inline constexpr const char* CONTAINER_CONTAINER_READY = "qvwContainerReady";
inline constexpr const char* CONTAINER_GAME_PAUSING = "qvwGamePausing";
inline constexpr const char* CONTAINER_GAME_RESUMED = "qvwGameResumed";
inline constexpr const char* CONTAINER_MORE_GAMES_SHOWING = "qvwMoreGamesShowing";
inline constexpr const char* CONTAINER_MORE_GAMES_DISMISSED = "qvwMoreGamesDismissed";
inline constexpr const char* CONTAINER_GAME_QUITTING = "qvwGameQuitting";
inline constexpr const char* CONTAINER_BACK_BUTTON_PRESSED = "qvUserPressedBackButton";
inline constexpr const char* CONTAINER_PROFILE_CHANGED = "qvProfileChanged";

// Game id of the log command that reports a failed by-name call.
inline constexpr const char* FAILED_GAME_ID = "failed";

}  // namespace qvgameapi::names
