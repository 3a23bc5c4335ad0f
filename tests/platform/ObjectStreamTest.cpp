/*
 * Tests the tagged binary format of platform/ObjectStream.h. TWriter picks a tag byte for each
 * value, and TReader reads values back from memory, from a std::istream or from a callback source
 * that fills it piece by piece. Integers take 1, 2 or 4 little-endian bytes after tags 0x02 to
 * 0x04. Floats are 10-byte extended numbers after tag 0x05, and strings are tagged by length and
 * content. The tests check exact bytes, round trips, ExtendedToDouble's rounding against the x87
 * conversion, and that damaged input throws EReadError with the position left on the failed
 * value's tag.
 */
#include "platform/ObjectStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <algorithm>
#include <random>
#include <sstream>

using platform::EReadError;
using platform::TReader;
using platform::TValueType;
using platform::TWriter;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Runs a writing function on a fresh in-memory writer and returns what it wrote.
Bytes Written(void (*write)(TWriter&))
{
    TWriter w;
    write(w);
    return w.TakeBytes();
}

Bytes Integer(std::int32_t v)
{
    TWriter w;
    w.WriteInteger(v);
    return w.TakeBytes();
}

Bytes Float(double v)
{
    TWriter w;
    w.WriteFloat(v);
    return w.TakeBytes();
}

// Builds the 10 bytes of an x87 extended number. The 64-bit mantissa with its explicit leading bit
// at bit 63 comes first, low byte first. The last two bytes hold the exponent, biased by 16383,
// and the sign in their top bit.
Bytes Extended(std::uint64_t mantissa, unsigned signAndExponent)
{
    Bytes b(10);
    for (int i = 0; i < 8; ++i) {
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    }
    b[8] = static_cast<std::uint8_t>(signAndExponent);
    b[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return b;
}

double FromExtended(std::uint64_t mantissa, unsigned signAndExponent)
{
    return platform::ExtendedToDouble(Extended(mantissa, signAndExponent).data());
}

} // namespace

TEST(TWriter, IntegersTakeTheSmallestTag)
{
    // Values in -128..127 take tag 0x02 and one byte, -32768..32767 take 0x03 and two, and all
    // others 0x04 and four. All are two's complement, low byte first: 200 is 0xC8 0x00 and -129 is
    // 0x7F 0xFF.
    const struct {
        std::int32_t Value;
        Bytes Expected;
    } rows[] = {
        {0, {0x02, 0x00}},
        {100, {0x02, 0x64}},
        {-128, {0x02, 0x80}},
        {127, {0x02, 0x7F}},
        {128, {0x03, 0x80, 0x00}},
        {200, {0x03, 0xC8, 0x00}},
        {-129, {0x03, 0x7F, 0xFF}},
        {32767, {0x03, 0xFF, 0x7F}},
        {-32768, {0x03, 0x00, 0x80}},
        {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
        {3035401, {0x04, 0x09, 0x51, 0x2E, 0x00}},
        {-1, {0x02, 0xFF}},
        {std::numeric_limits<std::int32_t>::min(), {0x04, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& row : rows) {
        const Bytes bytes = Integer(row.Value);
        EXPECT_EQ(bytes, row.Expected) << row.Value;
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), row.Value);
        // The reader took exactly the bytes written.
        EXPECT_TRUE(r.EndOfStream());
    }
}

TEST(TWriter, FloatsAreExtendedWithExactBytes)
{
    EXPECT_EQ(Float(0), (Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // 100 is 1.5625 × 2^6. Its mantissa top byte is binary 1100 1000 = 0xC8, and the exponent
    // 16383 + 6 = 16389 = 0x4005 is stored as 0x05 0x40.
    EXPECT_EQ(Float(100), (Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40}));
    EXPECT_EQ(Float(1), (Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
    EXPECT_EQ(Float(-2), (Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}));
    EXPECT_EQ(Float(-0.0), (Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}));
    // The smallest subnormal double, 2^-1074, is a normal extended number.
    EXPECT_EQ(Float(std::numeric_limits<double>::denorm_min()),
              (Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}));
    // Infinity has the all-ones exponent 0x7FFF and only the explicit leading bit.
    EXPECT_EQ(Float(std::numeric_limits<double>::infinity()),
              (Bytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}));
}

