#pragma once
// AdCallbackQueue: hands the advertising platform's callbacks, which may come on any thread,
// over to the main thread, where the adapter runs them once per frame. So the store and the
// level controller only ever see rewards on the main thread.
#include <deque>
#include <functional>
#include <mutex>

class PlayVexaAdn;

class AdCallbackQueue {
public:
    // The work gets the adapter when it runs; it captures plain values only, so nothing of the
    // scene is touched off the main thread.
    using Work = std::function<void(PlayVexaAdn&)>;
    void Post(Work f) {
        std::lock_guard<std::mutex> lock(mu_);
        q_.push_back(std::move(f));
    }
    // Runs what was posted up to now, in order (main thread).
    void Drain(PlayVexaAdn& adapter) {
        std::deque<Work> run;
        {
            std::lock_guard<std::mutex> lock(mu_);
            run.swap(q_);
        }
        for (auto& f : run) f(adapter);
    }
    bool Empty() {
        std::lock_guard<std::mutex> lock(mu_);
        return q_.empty();
    }

private:
    std::mutex mu_;
    std::deque<Work> q_;
};
