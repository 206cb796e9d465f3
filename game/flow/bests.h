#pragma once
// The personal bests of each level, kept in the preferences beside the saved progress: the best
// time and the most fragments, each with its own mark when the run that set it had an assist on.
#include <string>

#include "runtime/prefs.h"

namespace game {

// Keys end in the level's build index: "BestTime4" is level 1's best time, in milliseconds.
std::string bestTimeKey(int buildIndex);
std::string bestFragmentsKey(int buildIndex);
std::string bestTimeAssistedKey(int buildIndex);       // 1: the best time came with an assist on
std::string bestFragmentsAssistedKey(int buildIndex);  // 1: so did the most fragments

// A day of play; a time past it, or not above 0, is a damaged value and reads as none.
inline constexpr int kMaxBestMs = 24 * 60 * 60 * 1000;
inline constexpr int kMaxBestFragments = 99;

struct Best {
    int timeMs = -1;     // -1: none yet
    bool timeAssisted = false;
    int fragments = -1;  // -1: none yet
    bool fragmentsAssisted = false;
    bool any() const { return timeMs >= 0 || fragments >= 0; }
};

struct NewBest {
    bool time = false;
    bool fragments = false;
};

Best readBest(const rt::Prefs& p, int buildIndex);

// A finish of `seconds` with `fragments` found: keeps what beats the best, each record on its own.
// A plain run as good as an assisted record takes its place, so the mark goes, but is no news.
NewBest recordFinish(rt::Prefs& p, int buildIndex, double seconds, int fragments, bool assisted);

// "12.34 s".
std::string bestTimeText(int ms);
// "Best 12.34 s (assisted)   Most fragments 3/3" for the panel; "" with no best.
std::string bestLine(const Best& b, int total);

}  // namespace game
