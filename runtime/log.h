#pragma once
// The debug log, with the level-data faults it holds once per place.
#include <set>
#include <string>
#include <vector>

namespace rt {

class Log {
public:
    void write(const std::string& line);
    // A level-data fault, logged once for its place (scene, object, component, field).
    void fault(const std::string& place, const std::string& detail);
    std::vector<std::string> take();  // the lines since the last take
    const std::vector<std::string>& all() const { return all_; }
    bool echo = false;  // also print to standard error
    int faults() const { return static_cast<int>(faultPlaces_.size()); }
    const std::set<std::string>& faultPlaces() const { return faultPlaces_; }

private:
    std::vector<std::string> pending_, all_;
    std::set<std::string> faultPlaces_;
};

}  // namespace rt
