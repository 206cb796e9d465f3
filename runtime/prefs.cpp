/*
 * Keeps named whole numbers in memory and mirrors them in one JSON file. The constructor given a
 * file name loads it; text that parse refuses, or that breaks the size or key limit, goes through
 * salvage, and the damaged file is renamed out of the way. After that, reads come from the map,
 * while a change through setInt or a delete rewrites the whole file by way of save and
 * writeReplacing. leftAlone_ ties the two halves together: once load sets it, save writes nothing,
 * so a file that could not be read or moved keeps its contents.
 */
#include "runtime/prefs.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/log.h"

namespace rt {

// The map hands over its keys sorted and the ordered object keeps that order, so equal values give
// identical text, one pair to a line.
std::string Prefs::format(const std::map<std::string, int>& values) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : values) j[k] = v;
    return j.dump(1) + "\n";
}

// Fills out only when the whole text has passed; after a refusal it is as it was. One bad value
// refuses everything: {"a": 1, "b": 2.5} yields nothing, and load then turns to salvage.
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
    std::map<std::string, int> values;
    for (auto& [k, v] : j.items()) {
        // Unsigned numbers past the signed range would wrap to negatives if read as signed.
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                                 : v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                                                       v.get<int64_t>() <= INT32_MAX;
        // 3000000000 fails the unsigned test and -3000000000 the signed one; 1.0 fails as well,
        // because it is stored as floating point.
        if (!fits) {
            if (error) *error = "not a preferences file: \"" + k + "\" is not a whole number";
            return false;
        }
        values[k] = v.get<int>();
    }
    out = std::move(values);
    return true;
}

