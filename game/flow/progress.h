#pragma once
// The one value the game keeps between runs, and the switch from the HUD to the
// level-complete panel that every exit makes when a level is finished.
#include "runtime/fields.h"

namespace game {

inline constexpr const char* kSavedScene = "SavedScene";
inline constexpr int kMaxSavedScene = 1000;

// The highest build index of a finished level; 0 when nothing is saved.
int savedScene();

// Saves the current level (never lowering what is saved), hides `redplayer` when given,
// swaps the in-level HUD for the level-complete panel and turns the blur on.
void completeLevel(int& currentscene, int& prevscene, rt::Ref<rt::Object>* redplayer, rt::Ref<rt::Object>& Currentlv,
                   rt::Ref<rt::Object>& LvCompleted);

}  // namespace game
