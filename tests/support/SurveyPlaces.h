#pragma once

// Origins at which geometry tests run: the origin and projected coordinates of survey data.

namespace qvtest {

struct SurveyPlace
{
    const char* name;
    double x, y;
};

inline constexpr SurveyPlace kOrigin{"origin", 0.0, 0.0};
inline constexpr SurveyPlace kProjected{"projected", 500000.0, 4500000.0};

constexpr SurveyPlace kSurveyPlaces[] = {
    kOrigin,
    kProjected,
    {"far north", 700000.0, 9999000.0},
    {"negative", -3000000.0, -9000000.0},
};

// Frames a chain is translated into to see that completion does not depend on where the data lie:
// projected metres and state-plane feet.
constexpr SurveyPlace kTranslationFrames[] = {
    kOrigin,
    {"near the origin", 1000.0, 2000.0},
    kProjected,
    {"projected further north", 680000.0, 5800000.0},
    {"state-plane feet", 2.1e6, 1.3e7},
};

} // namespace qvtest
