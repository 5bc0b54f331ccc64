#include "Scripts/EventHandler.h"

#include "engine/platform/Trace.h"

namespace hub_detail {

namespace {
// Operations in flight that may be reading a list head, over all seven events.
std::atomic<int> gReaders{0};
// Replaced lists waiting to be freed, as a stack linked through nextRetired.
std::atomic<Retired*> gRetired{nullptr};
std::atomic<int> gRetiredCount{0};

void PushChain(Retired* first, Retired* last) {
    Retired* top = gRetired.load();
    do {
        last->nextRetired = top;
    } while (!gRetired.compare_exchange_weak(top, first));
}

void TryReclaim() {
    Retired* batch = gRetired.exchange(nullptr);
    if (!batch) return;
    // Taken first, counted second: anyone who could still read a list of the batch entered
    // before its list was replaced, so before the batch was taken, and is seen here.
    if (gReaders.load() != 0) {
        Retired* last = batch;
        while (last->nextRetired) last = last->nextRetired;
        PushChain(batch, last);
        return;
    }
    while (batch) {
        Retired* next = batch->nextRetired;
        delete batch;
        gRetiredCount.fetch_sub(1);
        batch = next;
    }
}
}  // namespace

ReadScope::ReadScope() {
    gReaders.fetch_add(1);
}

ReadScope::~ReadScope() {
    if (gReaders.fetch_sub(1) == 1) TryReclaim();
}

void Retire(Retired* r) {
    gRetiredCount.fetch_add(1);
    PushChain(r, r);
}

int RetiredCount() {
    return gRetiredCount.load();
}

}  // namespace hub_detail

namespace {
using Json = eng::Trace::Json;

void TracePosition(const char* ev, eng::Vector3 v, const bool* b) {
    if (!eng::Trace::Enabled()) return;
    Json j{{"ev", ev}, {"x", eng::Trace::Num(v.x)}, {"y", eng::Trace::Num(v.y)}, {"z", eng::Trace::Num(v.z)}};
    if (b) j["b"] = *b;
    eng::Trace::Emit(j);
}

void TraceCode(const char* ev, std::int32_t i) {
    if (eng::Trace::Enabled()) eng::Trace::Emit({{"ev", ev}, {"i", i}});
}

void TraceBare(const char* ev) {
    if (eng::Trace::Enabled()) eng::Trace::Emit({{"ev", ev}});
}
}  // namespace

// The trace line goes out before the handlers run, so that what they raise in turn follows it.
void EventHandler::CallCancel(std::int32_t i) {
    TraceCode("Cancel", i);
    Cancel.Raise(i);
}

void EventHandler::CallSpawnTool() {
    TraceBare("SpawnTool");
    SpawnTool.Raise();
}

void EventHandler::CallPlaySound(std::int32_t i) {
    TraceCode("PlaySound", i);
    PlaySound.Raise(i);
}

void EventHandler::CallDisappear(eng::Vector3 v, bool b) {
    TracePosition("Disappear", v, &b);
    Disappear.Raise(v, b);
}

void EventHandler::CallPlayAdn(std::int32_t i) {
    TraceCode("PlayAdn", i);
    PlayAdn.Raise(i);
}

void EventHandler::CallGetAdnReward() {
    TraceBare("GetAdnReward");
    GetAdnReward.Raise();
}

void EventHandler::CallCollectThing(eng::Vector3 v) {
    TracePosition("CollectThing", v, nullptr);
    CollectThing.Raise(v);
}
