// Numbers to text and back where the standard library lacks the floating-point forms (the
// browser's): the C-library stand-ins must give the standard's own results, or the browser's
// logs, scene dumps and saved settings would read differently from the desktop's.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/charconv.h"

namespace {

template <class F>
std::string standardText(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class F>
std::string standInText(F v) {
    char buf[64];
    auto r =
        pf::charconv_detail::shortest(buf, buf + sizeof buf, v, std::is_same_v<F, float> ? 9 : 17);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

}  // namespace

TEST(Charconv, TheStandInWritesWhatTheStandardWrites) {
    // Values the game writes (settings, positions, times) and the edges of the two forms.
    const float floats[] = {0.f,      -0.f,       1.f,   0.5f,           0.1f,    -2.25f, 100000.f,
                            123456.f, 1234567.f,  1e10f, 0.0001f,        0.001f,  1e-5f,  3.4e38f,
                            1e-45f,   16777216.f, 0.3f,  1.f / 3.f,      299.99f, 4.99f,  60.f,
                            1e6f,     1e7f,       1e15f, 1.17549435e-38f};
    for (float v : floats) EXPECT_EQ(standInText(v), standardText(v)) << standardText(v);
    const double doubles[] = {0.0,
                              1.0,
                              0.1,
                              1.0 / 3.0,
                              1e21,
                              1e22,
                              123456789012.0,
                              1e-7,
                              2.5e-300,
                              1.7976931348623157e308};
    for (double v : doubles) EXPECT_EQ(standInText(v), standardText(v)) << standardText(v);
    // And every kind of float, by its bits.
    std::mt19937 bits(7);
    int differing = 0;
    for (int i = 0; i < 20000; ++i) {
        uint32_t u = bits();
        float v;
        std::memcpy(&v, &u, sizeof v);
        if (std::isnan(v)) continue;
        if (standInText(v) != standardText(v) && ++differing < 5)
            ADD_FAILURE() << standardText(v) << " written as " << standInText(v);
    }
    EXPECT_EQ(differing, 0);
}

TEST(Charconv, TheStandInReadsWhatTheStandardReads) {
    struct Case {
        const char* text;
    };
    // Plain, exponents, partial numbers, signs and spaces the standard refuses, hexadecimal it
    // reads only the zero of, and numbers too big.
    const Case cases[] = {{"0"},    {"1.5"},    {"-2.25"}, {".5"},    {"5."},        {"1e3"},
                          {"1e"},   {"1e+"},    {"-"},     {"+1"},    {" 1"},        {"1.5abc"},
                          {"0x10"}, {"-0x1p3"}, {"1e999"}, {"inf"},   {"-infinity"}, {"nan"},
                          {""},     {"abc"},    {"4.99 "}, {"1e-50"}, {"3.4e38"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const char* end = c.text + std::strlen(c.text);
        float want = 7, got = 7;
        auto w = std::from_chars(c.text, end, want);
        auto g = pf::charconv_detail::read(c.text, end, got);
        EXPECT_EQ(g.ec, w.ec);
        EXPECT_EQ(g.ptr - c.text, w.ptr - c.text);
        if (w.ec == std::errc()) {
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(got, want);
        }
        double wantD = 7, gotD = 7;
        auto wd = std::from_chars(c.text, end, wantD);
        auto gd = pf::charconv_detail::read(c.text, end, gotD);
        EXPECT_EQ(gd.ec, wd.ec);
        EXPECT_EQ(gd.ptr - c.text, wd.ptr - c.text);
    }
}

TEST(Charconv, AShortBufferIsRefused) {
    char buf[3];
    auto r = pf::charconv_detail::shortest(buf, buf + sizeof buf, 123456.f, 9);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}
