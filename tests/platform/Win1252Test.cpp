/*
 * Checks the conversions between single-byte Win1252 text and UTF-8 in both directions, and the
 * seeded RandomSource generator. The strict Utf8ToWin1252 reports failure through its bool result.
 * Utf8ToWin1252Lossy and SanitizeUtf8 instead return text in which each part that cannot be
 * converted is replaced by '?'.
 */
#include "platform/Random.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;

TEST(Win1252, ConvertsToUtf8)
{
    EXPECT_EQ(Win1252ToUtf8("Bestand"), "Bestand");
    EXPECT_EQ(Win1252ToUtf8("\xC4\xD6\xDC\xE4\xF6\xFC\xDF"), "ÄÖÜäöüß");
    EXPECT_EQ(Win1252ToUtf8("\x80 \x9F \xA0"), "€ Ÿ \xC2\xA0");
}

TEST(Win1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // Starts at 1 so that all 255 non-zero byte values are tested, and the round trip must restore
    // each one.
    for (int c = 1; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    std::string back;
    ASSERT_TRUE(Utf8ToWin1252(Win1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Win1252, RefusesWhatItCannotHold)
{
    std::string out;
    EXPECT_TRUE(Utf8ToWin1252("Größe €", out));
    EXPECT_EQ(out, "Gr\xF6\xDF" "e \x80");
    // These cases cover a letter with no Win1252 byte, three malformed sequences and a control
    // code with no byte; each must make the strict conversion fail.
    EXPECT_FALSE(Utf8ToWin1252("Ω", out));          // Greek capital omega
    EXPECT_FALSE(Utf8ToWin1252("\xC3", out));       // truncated sequence
    EXPECT_FALSE(Utf8ToWin1252("\xC0\xAF", out));   // overlong form
    EXPECT_FALSE(Utf8ToWin1252("\xED\xA0\x80", out)); // surrogate
    EXPECT_FALSE(Utf8ToWin1252("\xC2\x80", out));   // U+0080 has no byte
    EXPECT_EQ(Utf8ToWin1252Lossy("aΩb\xFF" "c"), "a?b?c");
    // The truncated lead byte becomes '?', while the valid four-byte sequence after it passes
    // through untouched.
    EXPECT_EQ(SanitizeUtf8("ä\xC3x\xF0\x9F\x98\x80"), "ä?x\xF0\x9F\x98\x80");
}

TEST(RandomSource, StaysInUnitIntervalAndRepeatsForASeed)
{
    RandomSource a(1234);
    RandomSource b(1234);
    std::set<double> seen;
    double sum = 0;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const double x = a.Next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ASSERT_EQ(x, b.Next());
        seen.insert(x);
        sum += x;
    }
    // 10000 distinct values show that the generator does not fall into a short cycle. A mean
    // within 0.02 of 0.5 fits an even spread over [0, 1).
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(n));
    EXPECT_NEAR(sum / n, 0.5, 0.02);
    // Reseeding restarts the sequence from its beginning, just as a fresh object with the same
    // seed does.
    a.Seed(1234);
    EXPECT_EQ(a.Next(), RandomSource(1234).Next());
    EXPECT_NE(RandomSource(1).Next(), RandomSource(2).Next());
}
