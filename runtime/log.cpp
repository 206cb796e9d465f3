/*
 * Each line goes into a queue that take() empties and into a record that stays.
 */
#include "runtime/log.h"

#include <iostream>

namespace rt {

void Log::write(const std::string& line) {
    pending_.push_back(line);
    all_.push_back(line);
    if (echo) std::cerr << line << '\n';
}

void Log::fault(const std::string& place, const std::string& detail) {
    // A later fault at this place is dropped, even with a different detail.
    if (!faultPlaces_.insert(place).second) return;
    write("Level-data fault: " + place + ": " + detail);
}

std::vector<std::string> Log::take() {
    std::vector<std::string> out;
    out.swap(pending_);
    return out;
}

}  // namespace rt
