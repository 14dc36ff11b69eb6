#include "persist/StreamVersion.h"

#include <array>

namespace {

struct VersionStep
{
    WVersion from;
    int streamVersion;
};

// The first step from the top that the document reaches gives the stream version. The releases between 8.0.0 and
// 8.10 wrote the newer form of 9.0, and 8.10 went back to that of 8.0.
constexpr std::array kSteps{
    VersionStep{{22, 0, 0}, 14}, VersionStep{{16, 20, 0}, 13}, VersionStep{{16, 0, 0}, 12},
    VersionStep{{15, 0, 0}, 11}, VersionStep{{14, 10, 0}, 10}, VersionStep{{14, 0, 0}, 9},
    VersionStep{{13, 0, 0}, 8},  VersionStep{{12, 50, 0}, 7}, VersionStep{{12, 0, 0}, 6},
    VersionStep{{10, 0, 0}, 5},  VersionStep{{9, 0, 0}, 4},   VersionStep{{8, 10, 0}, 3},
    VersionStep{{8, 0, 1}, 4},   VersionStep{{8, 0, 0}, 3},   VersionStep{{6, 20, 0}, 2},
    VersionStep{{6, 10, 0}, 1},  VersionStep{{6, 0, 0}, 0},
};

} // namespace

int StreamVersionOf(const WDocVersion& version)
{
    const WVersion release = version.GetVersion();
    for (const VersionStep& step : kSteps) {
        if (release >= step.from)
            return step.streamVersion;
    }
    return streamversion::kSixteenBit;
}