TEST(TWriter, FloatsRoundTripExactly)
{
    const double values[] = {0.1, -0.1, 1e-310, 1e308, -1e308, 0.25, 1.0 / 3.0, 6.02214076e23, DBL_MAX, -DBL_MAX,
                             DBL_MIN, DBL_MIN / 2, std::numeric_limits<double>::denorm_min(), 12345.678,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        TReader r(Float(v));
        // Bit patterns are compared so that exact values, subnormals and infinities must match to
        // the last bit.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.ReadFloat()), std::bit_cast<std::uint64_t>(v)) << v;
    }
    // -0.0 must keep its sign. NaN cannot be compared by value, so it only has to stay a NaN.
    TReader zero(Float(-0.0));
    const double z = zero.ReadFloat();
    EXPECT_EQ(z, 0.0);
    EXPECT_TRUE(std::signbit(z));
    TReader nan(Float(std::nan("")));
    EXPECT_TRUE(std::isnan(nan.ReadFloat()));
}

TEST(ExtendedToDouble, RoundsToNearestEven)
{
    const std::uint64_t one = std::uint64_t{1} << 63;
    // A double keeps bits 63 to 11 of the extended mantissa, so bit 10 is the first bit dropped
    // and worth half a unit in the last place.
    const unsigned bias = 16383;
    // Ties and near-ties at the 53rd bit.
    EXPECT_EQ(FromExtended(one | (1u << 10), bias), 1.0);                              // 1 + 2^-53: tie, even
    EXPECT_EQ(FromExtended(one | (1u << 10) | 1u, bias), 1.0 + 0x1p-52);               // just above the tie
    EXPECT_EQ(FromExtended(one | (3u << 10), bias), 1.0 + 0x1p-51);                    // tie, odd: up
    // All 64 bits set exceeds 2 - 2^-53, so it rounds up and carries into the exponent, giving
    // exactly 2.
    EXPECT_EQ(FromExtended(~std::uint64_t{0}, bias), 2.0);                             // carry into exponent
    // Overflow and the largest finite value.
    EXPECT_EQ(FromExtended(~std::uint64_t{0}, bias + 1023), std::numeric_limits<double>::infinity());
    EXPECT_EQ(FromExtended(~std::uint64_t{0} << 11, bias + 1023), DBL_MAX);
    EXPECT_EQ(FromExtended(one, 0x8000u | (bias + 5000)), -std::numeric_limits<double>::infinity());
    // 0x7FFE is the largest finite extended exponent, far past the double range.
    EXPECT_EQ(FromExtended(one, 0x7FFE), std::numeric_limits<double>::infinity());
    // Underflow into and below the subnormal range.
    EXPECT_EQ(FromExtended(one, bias - 1074), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(FromExtended(one, bias - 1075), 0.0);                                    // half of it: tie, even
    EXPECT_EQ(FromExtended(one | 1u, bias - 1075), std::numeric_limits<double>::denorm_min());
    // 1.5 × 2^-1075 lies above the half and rounds up. 1.5 × 2^-1074 lies halfway between 1 and 2
    // subnormal units, and the tie goes to even 2.
    EXPECT_EQ(FromExtended(3 * (one >> 1), bias - 1075), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(FromExtended(3 * (one >> 1), bias - 1074), 2 * std::numeric_limits<double>::denorm_min()); // tie
    EXPECT_EQ(FromExtended(one, bias - 1076), 0.0);
    // (2 - 2^-63) × 2^-1023 lies just below DBL_MIN = 2^-1022 and rounds up to it.
    EXPECT_EQ(FromExtended(~std::uint64_t{0}, bias - 1023), DBL_MIN);                  // rounds up to normal
    EXPECT_EQ(FromExtended(one, 1), 0.0);                                              // far below
    // Exponent 0 without the leading bit is below 2^-16382, far under any double.
    EXPECT_EQ(FromExtended(12345, 0), 0.0);                                            // extended denormal
    // A result that rounds to zero still keeps its sign.
    EXPECT_TRUE(std::signbit(FromExtended(one, 0x8000u | 1)));
    // Special encodings.
    EXPECT_EQ(FromExtended(0, 0x7FFF), std::numeric_limits<double>::infinity());       // pseudo-infinity
    EXPECT_TRUE(std::isnan(FromExtended(one | 1u, 0x7FFF)));
    // With exponent 0x7FFF, any nonzero mantissa gives NaN, with or without the leading bit.
    EXPECT_TRUE(std::isnan(FromExtended(one >> 1, 0x7FFF)));
    // A nonzero exponent without the leading bit is read by its value: 0.5 × 2^0 = 0.5.
    EXPECT_EQ(FromExtended(one >> 1, bias), 0.5);                                      // unnormal
    EXPECT_EQ(FromExtended(0, bias), 0.0);
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
TEST(ExtendedToDouble, AgreesWithTheHardwareConversion)
{
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 200000; ++i) {
        // Most exponents lie within 1100 of the bias, which covers the double range and both its
        // edges. Every seventh case may take any exponent up to 0x7FFE.
        unsigned exponent = static_cast<unsigned>(random() % 2200) + 16383 - 1100;
        if (i % 7 == 0) {
            exponent = static_cast<unsigned>(random() % 0x7FFF);
        }
        std::uint64_t mantissa = random();
        if (i % 3 == 0) {
            mantissa &= ~std::uint64_t{0x7FF}; // many exact values
            mantissa |= std::uint64_t{1} << (random() % 11);   // and ties
        }
        // Exponent 0 loses the leading bit and every other exponent gets it, so only denormal and
        // normal encodings are compared here.
        mantissa = exponent == 0 ? (mantissa & ~(std::uint64_t{1} << 63)) : (mantissa | (std::uint64_t{1} << 63));
        const unsigned top = exponent | ((random() & 1) != 0 ? 0x8000u : 0u);
        const Bytes bytes = Extended(mantissa, top);
        long double native = 0;
        // The conversion of a native long double to double gives the expected value.
        std::memcpy(&native, bytes.data(), 10);
        const double expected = static_cast<double>(native);
        const double actual = platform::ExtendedToDouble(bytes.data());
        ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
            << std::hex << mantissa << " " << top;
    }
}
#endif

TEST(TWriter, StringsAreTaggedByContent)
{
    TWriter w;
    // ASCII up to 255 bytes takes tag 0x06 with a one-byte length.
    w.WriteString("TWertObjekt");
    EXPECT_EQ(w.TakeBytes(), (Bytes{0x06, 0x0B, 'T', 'W', 'e', 'r', 't', 'O', 'b', 'j', 'e', 'k', 't'}));

    w.WriteString("");
    EXPECT_EQ(w.TakeBytes(), (Bytes{0x06, 0x00}));

    w.WriteString(std::string(255, 'a'));
    Bytes b = w.TakeBytes();
    ASSERT_EQ(b.size(), 257u);
    EXPECT_EQ(b[0], 0x06);
    EXPECT_EQ(b[1], 0xFF);

    // 300 bytes need tag 0x0C with a 4-byte length: 300 = 0x012C, stored as 0x2C 0x01 0x00 0x00.
    w.WriteString(std::string(300, 'x'));
    b = w.TakeBytes();
    ASSERT_EQ(b.size(), 305u);
    EXPECT_EQ((Bytes(b.begin(), b.begin() + 5)), (Bytes{0x0C, 0x2C, 0x01, 0x00, 0x00}));

    // WriteString takes Windows-1252. A byte above 127 makes it UTF-8 with tag 0x14 and a 4-byte
    // length: 7 bytes here, since ö and ß take two each.
    w.WriteString("Gr\xF6\xDF" "e"); // Windows-1252 "Größe"
    EXPECT_EQ(w.TakeBytes(), (Bytes{0x14, 7, 0, 0, 0, 'G', 'r', 0xC3, 0xB6, 0xC3, 0x9F, 'e'}));

    w.WriteUtf8String("Größe");
    EXPECT_EQ(w.TakeBytes(), (Bytes{0x14, 7, 0, 0, 0, 'G', 'r', 0xC3, 0xB6, 0xC3, 0x9F, 'e'}));
    // Pure ASCII takes the short tag 0x06 here too.
    w.WriteUtf8String("abc");
    EXPECT_EQ(w.TakeBytes(), (Bytes{0x06, 3, 'a', 'b', 'c'}));
    // A byte that is not valid UTF-8 is written as '?'.
    w.WriteUtf8String("a\xFF");
    EXPECT_EQ(w.TakeBytes(), (Bytes{0x14, 2, 0, 0, 0, 'a', '?'}));
}

TEST(TReader, ReadsEveryStringTag)
{
    // Tag 0x06 bytes are Windows-1252 and tag 0x14 bytes are UTF-8. Tag 0x12 counts UTF-16 units
    // of two bytes each, low byte first. Characters Windows-1252 lacks, such as Ω or 😀, read as
    // '?' in ReadString. Each byte of a cut UTF-8 sequence and each lone surrogate reads as '?' in
    // both.
    const struct {
        Bytes Data;
        std::string Win1252;
        std::string Utf8;
    } rows[] = {
        {{0x06, 3, 'a', 0xE4, 'b'}, "a\xE4" "b", "aäb"},
        {{0x0C, 2, 0, 0, 0, 'h', 'i'}, "hi", "hi"},
        {{0x14, 4, 0, 0, 0, 0xC3, 0xA4, 0xE2, 0x82}, "\xE4??", "ä??"},             // cut sequence
        {{0x14, 6, 0, 0, 0, 0xC3, 0xA4, 0xE2, 0x82, 0xAC, 'x'}, "\xE4\x80x", "ä€x"},
        {{0x14, 2, 0, 0, 0, 0xCE, 0xA9}, "?", "Ω"},
        {{0x12, 3, 0, 0, 0, 'A', 0, 0xE4, 0, 0xAC, 0x20}, "A\xE4\x80", "Aä€"},
        {{0x12, 3, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8}, "??", "😀?"}, // pair, lone surrogate
        {{0x12, 0, 0, 0, 0}, "", ""},
    };
    for (const auto& row : rows) {
        TReader a(row.Data);
        EXPECT_EQ(a.ReadString(), row.Win1252);
        EXPECT_TRUE(a.EndOfStream());
        TReader b(row.Data);
        EXPECT_EQ(b.ReadUtf8String(), row.Utf8);
        EXPECT_TRUE(b.EndOfStream());
    }
}

TEST(TReader, FloatAcceptsIntegerTags)
{
    // ReadFloat converts integers of every size: 0x00 0x80 is -32768, and four 0xFF bytes are -1.
    TReader r(Bytes{0x02, 0x05, 0x03, 0x00, 0x80, 0x04, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(r.ReadFloat(), 5.0);
    EXPECT_EQ(r.ReadFloat(), -32768.0);
    EXPECT_EQ(r.ReadFloat(), -1.0);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(TReader, RawBlocksAreLittleEndian)
{
    TWriter w;
    w.WriteRawInt32(-2);
    w.WriteRawByte(7);
    w.WriteRawDouble(10.0);
    const std::uint8_t block[3] = {1, 2, 3};
    w.Write(block, 3);
    // Raw values carry no tag: 4 + 1 + 8 + 3 = 16 bytes.
    EXPECT_EQ(w.Position(), 16u);
    const Bytes bytes = w.TakeBytes();
    // 10.0 as an IEEE double has the bits 0x4024000000000000, stored low byte first.
    EXPECT_EQ(bytes, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0, 0, 0, 0x24, 0x40, 1, 2, 3}));

    TReader r(bytes);
    EXPECT_EQ(r.ReadRawInt32(), -2);
    EXPECT_EQ(r.ReadRawByte(), 7);
    EXPECT_EQ(r.ReadRawDouble(), 10.0);
    EXPECT_EQ(r.Position(), 13u);
    EXPECT_EQ(r.Remaining(), 3u);
    r.Skip(1);
    std::uint8_t rest[2] = {};
    r.Read(rest, 2);
    EXPECT_EQ(rest[1], 3);
    // Reading past the end throws EReadError.
    EXPECT_THROW(r.ReadRawByte(), EReadError);
}

TEST(TReader, DamagedInputThrowsAndKeepsThePosition)
{
    const Bytes damaged[] = {
        {},                                     // nothing at all
        {0x02},                                 // payload missing
        {0x03, 0x01},
        {0x04, 0x01, 0x02, 0x03},
        {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0x40},   // float one byte short
        {0x06, 0x05, 'a', 'b'},                 // length beyond the end
        {0x06},
        {0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},    // huge length
        {0x0C, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x14, 0x10, 0x00, 0x00},               // length itself cut
        {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, // 2 * count overflows 32 bits
        {0x12, 0x02, 0x00, 0x00, 0x00, 'a', 0, 'b'},
        {0x07, 0x00},                           // unknown tag
        {0x00},
    };
    // Every read must throw. After ReadString and ReadFloat the position must still be 0.
    // ReadUtf8String is only checked to throw.
    for (const Bytes& data : damaged) {
        {
            TReader r(data);
            EXPECT_THROW(r.ReadString(), EReadError);
            EXPECT_EQ(r.Position(), 0u);
        }
        {
            TReader r(data);
            EXPECT_THROW(r.ReadFloat(), EReadError);
            EXPECT_EQ(r.Position(), 0u);
        }
        TReader r(data);
        EXPECT_THROW(r.ReadUtf8String(), EReadError);
    }
    // Tags of the wrong kind.
    TReader text(Bytes{0x06, 0x01, '1'});
    EXPECT_THROW(text.ReadInteger(), EReadError);
    EXPECT_THROW(text.ReadFloat(), EReadError);
    // The failed reads of the wrong kind left the float in place, so it still reads as 1.
    // NextValue at the end then throws.
    TReader real(Float(1));
    EXPECT_THROW(real.ReadInteger(), EReadError);
    EXPECT_THROW(real.ReadString(), EReadError);
    EXPECT_EQ(real.ReadFloat(), 1.0);
    EXPECT_THROW(real.NextValue(), EReadError);
}

namespace {

// A reader of `data` whose source hands over at most `stueck` bytes at a time, after the first
// `anfang` bytes given at once.
TReader Gestreamt(const Bytes& data, std::size_t anfang, std::size_t stueck)
{
    // Clamped so that a prefix longer than the data stays inside it.
    anfang = std::min(anfang, data.size());
    // Shared, so every copy of the lambda held by the reader advances one position.
    auto pos = std::make_shared<std::size_t>(anfang);
    // The reader gets the first bytes and the full size up front, plus a source that copies up to
    // n bytes and returns how many it gave.
    return TReader(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(anfang)), data.size(),
                   [data, pos, stueck](std::uint8_t* ziel, std::size_t n) {
                       // Never more than stueck, and never past the end of data.
                       n = std::min({n, stueck, data.size() - *pos});
                       std::memcpy(ziel, data.data() + *pos, n);
                       *pos += n;
                       return n;
                   });
}

} // namespace

// A stream read through a window gives what the whole bytes give, also for values longer than the
// window and for values that straddle its end.
TEST(TReader, StreamReadsAsMemory)
{
    TWriter w;
    std::mt19937 zufall(7);
    // Random integers reach all three integer tags, strings of up to 299 bytes reach both
    // short-string tags, and every 1000th round adds a 100002-byte UTF-8 string far longer than
    // any piece.
    for (int i = 0; i < 3000; ++i) {
        w.WriteInteger(static_cast<std::int32_t>(zufall()));
        w.WriteString(std::string(zufall() % 300, static_cast<char>('a' + i % 26)));
        w.WriteFloat(i * 0.1);
        w.WriteRawInt32(i);
        if (i % 1000 == 999)
            w.WriteUtf8String(std::string(100000, 'z') + "\xc3\xa4");
    }
    const Bytes data = w.TakeBytes();
    // Pieces of 1 byte, of 4093 bytes, which leaves values across piece boundaries, and of
    // everything at once.
    for (const std::size_t stueck : {std::size_t{1}, std::size_t{4093}, data.size()}) {
        TReader ganz(data);
        TReader strom = Gestreamt(data, 5, stueck);
        EXPECT_EQ(strom.Size(), data.size());
        while (!ganz.EndOfStream()) {
            ASSERT_EQ(strom.Position(), ganz.Position());
            ASSERT_EQ(strom.ReadInteger(), ganz.ReadInteger());
            ASSERT_EQ(strom.ReadUtf8String(), ganz.ReadUtf8String());
            ASSERT_EQ(strom.ReadFloat(), ganz.ReadFloat());
            ASSERT_EQ(strom.ReadRawInt32(), ganz.ReadRawInt32());
            // The long string follows only in some rounds, so a peek at its tag decides whether to
            // read it.
            if (ganz.Remaining() > 0 && ganz.NextValue() == TValueType::vaUTF8String) {
                ASSERT_EQ(strom.ReadUtf8String(), ganz.ReadUtf8String());
            }
        }
        EXPECT_TRUE(strom.EndOfStream());
        // At the end there is no tag to peek at.
        EXPECT_THROW(strom.NextValue(), EReadError);
    }
}

// A string whose length runs past the end fails wherever the window ends, and the reader is back at
// its tag; a source that delivers less than the size it announced reads as an early end.
TEST(TReader, StreamKeepsThePositionOfAFailedValue)
{
    // Filler of 65500 to 65599 bytes puts the short string at many offsets relative to the
    // 1000-byte pieces.
    for (std::size_t vor = 65500; vor < 65600; ++vor) {
        Bytes data(vor, 0x01);
        // Length 9 claims more than the two bytes that follow.
        data.insert(data.end(), {0x06, 0x09, 'a', 'b'});
        TReader r = Gestreamt(data, 5, 1000);
        r.Skip(vor);
        EXPECT_THROW(r.ReadString(), EReadError);
        ASSERT_EQ(r.Position(), vor);
        std::uint8_t kopf[4] = {};
        // The tag and the bytes after it can still be read raw.
        r.Read(kopf, 4);
        EXPECT_EQ(kopf[0], 0x06);
        EXPECT_EQ(kopf[3], 'b');
    }
    const Bytes zahlen = Written([](TWriter& w) {
        for (int i = 0; i < 100; ++i)
            w.WriteInteger(1000000 + i);
    });
    // 10 bytes are given up front, the announced size is 5 more than the data, and the source
    // returns nothing.
    TReader kurz(Bytes(zahlen.begin(), zahlen.begin() + 10), zahlen.size() + 5,
                 [](std::uint8_t*, std::size_t) { return std::size_t{0}; });
    // Values from 1000000 up need tag 0x04 and five bytes each, so exactly two integers fit in the
    // 10 bytes.
    EXPECT_EQ(kurz.ReadInteger(), 1000000);
    EXPECT_EQ(kurz.ReadInteger(), 1000001);
    EXPECT_THROW(kurz.ReadInteger(), EReadError);
    // The failed third read leaves the position at 10.
    EXPECT_EQ(kurz.Position(), 10u);
    EXPECT_THROW(kurz.ReadRawByte(), EReadError);
}

TEST(TReader, NextValuePeeks)
{
    TReader r(Bytes{0x14, 0, 0, 0, 0});
    // Peeking does not advance, and ReadString also accepts a 0x14 string.
    EXPECT_EQ(r.NextValue(), TValueType::vaUTF8String);
    EXPECT_EQ(r.Position(), 0u);
    EXPECT_EQ(r.ReadString(), "");
}

TEST(TWriter, StreamWriterMatchesTheMemoryWriter)
{
    const auto write = [](TWriter& w) {
        w.WriteInteger(3035401);
        for (int i = 0; i < 500; ++i) { // well past the 2048-byte buffer
            w.WriteString("TWirkPfeilObjekt");
            w.WriteFloat(i * 0.5);
        }
        w.WriteUtf8String("Modell für Übungen");
    };
    const Bytes memory = Written(write);
    std::ostringstream out;
    {
        // The stream writer is scoped, so its end has passed before out.str() is taken and
        // compared with the memory bytes.
        TWriter w(out);
        write(w);
        EXPECT_EQ(w.Position(), memory.size());
    }
    const std::string s = out.str();
    EXPECT_EQ(Bytes(s.begin(), s.end()), memory);

    std::istringstream in(s);
    // A reader over a std::istream knows the full size before any read.
    TReader r(in);
    EXPECT_EQ(r.Size(), memory.size());
    EXPECT_EQ(r.ReadInteger(), 3035401);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(r.ReadString(), "TWirkPfeilObjekt");
        ASSERT_EQ(r.ReadFloat(), i * 0.5);
    }
    EXPECT_EQ(r.ReadUtf8String(), "Modell für Übungen");
    EXPECT_TRUE(r.EndOfStream());
}