namespace {

// Whole UTF-8 characters only (as the writer judges them: no stray, overlong or surrogate
// bytes), or the key could not be written back.
bool isUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

// Looks for quotes instead of parsing, so damage in one place costs only the pairs around it. When
// a key occurs twice, emplace keeps the first value, whereas parse ends up with the last.
std::map<std::string, int> Prefs::salvage(const std::string& text) {
    std::map<std::string, int> out;
    size_t i = 0;
    while (out.size() < kMaxKeys && (i = text.find('"', i)) != std::string::npos) {
        // A key: a quoted run without escapes (the game's keys have none).
        const size_t end = text.find_first_of("\"\\\n", i + 1);
        if (end == std::string::npos) break;
        // A newline gives up the search for a closing quote, which puts the pairing right after a
        // lost one: if a line reads "a: 1, and the next "b": 2, followed by a brace, the first
        // quote is dropped at the line's end and b is still read.
        if (text[end] != '"') {
            i = end + 1;
            continue;
        }
        const std::string key = text.substr(i + 1, end - i - 1);
        size_t j = text.find_first_not_of(" \t\r\n", end + 1);
        // Moved on before the tests below, so that each continue resumes after this string and the
        // loop cannot stand still.
        i = end + 1;
        if (j == std::string::npos || text[j] != ':') continue;
        j = text.find_first_not_of(" \t\r\n", j + 1);
        if (j == std::string::npos) break;
        size_t k = j + (text[j] == '-' ? 1 : 0);
        // Up to 11 digits are taken, one more than the longest int has, so stoll cannot overflow;
        // a twelfth drops the pair. A 12 at the very end of the text may have been 120 and is
        // dropped, while 12 followed by a comma or a brace is kept.
        const size_t digits = k;
        while (k < text.size() && k - digits < 11 && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
        // A number cut short by the end of the text, or running on into a fraction, is not kept.
        if (k == digits || k >= text.size() || std::isdigit(static_cast<unsigned char>(text[k])) ||
            text[k] == '.' || text[k] == 'e' || text[k] == 'E')
            continue;
        const long long v = std::stoll(text.substr(j, k - j));
        if (v >= INT32_MIN && v <= INT32_MAX && isUtf8(key)) out.emplace(key, static_cast<int>(v));
        i = k;
    }
    return out;
}

Prefs::Prefs(std::string file, Log* log) : file_(std::move(file)), log_(log) { load(); }

void Prefs::report(const std::string& line, const std::string& notice) {
    if (log_) log_->write(line);
    if (notice_.empty()) notice_ = notice;
}

// A file that does not exist is no error: values_ stays empty and the first save creates it.
void Prefs::load() {
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    if (!std::filesystem::exists(status)) return;  // nothing saved yet
    if (!std::filesystem::is_regular_file(status)) {
        leftAlone_ = true;  // a FIFO or a device would hang the start or read without end
        report("Preferences '" + file_ + "' is not a regular file; it is left alone and nothing is saved this session",
               "Your saved progress could not be read. Nothing will be saved this session.");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        leftAlone_ = true;
        report("Preferences '" + file_ + "' could not be read (" + std::strerror(errno) +
                   "); it is left as it is and nothing is saved this session",
               "Your saved progress could not be read. Nothing will be saved this session.");
        return;
    }
    // One byte more than allowed is asked for, so a file over the limit shows by its length
    // without being read whole.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    std::string error;
    // A failed parse leaves its reason in error, so the last test is false and control goes on to
    // the salvage below. With too many values, the map that parse filled is replaced by the first
    // kMaxKeys that salvage finds.
    if (text.size() > kMaxBytes) error = "larger than " + std::to_string(kMaxBytes) + " bytes";
    else if (parse(text, values_, &error) && values_.size() > kMaxKeys) error = "more than " + std::to_string(kMaxKeys) + " values";
    else if (error.empty()) return;
    values_ = salvage(text);
    // The damaged file stays beside the new one, named for the time it was found.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string kept = file_ + ".damaged-" + stamp;
    // A second damaged file within the same second gets "-2", the next "-3", so the rename does
    // not overwrite an earlier one.
    for (int n = 2; std::filesystem::exists(kept, ec); ++n) kept = file_ + ".damaged-" + stamp + "-" + std::to_string(n);
    // Once moved, file_ does not exist until the next save writes the salvaged values there. If
    // the move fails, the damaged file is still the only copy, and leftAlone_ keeps save from
    // replacing it.
    std::filesystem::rename(file_, kept, ec);
    if (ec) {
        leftAlone_ = true;
        report("Preferences '" + file_ + "' could not be read (" + error + ") nor moved aside (" + ec.message() +
                   "); " + std::to_string(values_.size()) + " value(s) kept for this session, nothing saved over it",
               "Your saved progress was damaged. What could be read is kept for this session.");
        return;
    }
    report("Preferences '" + file_ + "' could not be read (" + error + "); " + std::to_string(values_.size()) +
               " value(s) kept, the file moved to '" + kept + "'",
           "Your saved progress was damaged. What could be read is kept; the old file is beside it.");
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    // At the limit a key already held can still change; only a new one is turned away.
    if (values_.size() >= kMaxKeys && !values_.count(key)) {
        if (!reportedFull_ && log_) log_->write("Preferences hold " + std::to_string(kMaxKeys) + " values; '" + key + "' is not kept");
        reportedFull_ = true;
        return;
    }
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

#ifdef _WIN32
// Windows: written and flushed to the disk, then moved over the old file in one step.
bool writeReplacing(const std::string& file, const std::string& text, int& why) {
    const std::string tmp = file + ".new";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fflush hands the C library's buffer to the system and _commit sends it to the disk, so
        // they run in this order and before the move. Each call stands in front of "&& ok" so that
        // it runs even after a failure.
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
    // why must come in as 0, as save passes it: a value already there is taken for an earlier
    // failure and kept.
    auto step = [&](bool done) {
        if (!done && !why) why = errno ? errno : EIO;  // the first failure's, before cleaning up changes it
        return done;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (step(fd >= 0)) {
        // A write may take part of the text (a signal, a disk filling up); the rest follows or fails.
        ok = true;
        for (size_t done = 0; ok && done < text.size();) {
            // Cleared so that a write which returns 0 without setting errno is recorded as EIO and
            // not as some older error.
            errno = 0;
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = step(n > 0);
            if (ok) done += static_cast<size_t>(n);
        }
        // The text must reach the disk before the rename, or a crash could leave the real name on
        // an incomplete file. Sync and close run even after a failed write, the rename only when
        // all went well.
        ok = step(::fsync(fd) == 0) && ok;
        ok = step(::close(fd) == 0) && ok;
        ok = ok && step(::rename(tmp.c_str(), file.c_str()) == 0);
        if (!ok) ::unlink(tmp.c_str());
    }
    // The rename is an entry in the directory, so that is synced too. A failure here is not
    // reported, as the new file is already in place.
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

bool Prefs::save() {
    if (file_.empty()) return true;
    if (leftAlone_) return false;
    const std::string text = format(values_);
    std::error_code ec;
    const auto dir = std::filesystem::path(file_).parent_path();
    // An error here is not looked at: if the directory is still not there, opening the new file
    // fails and that is reported.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    int why = 0;
    const bool ok = writeReplacing(file_, text, why);
    if (!ok && !reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        if (log_) log_->write("Preferences could not be saved to '" + file_ + "' (" + std::strerror(why) + "); progress is kept for this session");
    }
    return ok;
}

}  // namespace rt
