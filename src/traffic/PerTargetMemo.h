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
        auto [it, fresh] = current_.try_emplace(id);
        if (!fresh && it->second.inputs == inputs)
            return it->second.value;
        const auto kept = previous_.find(id);
        if (kept != previous_.end() && kept->second.inputs == inputs)
            it->second = std::move(kept->second);
        else
            it->second = Entry{inputs, compute()};
        return it->second.value;
    }
    // Ends a pass: the next one reuses what this one asked for, and only that.
    void EndPass()
    {
        previous_.swap(current_);
        current_.clear();
    }

private:
    struct Entry {
        Inputs inputs{};
        Value value{};
    };
    std::unordered_map<std::uint64_t, Entry> previous_, current_;
};
