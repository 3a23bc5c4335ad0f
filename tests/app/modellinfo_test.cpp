/*
 * Tests how the model information, a list of text lines, is written to the object stream and read
 * back. The count goes first, then one string per line. Reading tolerates short or damaged data by
 * keeping the lines read so far. Written and Read wrap SpeichereModellInfo and LadeModellInfo
 * around a TWriter and a TReader, and the last test covers splitting a text into lines and joining
 * lines back.
 */
#include "app/ModellInfo.h"

#include "platform/ObjectStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlenz {
namespace {

using Bytes = std::vector<std::uint8_t>;

using Zeilen = std::vector<std::string>;

Bytes Written(const Zeilen& zeilen)
{
    platform::TWriter w;
    SpeichereModellInfo(zeilen, w);
    return w.TakeBytes();
}

Zeilen Read(Bytes bytes, std::size_t* rest = nullptr)
{
    // Starts from a non-empty list, so every expectation also shows that loading replaces the old
    // lines rather than appending, even when the data is empty or broken.
    Zeilen zeilen = {"alter Text"};
    platform::TReader r(std::move(bytes));
    LadeModellInfo(zeilen, r);
    if (rest)
        *rest = r.Remaining();
    return zeilen;
}

TEST(ModellInfo, EmptyInformationIsTheFloatZero)
{
    // An empty list writes only the count: the float tag and ten bytes, eleven bytes in all.
    const Bytes expected = {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Written(Zeilen{}), expected);
}

TEST(ModellInfo, ThreeLinesOneWithUmlautsUseShortStringsAndOneUtf8String)
{
    const Zeilen info = {"ab", "B\xC3\xA4r", ""};
    // The umlaut line gets its own tag and a four-byte length of 4: one byte each for B and r, two
    // for the encoded ä.
    const Bytes expected = {0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40, // 3
                            0x06, 0x02, 'a', 'b',
                            0x14, 0x04, 0x00, 0x00, 0x00, 'B', 0xC3, 0xA4, 'r',
                            0x06, 0x00};
    EXPECT_EQ(Written(info), expected);
    EXPECT_EQ(Read(expected), info);
}

TEST(ModellInfo, KeepsCharactersThatWindows1252Lacks)
{
    const Zeilen info = {"\xE2\x88\x91 x \xCE\xB1"}; // sum sign and alpha
    EXPECT_EQ(Read(Written(info)), info);
}

TEST(ModellInfo, ALineOf300AsciiCharactersIsALongString)
{
    const Zeilen info = {std::string(300, 'x')};
    const Bytes b = Written(info);
    // Eleven bytes of count, then the long-string tag, a four-byte length and the 300 characters;
    // the length bytes are 0x2C + 0x01 * 256 = 300.
    ASSERT_EQ(b.size(), 11u + 5u + 300u);
    EXPECT_EQ(b[11], 0x0C);
    EXPECT_EQ(b[12], 0x2C);
    EXPECT_EQ(b[13], 0x01);
    EXPECT_EQ(b[14], 0x00);
    EXPECT_EQ(b[15], 0x00);
    EXPECT_EQ(Read(b), info);
}

TEST(ModellInfo, CountMayBeATaggedInteger)
{
    // The count here is the integer 2 rather than a float, followed by two short strings.
    const Bytes b = {0x02, 0x02, 0x06, 0x01, 'a', 0x06, 0x01, 'b'};
    EXPECT_EQ(Read(b), (Zeilen{"a", "b"}));
}

TEST(ModellInfo, ReadErrorsEndTheBlockQuietlyKeepingWhatWasRead)
{
    struct Fall {
        const char* Was;
        Bytes Daten;
        Zeilen Erwartet;
    };
    const std::vector<Fall> faelle = {
        {"file ends before the count", {}, {}},
        {"count is a string", {0x06, 0x01, 'a'}, {}},
        {"file ends after two of five lines", {0x02, 0x05, 0x06, 0x01, 'a', 0x06, 0x01, 'b'}, {"a", "b"}},
        {"a line is an integer", {0x02, 0x02, 0x06, 0x01, 'a', 0x02, 0x07}, {"a"}},
        {"string longer than the file", {0x02, 0x01, 0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, {}},
        {"negative count", {0x02, 0xFE, 0x06, 0x01, 'a'}, {}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Read(f.Daten), f.Erwartet) << f.Was;
}

TEST(ModellInfo, AHugeCountDoesNotRunAway)
{
    platform::TWriter w;
    w.WriteFloat(1e300);
    w.WriteUtf8String("a");
    // The count claims far more lines than exist; loading stops at the end of the data with the
    // one line it read.
    EXPECT_EQ(Read(w.TakeBytes()), Zeilen{"a"});
}

TEST(ModellInfo, CountIsRoundedToTheNearestInteger)
{
    platform::TWriter w;
    w.WriteFloat(1.6);
    w.WriteUtf8String("a");
    w.WriteUtf8String("b");
    w.WriteUtf8String("c");
    std::size_t rest = 0;
    // 1.6 rounds to 2, so "c" stays unread, and its tag, length and character are the 3 bytes
    // left.
    EXPECT_EQ(Read(w.TakeBytes(), &rest), (Zeilen{"a", "b"}));
    EXPECT_EQ(rest, 3u);
}

TEST(ModellInfo, TextSplitsAtAnyLineBreak)
{
    struct Fall {
        const char* Text;
        Zeilen Erwartet;
    };
    const std::vector<Fall> faelle = {
        {"", {}},
        {"eins", {"eins"}},
        {"eins\nzwei", {"eins", "zwei"}},
        {"eins\r\nzwei\rdrei", {"eins", "zwei", "drei"}},
        {"eins\n", {"eins"}},
        {"\n\n", {"", ""}},
    };
    // A break at the end closes the last line without opening an empty one, which is why "\n\n"
    // gives two lines, not three.
    for (const auto& f : faelle)
        EXPECT_EQ(ZeilenAusText(f.Text), f.Erwartet) << f.Text;
    EXPECT_EQ(TextAusZeilen({"a", "", "b"}), "a\n\nb");
}

} // namespace
} // namespace vorlenz
