// The map's shades: the class each cell of the coverage grid carries, and its colours, for kwirp-check's
// report and the studio's map alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwirp {

struct CoverageShade {
    std::string_view name;
    std::string_view background;
    std::string_view color;
};

// c0 to c4 by how much of a group is answered, none to the most; ca for an answered verb and noun, as dark
// as the fullest group.
constexpr std::string_view AnsweredShade = "ca";
constexpr std::size_t FullestShadeLevel = 4;
constexpr CoverageShade CoverageShades[] = {
    {"c0", "#fff", "#444"},    {"c1", "#dbeeff", "#000"}, {"c2", "#a8d4ff", "#000"},
    {"c3", "#62a8e6", "#000"}, {"c4", "#1f5f9f", "#fff"}, {AnsweredShade, "#1f5f9f", "#fff"},
};

// The class of shade `level`, 0 to FullestShadeLevel.
inline std::string ShadeName(std::size_t level) {
    return "c" + std::to_string(level);
}

// The shades as a style sheet: one rule for each pair of colours, its classes together, three rules a line.
inline std::string CoverageShadeStyle() {
    std::string style;
    std::size_t rules = 0;
    for (std::size_t i = 0; i < std::size(CoverageShades); ++i) {
        const CoverageShade &shade = CoverageShades[i];
        const auto same = [&](const CoverageShade &other) {
            return other.background == shade.background && other.color == shade.color;
        };
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j)
            seen = seen || same(CoverageShades[j]);
        if (seen)
            continue;
        std::string selector;
        for (std::size_t j = i; j < std::size(CoverageShades); ++j) {
            if (same(CoverageShades[j]))
                selector += (selector.empty() ? "." : ",.") + std::string(CoverageShades[j].name);
        }
        if (rules > 0 && rules % 3 == 0)
            style += '\n';
        ++rules;
        style += selector + "{background:" + std::string(shade.background) +
                 ";color:" + std::string(shade.color) + "}";
    }
    return style;
}

} // namespace kwirp
