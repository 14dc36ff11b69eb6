#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

template <typename Body>
[[noreturn]] void RunAndExitWithVerdict(Body body)
{
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(&failures);
        body();
    }
    for (int i = 0; i < failures.size(); ++i) {
        const testing::TestPartResult& failure = failures.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", failure.file_name(), failure.line_number(), failure.message());
    }
    std::exit(failures.size() == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
}

/// Checks the expectations of `body` in a process of its own, in which only the calling test has run up to here.
template <typename Body>
void InFreshProcess(Body body)
{
    EXPECT_EXIT(RunAndExitWithVerdict(body), testing::ExitedWithCode(EXIT_SUCCESS), "");
}
