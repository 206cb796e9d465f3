// Preferences survive a kill at any moment, and a data folder that cannot be written costs
// one clear message, never the progress of the session or the file already there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "runtime/log.h"
#include "runtime/prefs.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "quads-prefs-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads everything the writer has reported so far; the last number it confirmed saved.
bool drain(int fd, int32_t& last) {
    int32_t buf[256];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return n == 0;
        // The writer sends whole numbers of 4 bytes; a pipe write that small is never split.
        last = buf[n / 4 - 1];
    }
}

int killCount() {
    const char* n = std::getenv("QUADS_PREFS_KILLS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 500;
}

}  // namespace

// QUADS_PREFS_KILLS sets how many kills (500 by default).
TEST(PrefsKill, EveryKillLeavesTheLastSaveOrTheOneInFlight) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    std::mt19937 rng(12345);
    int32_t confirmed = 0;
    const int kills = killCount();
    for (int k = 0; k < kills; ++k) {
        int out[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::execl(QUADS_PREFS_WRITER, QUADS_PREFS_WRITER, file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        // Kill it after a random number of saves, at a random moment within the next save.
        const int saves = std::uniform_int_distribution<int>(0, 3)(rng);
        int32_t last = confirmed;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (last < confirmed + saves && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            ::poll(&p, 1, 50);
            if (drain(out[0], last)) break;  // it ended by itself
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        drain(out[0], last);
        ::close(out[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << k << " with exit code "
                                         << WEXITSTATUS(status);

        std::map<std::string, int> values;
        std::string error;
        ASSERT_TRUE(rt::Prefs::parse(slurp(file), values, &error)) << "kill " << k << ": " << error;
        ASSERT_TRUE(values.count("SavedScene") && values.count("Lives")) << "kill " << k;
        const int saved = values["SavedScene"];
        // The last confirmed save, or the one it was killed in; never lower, never more.
        ASSERT_TRUE(saved == last || saved == last + 1) << "kill " << k << ": file " << saved << ", confirmed " << last;
        ASSERT_GE(saved, confirmed);
        confirmed = saved;
    }
    EXPECT_GT(confirmed, 0);
}

namespace {

// Root writes into read-only folders anyway, so the case runs as an unprivileged user in a
// child; returns the child's exit code (0 when every check held).
template <class F>
int asUnprivileged(F&& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

int checkUnwritable(const fs::path& file, const std::string& expectWhy) {
    rt::Log log;
    rt::Prefs prefs(file.string(), &log);
    if (prefs.getInt("SavedScene") != 4) return 1;  // what was there is read
    prefs.setInt("SavedScene", 5);
    prefs.setInt("Lives", 2);
    if (prefs.save()) return 2;
    // The game goes on with what it has.
    if (prefs.getInt("SavedScene") != 5 || prefs.getInt("Lives") != 2) return 3;
    // One message, however many saves failed, saying where and why.
    if (log.all().size() != 1) return 4;
    const std::string& m = log.all()[0];
    if (m.find(file.string()) == std::string::npos || m.find(expectWhy) == std::string::npos) return 5;
    return 0;
}

}  // namespace

TEST(PrefsUnwritable, ReadOnlyFolderGivesOneMessageAndKeepsTheSession) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    std::ofstream(file) << rt::Prefs::format({{"SavedScene", 4}});
    const std::string before = slurp(file);
    ::chmod(file.c_str(), 0444);
    ::chmod(dir.path.c_str(), 0555);
    EXPECT_EQ(asUnprivileged([&] { return checkUnwritable(file, "Permission denied"); }), 0);
    EXPECT_EQ(slurp(file), before);
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.new"));
}

TEST(PrefsUnwritable, FullDiskLeavesTheOldFileWhole) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.json";
    std::ofstream(file) << rt::Prefs::format({{"SavedScene", 4}});
    const std::string before = slurp(file);
    // A file-size limit below the new file's size fails its write as a full disk would.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(checkUnwritable(file, "File too large"));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(slurp(file), before);
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.new"));
}
