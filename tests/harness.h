#pragma once
// A small harness for tests: an engine on a scene file, frames at 60 a second, and lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/engine.h"
#include "runtime/graphics.h"
#include "runtime/scene_file.h"

namespace test {

// The one stage every engine test stands on: the flow runs, the level fixture and the
// controllers' stage are made of it.
struct Game {
    rt::Engine engine;
    bool loaded = false;

    Game() = default;
    explicit Game(const std::string& file, rt::EngineOptions options = {}) : engine(std::move(options)) { load(file); }

    // Loads a scene, at the build index it has in the game when one is given; its problems fail the test.
    bool load(const std::string& file, int buildIndex = -1) {
        loaded = engine.loadFile(file, buildIndex);
        if (!loaded)
            for (auto& l : engine.log().all()) ADD_FAILURE() << l;
        return loaded;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // The object at a path or, failing that, the first live one of that name (a quad that rides
    // on another hangs under it); null when there is none.
    rt::Object* find(const std::string& path) {
        rt::Scene* scene = engine.scene();
        if (!scene) return nullptr;
        if (rt::Object* o = scene->findByPath(path)) return o;
        for (rt::Object* c : scene->objects())
            if (c->name == path && !c->destroyed()) return c;
        return nullptr;
    }
    rt::Object* obj(const std::string& path) {
        rt::Object* o = find(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o;
    }
    template <class T>
    T* get(const std::string& path) {
        rt::Object* o = obj(path);
        T* t = o ? o->get<T>() : nullptr;
        EXPECT_NE(t, nullptr) << "no " << T::kTypeName << " on " << path;
        return t;
    }
    bool logged(const std::string& line) {
        for (auto& l : engine.log().all())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
};

// A folder of this test's own: tests run side by side in separate processes.
inline std::string tempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = ::testing::TempDir() + "quads-" + std::to_string(::getpid()) + "-" +
                            (info ? std::string(info->test_suite_name()) + "." + info->name() : "x") + "/";
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes a file for a test and returns its path.
inline std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = tempDir() + name;
    std::ofstream(path) << text;
    return path;
}

// Runs a shell command; its output, and its exit code in `code` (-1 when it did not run).
inline std::string runCommand(const std::string& command, int& code) {
    std::string out;
    code = -1;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace test
