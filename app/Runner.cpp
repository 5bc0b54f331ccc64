#include "Runner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Trace.h"
#include "scenes/Ads.h"
#include "scenes/GameContent.h"

int ListTemplates() {
    for (const auto& name : eng::Templates::Names()) {
        const eng::Prefab* p = eng::Templates::Find(name);
        std::string behaviours;
        for (auto& c : p->root().components())
            if (c->IsBehaviour()) behaviours += (behaviours.empty() ? "" : ",") + std::string(c->TypeName());
        std::cout << name << '\t' << p->root().tag() << '\t' << behaviours << '\n';
    }
    return 0;
}

int RunHeadless(const LaunchOptions& o) {
    const std::string scene = o.scene.empty() ? game::FirstSceneName() : o.scene;
    if (!eng::SceneManager::Has(scene)) {
        std::cerr << "catseesaw: unknown scene '" << scene << "'\n";
        return 2;
    }
    std::vector<eng::ScriptAction> actions;
    if (!o.script.empty()) {
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::cerr << "catseesaw: cannot read script '" << o.script << "'\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        auto parsed = eng::ParseScript(ss.str(), eng::HeadlessHost::ExtraActionKinds());
        if (!parsed.ok()) {
            std::cerr << "catseesaw: " << o.script << ": " << parsed.error << "\n";
            return 2;
        }
        actions = std::move(parsed.actions);
    }
    std::ofstream traceFile;
    if (!o.trace.empty()) {
        if (o.trace == "-") {
            eng::Trace::SetSink([](const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout), std::fputc('\n', stdout); });
        } else {
            traceFile.open(o.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                std::cerr << "catseesaw: cannot write trace '" << o.trace << "'\n";
                return 2;
            }
            eng::Trace::SetSink([&traceFile](const std::string& line) { traceFile << line << '\n'; });
        }
    }
    if (!o.dataDir.empty()) eng::Application::SetPersistentDataPath(o.dataDir);
    if (o.fastBoot) eng::Application::SetLaunchFlag("fast-boot");
    game::UseLocalAdPlatform(false);  // on the game's clock: a seed replays the run exactly

    eng::HeadlessHost::Options ho;
    ho.seed = o.seed;
    long long frames = 0;
    int live = 0, tagged = 0;
    {
        eng::HeadlessHost host(ho);
        host.Schedule(std::move(actions));
        host.LoadScene(scene);
        const double limit = o.seconds ? *o.seconds : 3600.0;
        host.RunSeconds(limit);
        frames = static_cast<long long>(eng::Time::frameCount());
        live = host.world().liveObjectCount();
        tagged = host.world().CountGameObjectsWithTag(eng::Trace::TracedTag());
        host.Quit();
    }
    if (eng::Trace::Enabled())
        eng::Trace::Emit({{"ev", "end"}, {"frames", frames}, {"objects", live}, {"tagged", tagged}});
    eng::Trace::SetSink(nullptr);
    std::fflush(stdout);
    return 0;
}
