/*
 * Gives the runtime a message log, saved whole-number preferences and a seeded random generator.
 * Preferences travel from the file through parse() into an in-memory map when the object is built;
 * reads come from that map, and each change goes back out through format() and writeReplacing().
 * The log keeps a full history beside a queue that take() empties, and preference trouble is
 * reported to it when a log was supplied.
 */
#include "runtime/services.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {

// ---- Log -------------------------------------------------------------------------------

void Log::write(const std::string& line) {
    pending_.push_back(line);
    all_.push_back(line);
    if (echo) std::cerr << line << '\n';
}

// insert() fails for a place already seen, so a fault that repeats is written once, and later
// details for the same place are dropped.
void Log::fault(const std::string& place, const std::string& detail) {
    if (!faultPlaces_.insert(place).second) return;
    write("Level-data fault: " + place + ": " + detail);
}

std::vector<std::string> Log::take() {
    // Swapping hands over the queued lines and leaves pending_ empty, so no line is returned
    // twice; all_ still holds them.
    std::vector<std::string> out;
    out.swap(pending_);
    return out;
}

// ---- Prefs -----------------------------------------------------------------------------

std::string Prefs::format(const std::map<std::string, int>& values) {
    // The keys come from a std::map, so the file lists them in sorted order and equal values give
    // identical text.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : values) j[k] = v;
    return j.dump(1) + "\n";
}

bool Prefs::parse(const std::string& text, std::map<std::string, int>& out, std::string* error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large to read
        if (error) *error = std::string("not a preferences file: ") + e.what();
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = "not a preferences file: expected an object of whole numbers";
        return false;
    }
    // Filled separately so that out changes only when the whole text is accepted; one bad entry
    // leaves the caller's values as they were.
    std::map<std::string, int> values;
    for (auto& [k, v] : j.items()) {
        // Unsigned numbers past the signed range would wrap to negatives if read as signed.
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                                 : v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                                                       v.get<int64_t>() <= INT32_MAX;
        // Refuses fractions, text and booleans as well as whole numbers outside 32 bits:
        // 3000000000 is unsigned and above 2147483647, -5 passes the signed test, and 2.0 fails
        // because it is stored as a float.
        if (!fits) {
            if (error) *error = "not a preferences file: \"" + k + "\" is not a whole number";
            return false;
        }
        values[k] = v.get<int>();
    }
    out = std::move(values);
    return true;
}

Prefs::Prefs(std::string file, Log* log) : file_(std::move(file)), log_(log) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // nothing saved yet
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    // An empty or damaged file is logged, unlike a missing one; values_ stays empty because
    // parse() leaves it alone on failure.
    if (!parse(ss.str(), values_, &error) && log_)
        log_->write("Preferences '" + file_ + "' could not be read (" + error + "); starting from none");
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    // Memory changes first, so a failed save still leaves the new value readable through getInt().
    values_[key] = value;
    save();
}

void Prefs::deleteKey(const std::string& key) {
    values_.erase(key);
    save();
}

void Prefs::deleteAll() {
    values_.clear();
    save();
}

namespace {

#ifdef _WIN32
// Windows: written and flushed to the disk, then moved over the old file in one step.
bool writeReplacing(const std::string& file, const std::string& text, int& why) {
    const std::string tmp = file + ".new";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // The call stands before "&& ok" so that it runs even after an earlier failure. fclose()
        // must do so to release the file, while the move waits for full success.
        ok = std::fflush(f) == 0 && ok;
        ok = _commit(_fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        ok = ok && MoveFileExA(tmp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!ok) std::remove(tmp.c_str());
    }
    if (!ok) why = errno ? errno : EIO;
    return ok;
}
#else
// A new file, synced, then renamed over the old one: a crash leaves one or the other.
bool writeReplacing(const std::string& file, const std::string& text, int& why) {
    const std::string tmp = file + ".new";
    const auto dir = std::filesystem::path(file).parent_path();
    bool ok = false;
    // Expects why to be 0 on entry, since a non-zero value counts as a failure already recorded.
    auto step = [&](bool done) {
        if (!done && !why) why = errno ? errno : EIO;  // the first failure's, before cleaning up changes it
        return done;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (step(fd >= 0)) {
        // A write may take part of the text (a signal, a disk filling up); the rest follows or fails.
        ok = true;
        for (size_t done = 0; ok && done < text.size();) {
            // A write() that returns 0 sets no error, so clearing errno makes that case report EIO
            // instead of a stale code.
            errno = 0;
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = step(n > 0);
            if (ok) done += static_cast<size_t>(n);
        }
        ok = step(::fsync(fd) == 0) && ok;
        ok = step(::close(fd) == 0) && ok;
        // The rename waits until the text is synced and the file closed; done earlier, it could
        // replace good contents with text that never reached the disk.
        ok = ok && step(::rename(tmp.c_str(), file.c_str()) == 0);
        if (!ok) ::unlink(tmp.c_str());
    }
    // The rename is a change to the directory, which needs its own sync to survive a power loss.
    // Failure here is ignored because the new file is already in place.
    if (ok && !dir.empty()) {
        int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (d >= 0) {
            ::fsync(d);
            ::close(d);
        }
    }
    return ok;
}
#endif

}  // namespace

bool Prefs::save() {
    // Without a path the preferences live in memory only, which counts as success.
    if (file_.empty()) return true;
    const std::string text = format(values_);
    std::error_code ec;
    const auto dir = std::filesystem::path(file_).parent_path();
    // The error code is ignored: if the directory is still absent, opening the file inside it
    // fails and that failure is reported.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    int why = 0;
    const bool ok = writeReplacing(file_, text, why);
    // Each change saves, so a full disk would repeat this message at every setInt(); the flag
    // limits it to one per object.
    if (!ok && !reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        if (log_) log_->write("Preferences could not be saved to '" + file_ + "' (" + std::strerror(why) + "); progress is kept for this session");
    }
    return ok;
}

// ---- Random ----------------------------------------------------------------------------

void Random::reseed(uint64_t seed) {
    // splitmix64 spreads the seed over the state
    auto mix = [&seed] {
        // Each call advances the captured seed, so the two state words differ, and the same seed
        // always gives the same sequence.
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    state_[0] = mix();
    state_[1] = mix();
}

uint64_t Random::next() {
    // xorshift128+
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // max itself is never returned. Widening to 64 bits first keeps the subtraction from
    // overflowing when min is very negative and max very large.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span. For range(5, 15) span is 10 and UINT64_MAX % 10 is 5, so the
    // six highest numbers are drawn again; r % 10 then gives 0 to 9, returned as 5 to 14.
    uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

}  // namespace rt
