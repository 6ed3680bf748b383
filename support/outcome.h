#ifndef VELKORA_SUPPORT_OUTCOME_H
#define VELKORA_SUPPORT_OUTCOME_H

// A value, or the failure that stands in its place.

#include "failure.h"

#include <QtCore/QtGlobal>

#include <utility>
#include <variant>

namespace velkora {

// The value of a step that gives nothing back when it goes well.
struct Done
{
};
constexpr Done done{};

template <typename T>
class [[nodiscard]] Outcome
{
public:
    Outcome(T value) : state(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : state(std::in_place_index<1>, std::move(failure)) {}

    bool failed() const { return state.index() == 1; }
    // Asking for the side that is not there is a mistake of the caller: std::get
    // refuses it rather than hand out a value that was never made.
    const Failure &failure() const { return std::get<1>(state); }
    T &value() { return std::get<0>(state); }
    const T &value() const { return std::get<0>(state); }
    // The value moved out, for one that has a single owner: std::move(outcome).take().
    T take() && { return std::move(std::get<0>(state)); }

    // The next step on the value, or this failure in its place.
    template <typename Step>
    auto andThen(Step step) const -> decltype(step(std::declval<const T &>()))
    {
        if (failed())
            return failure();
        return step(value());
    }

private:
    std::variant<T, Failure> state;
};

} // namespace velkora

#endif
