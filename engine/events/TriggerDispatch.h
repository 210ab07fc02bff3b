#pragma once

namespace lumora {

struct DispatchState;

// One dispatch: an outside event or timer and every trigger run it starts, however deeply the
// runs raise events or run triggers in turn. A scope is opened by each event dispatch and each
// trigger run; the outermost one starts a fresh dispatch with a full budget. A scope keeps to the
// state it opened, so a module stopped from inside its own run (its engine kept alive a little
// longer) closes its own dispatch and never touches the next engine's.
class TriggerDispatch {
public:
    TriggerDispatch();
    ~TriggerDispatch();
    TriggerDispatch(const TriggerDispatch&) = delete;
    TriggerDispatch& operator=(const TriggerDispatch&) = delete;

    DispatchState& state() { return state_; }

private:
    DispatchState& state_;
};

// The admission of one trigger run into the dispatch in progress. A run is refused when the runs
// in progress already nest to the depth limit, or when the dispatch has started its budget of
// runs; either refusal is reported once per dispatch and the rest of the game goes on.
class TriggerRun {
public:
    explicit TriggerRun(int triggerId);
    ~TriggerRun();
    TriggerRun(const TriggerRun&) = delete;
    TriggerRun& operator=(const TriggerRun&) = delete;

    bool admitted() const { return admitted_; }

private:
    TriggerDispatch dispatch_;
    bool admitted_ = false;
};

}  // namespace lumora
