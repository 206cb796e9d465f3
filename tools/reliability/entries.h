#pragma once
// The readers that outside data enters through, each as one call that must return for any
// bytes at all. The fuzz targets and the regression test replay inputs through these same
// calls, so a case found by one is checked by the other.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Engine;
}

namespace rel {

// The readers, by the name used for fuzz targets and regression folders.
const std::vector<std::string>& readerNames();

// Runs one reader on one input; false when the name is unknown.
bool runReader(const std::string& name, std::string_view input);

// A scene file: written to a file, loaded with its templates and references through the
// scene loader into a fresh engine, up to a built scene, which then plays kSceneFrames frames
// of 1/60 s; `then`, if given, runs on the engine after them (the drawing target draws).
constexpr int kSceneFrames = 5;
void readScene(std::string_view text, const std::function<void(rt::Engine&)>& then = {});
void readPrefs(std::string_view text);
void readTimeline(std::string_view text);
void readSettings(std::string_view text);

}  // namespace rel
