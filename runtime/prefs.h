#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace rt {

class Log;

// Writes `text` as the whole of `file`, so that a crash or a full disk leaves the old file or
// the new one, never a part; false with errno's value in `why`.
bool writeReplacing(const std::string& file, const std::string& text, int& why);

// Integer preferences in one file, written to a new file and renamed over the old one, so
// a crash never leaves half a file. A damaged file gives up what can still be read and is kept
// beside the new one, renamed with the time; a file that cannot be read at all, or is not a
// regular file, is left alone and this session's values are not saved over it. Either is
// reported once in the log and as the player's `notice()`.
class Prefs {
public:
    Prefs() = default;  // in memory only
    explicit Prefs(std::string file, Log* log = nullptr);

    int getInt(const std::string& key, int fallback = 0) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }
    void deleteKey(const std::string& key);
    void deleteAll();
    bool save();  // writes now; setInt saves too
    const std::map<std::string, int>& values() const { return values_; }
    const std::string& file() const { return file_; }

    // What the player should be told about the file, once; empty when all is well.
    const std::string& notice() const { return notice_; }

    // The text of a preferences file, and its reading (false when it is not one).
    static std::string format(const std::map<std::string, int>& values);
    static bool parse(const std::string& text, std::map<std::string, int>& out, std::string* error);
    // Every "key": whole number pair that can still be read from a damaged text, up to kMaxKeys.
    static std::map<std::string, int> salvage(const std::string& text);

    // The game keeps a handful of values; bounds keep a hostile file from costing a save seconds.
    static constexpr size_t kMaxKeys = 1000;
    static constexpr size_t kMaxBytes = 1 << 20;

private:
    void load();
    void report(const std::string& line, const std::string& notice);
    std::string file_;
    Log* log_ = nullptr;
    std::map<std::string, int> values_;
    std::string notice_;
    bool leftAlone_ = false;  // the file could not be read: never replaced
    bool reportedWriteFailure_ = false, reportedFull_ = false;
};

}  // namespace rt
