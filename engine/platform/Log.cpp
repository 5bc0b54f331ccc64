/*
 * Stores log lines in one shared state and hands each to the registered sinks. Info and Error both
 * go through Write, which stores and echoes the line and copies the sink table under the mutex,
 * then calls the sinks after releasing it.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace eng {
namespace {
struct State {
    std::mutex mu;  // the advertising platform may log from its own threads
    std::vector<Log::Line> lines;
    std::map<int, std::function<void(const Log::Line&)>> sinks;
    int nextId = 1;
    bool echo = false;
};
State& S() {
    static State s;
    return s;
}
void Write(Log::Level lv, const std::string& text) {
    auto& s = S();
    std::map<int, std::function<void(const Log::Line&)>> sinks;
    Log::Line line{lv, text};
    {
        std::lock_guard<std::mutex> lock(s.mu);
        // At 100001 lines the oldest 50000 go, leaving 50001 before the new one is added; this
        // bounds memory at the cost of early lines.
        if (s.lines.size() > 100000) s.lines.erase(s.lines.begin(), s.lines.begin() + 50000);
        s.lines.push_back(line);
        sinks = s.sinks;
        if (s.echo) std::fprintf(stderr, "[%s] %s\n", lv == Log::Level::Info ? "info" : "error", text.c_str());
    }
    // Runs outside the lock and on a copy, so a sink may itself log, or add and remove sinks,
    // without deadlock. A sink removed meanwhile can still get this line.
    for (auto& [id, f] : sinks) f(line);
}
}  // namespace

void Log::Info(const std::string& text) { Write(Level::Info, text); }
void Log::Error(const std::string& text) { Write(Level::Error, text); }
const std::vector<Log::Line>& Log::Lines() { return S().lines; }
bool Log::Contains(const std::string& text) {
    std::lock_guard<std::mutex> lock(S().mu);
    for (auto& l : S().lines)
        if (l.text == text) return true;
    return false;
}
void Log::Clear() {
    std::lock_guard<std::mutex> lock(S().mu);
    S().lines.clear();
}
int Log::AddSink(std::function<void(const Line&)> sink) {
    std::lock_guard<std::mutex> lock(S().mu);
    int id = S().nextId++;
    S().sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(int id) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().sinks.erase(id);
}
void Log::SetEcho(bool on) { S().echo = on; }

}  // namespace eng
