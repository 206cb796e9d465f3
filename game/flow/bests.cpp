/*
 * Keeps each level's best time and most fragments as two separate records, each a value and an
 * assisted mark under its own preference key. recordFinish() reads both through readBest(), lets
 * replaces() decide for each one, and writes only those that change. The text functions turn the
 * same records into the line for the panel. A value of -1 stands for no record throughout.
 */
#include "game/flow/bests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

std::string bestTimeKey(int buildIndex) { return "BestTime" + std::to_string(buildIndex); }
std::string bestFragmentsKey(int buildIndex) { return "BestFragments" + std::to_string(buildIndex); }
std::string bestTimeAssistedKey(int buildIndex) { return "BestTimeAssisted" + std::to_string(buildIndex); }
std::string bestFragmentsAssistedKey(int buildIndex) { return "BestFragmentsAssisted" + std::to_string(buildIndex); }

namespace {

// A record and its mark; an edited value out of its range is no record at all.
struct Record {
    int value = -1;
    bool assisted = false;
};

// The mark is looked at only once the value has passed its range, so a mark without a valid record
// has no effect.
Record read(const rt::Prefs& p, const std::string& key, const std::string& markKey, int lo, int hi) {
    if (!p.hasKey(key)) return {};
    const int v = p.getInt(key, -1);
    if (v < lo || v > hi) return {};
    return {v, p.getInt(markKey, 0) == 1};
}

void write(rt::Prefs& p, const std::string& key, const std::string& markKey, int value, bool assisted) {
    p.setInt(key, value);
    // The mark must go with a plain record, or the new value would still be shown as assisted.
    if (assisted) p.setInt(markKey, 1);
    else if (p.hasKey(markKey)) p.deleteKey(markKey);
}

// Whether `value` should replace the record; `news` when it is a better one.
bool replaces(const Record& r, int value, bool assisted, bool better, bool& news) {
    // The test for no record is needed for times: a missing one is -1, and no time is below that.
    // The assignment also gives the return value, so `news` is set only on this path.
    if (r.value < 0 || better) return news = true;
    return value == r.value && r.assisted && !assisted;
}

}  // namespace

Best readBest(const rt::Prefs& p, int buildIndex) {
    // The lower bounds differ: a time of 0 is no record, while 0 fragments is a valid result.
    const Record t = read(p, bestTimeKey(buildIndex), bestTimeAssistedKey(buildIndex), 1, kMaxBestMs);
    const Record f = read(p, bestFragmentsKey(buildIndex), bestFragmentsAssistedKey(buildIndex), 0, kMaxBestFragments);
    return {t.value, t.assisted, f.value, f.assisted};
}

NewBest recordFinish(rt::Prefs& p, int buildIndex, double seconds, int fragments, bool assisted) {
    NewBest news;
    const Best b = readBest(p, buildIndex);
    // The range is checked before the conversion to int, so an infinite, NaN or huge time never
    // reaches it. The fragments are still considered when the time is rejected.
    if (std::isfinite(seconds) && seconds > 0 && seconds * 1000 <= kMaxBestMs) {
        // At least 1 ms: 0.0004 s would round to 0, which read() takes for no record.
        const int ms = std::max(1, static_cast<int>(std::lround(seconds * 1000)));
        if (replaces({b.timeMs, b.timeAssisted}, ms, assisted, ms < b.timeMs, news.time))
            write(p, bestTimeKey(buildIndex), bestTimeAssistedKey(buildIndex), ms, assisted);
    }
    if (fragments >= 0 && fragments <= kMaxBestFragments &&
        replaces({b.fragments, b.fragmentsAssisted}, fragments, assisted, fragments > b.fragments, news.fragments))
        write(p, bestFragmentsKey(buildIndex), bestFragmentsAssistedKey(buildIndex), fragments, assisted);
    return news;
}

std::string bestTimeText(int ms) {
    // To the hundredth: a frame's time never ends on a half of one, so a time reads the same
    // however the game time's sum rounded.
    const int hundredths = (ms + 5) / 10;
    char t[32];
    // The rounding carries into the seconds: 12996 ms gives 1300 hundredths, shown as "13.00 s".
    std::snprintf(t, sizeof t, "%d.%02d s", hundredths / 100, hundredths % 100);
    return t;
}

std::string bestLine(const Best& b, int total) {
    std::string t;
    if (b.timeMs >= 0) {
        t += "Best ";
        t += bestTimeText(b.timeMs);
        if (b.timeAssisted) t += " (assisted)";
    }
    if (b.fragments >= 0) {
        // The gap is added only after a time, so a line with fragments alone starts at its first
        // word.
        if (!t.empty()) t += "   ";
        t += "Most fragments ";
        t += std::to_string(b.fragments);
        // Without a known total the count stands alone, as "2" and not "2/0".
        if (total > 0) {
            t += '/';
            t += std::to_string(total);
        }
        if (b.fragmentsAssisted) t += " (assisted)";
    }
    return t;
}

}  // namespace game
