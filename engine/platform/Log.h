#pragma once
// Log: the platform log at two levels. Lines are kept so that tests can read them, and
// passed to sinks (the console, the runner's trace).
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };
    static void Info(const std::string& text);
    static void Error(const std::string& text);
    static const std::vector<Line>& Lines();
    static bool Contains(const std::string& text);  // any line equal to text
    static void Clear();
    // Sinks get every line as it is written; returns an id for RemoveSink.
    static int AddSink(std::function<void(const Line&)> sink);
    static void RemoveSink(int id);
    // Echo to stderr (the desktop game); off in tests and the runner.
    static void SetEcho(bool on);
};

}  // namespace eng
