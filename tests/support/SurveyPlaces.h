#pragma once

// Origins at which geometry tests run: the origin and projected coordinates of survey data.

namespace qvtest {

struct SurveyPlace
{
    const char* name;
    double x, y;
};

constexpr SurveyPlace kSurveyPlaces[] = {
    {"origin", 0.0, 0.0},
    {"projected", 500000.0, 4500000.0},
    {"far north", 700000.0, 9999000.0},
    {"negative", -3000000.0, -9000000.0},
};

} // namespace qvtest
