// Outcome in the process: it holds a value or a failure, never both, and says which.

#include "outcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace {

using velkora::Done;
using velkora::ExitStatus;
using velkora::Failure;
using velkora::Outcome;

// A value with no default constructor: an outcome needs none.
struct Count
{
    explicit Count(int n) : n(n) {}
    int n;
};

TEST(Outcome, HoldsTheValue)
{
    const Outcome<Count> outcome = Count(3);
    EXPECT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value().n, 3);
    EXPECT_THROW(outcome.failure(), std::bad_variant_access);
}

TEST(Outcome, HoldsTheFailureInPlaceOfTheValue)
{
    const Outcome<Count> outcome = Failure(ExitStatus::Input, QStringLiteral("cannot read job.bin"));
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.failure().status(), ExitStatus::Input);
    EXPECT_EQ(outcome.failure().message().toStdString(), "cannot read job.bin");
    EXPECT_THROW(outcome.value(), std::bad_variant_access);
}

TEST(Outcome, TakeMovesOutAValueWithOneOwner)
{
    Outcome<std::unique_ptr<Count>> outcome = std::make_unique<Count>(5);
    const std::unique_ptr<Count> taken = std::move(outcome).take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->n, 5);
}

TEST(Outcome, DoneIsNoFailure)
{
    const Outcome<Done> outcome = velkora::done;
    EXPECT_FALSE(outcome.failed());
}

TEST(Outcome, AndThenTakesTheValueOnOrPassesTheFailure)
{
    const auto twice = [](const Count &count) { return Outcome<Count>(Count(count.n * 2)); };
    EXPECT_EQ(Outcome<Count>(Count(4)).andThen(twice).value().n, 8);

    int calls = 0;
    const Outcome<Count> failed =
        Outcome<Count>(Failure(ExitStatus::Usage, QStringLiteral("bad"))).andThen([&calls](const Count &count) {
            ++calls;
            return Outcome<Count>(count);
        });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(failed.failed());
    EXPECT_EQ(failed.failure().status(), ExitStatus::Usage);
}

TEST(Failure, AboutLeadsTheSentenceWithWhatItIsAbout)
{
    const Failure failure =
        Failure(ExitStatus::Input, QStringLiteral("too long to draw")).about(QStringLiteral("job.bin"));
    EXPECT_EQ(failure.status(), ExitStatus::Input);
    EXPECT_EQ(failure.message().toStdString(), "job.bin: too long to draw");
}

} // namespace
