#pragma once
// Share: hands bytes to the platform's way of passing things on (a link on the web), where
// there is one. The host that has one sets the hook; without it nothing is offered.
#include <functional>
#include <string>

namespace eng {

class Share {
public:
    static void SetHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }
    static bool Available() { return static_cast<bool>(Hook()); }
    static void Offer(const std::string& bytes) {
        if (Hook()) Hook()(bytes);
    }

private:
    static std::function<void(const std::string&)>& Hook() {
        static std::function<void(const std::string&)> h;
        return h;
    }
};

}  // namespace eng
