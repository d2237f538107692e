#pragma once
// PerTargetMemo: a value computed for each target from inputs that seldom
// change between navigation updates (a silent target keeps its position and
// motion, a ship at anchor its own). Each pass takes the value kept from the
// previous pass when the target's inputs are the same and computes it again
// otherwise, so that thousands of quiet targets cost a look-up each instead
// of their geodesy. Targets a pass did not ask for are forgotten at its end.
#include <cstdint>
#include <unordered_map>
#include <utility>

template <class Inputs, class Value>
class PerTargetMemo
{
public:
    // The value for the target (its handle's id) under these inputs; compute()
    // gives it when the previous pass had none or had other inputs. Inputs
    // compare with ==, so a NaN among them is always computed again.
    template <class Compute>
    const Value& Get(std::uint64_t id, const Inputs& inputs, Compute&& compute)
    {
        // One table kept from pass to pass: a quiet target costs no
        // allocation, only the mark of the pass that asked for it.
        auto [it, fresh] = entries_.try_emplace(id);
        Entry& entry = it->second;
        if (fresh || !(entry.inputs == inputs)) {
            entry.value = compute();
            entry.inputs = inputs;
        }
        entry.pass = pass_;
        return entry.value;
    }
    // Ends a pass: the next one reuses what this one asked for, and only that.
    void EndPass()
    {
        std::erase_if(entries_, [this](const auto& kept) { return kept.second.pass != pass_; });
        ++pass_;
    }

private:
    struct Entry {
        Inputs inputs{};
        Value value{};
        std::uint64_t pass = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t pass_ = 0;
};
