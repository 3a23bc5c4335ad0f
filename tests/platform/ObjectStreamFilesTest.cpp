// Reads the reference model files item by item with the object stream alone and writes every item
// back: the writer's tag choices must reproduce each file byte for byte.
#include "platform/ObjectStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

using platform::TReader;
using platform::TWriter;

namespace {

// A missing file yields an empty vector, which the ASSERT_FALSE below reports.
std::vector<std::uint8_t> LoadFile(const std::string& name)
{
    std::ifstream in(std::string(VORLENZ_TESTDATA_DIR) + "/golden/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies bytes untagged, for record parts the test doesn't interpret.
void CopyRaw(TReader& r, TWriter& w, std::size_t size)
{
    std::vector<std::uint8_t> block(size);
    r.Read(block.data(), size);
    w.Write(block.data(), size);
}

// Extra record bytes behind the 490-byte base record, per class.
const std::map<std::string, std::size_t> kExtension = {
    {"TZustandObjekt", 88}, {"TVentilObjekt", 8}, {"TWolkeObjekt", 4}, {"TWirkPfeilObjekt", 56}, {"TWertObjekt", 33},
};

} // namespace

TEST(ObjectStreamFiles, ReferenceFilesRoundTripByteForByte)
{
    for (const char* name : {"worked_example.vlz", "raeuber_beute.vlz", "bevoelkerung.vlz"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> file = LoadFile(name);
        ASSERT_FALSE(file.empty());
        TReader r(file);
        TWriter w;
        // The stream begins with an integer that must be 3035401, then the object count.
        const std::int32_t magic = r.ReadInteger();
        EXPECT_EQ(magic, 3035401);
        w.WriteInteger(magic);
        const std::int32_t count = r.ReadInteger();
        w.WriteInteger(count);
        // Each object is its class name, the 490 base bytes and its extension. Only TWertObjekt
        // has a part of varying length.
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string cls = r.ReadString();
            ASSERT_EQ(kExtension.count(cls), 1u) << cls;
            w.WriteString(cls);
            CopyRaw(r, w, 490);
            if (cls != "TWertObjekt") {
                CopyRaw(r, w, kExtension.at(cls));
                continue;
            }
            // A nonzero flag means a table follows: a raw 32-bit count of points, then two floats
            // per point.
            const std::uint8_t isTable = r.ReadRawByte();
            w.WriteRawByte(isTable);
            CopyRaw(r, w, 32);
            if (isTable != 0) {
                const std::int32_t points = r.ReadRawInt32();
                ASSERT_GE(points, 0);
                w.WriteRawInt32(points);
                for (std::int32_t p = 0; p < 2 * points; ++p) {
                    w.WriteFloat(r.ReadFloat());
                }
            }
        }
        // Three floats follow the objects. After them comes a float giving the number of UTF-8
        // text lines, truncated to int for the loop.
        for (int i = 0; i < 3; ++i) {
            w.WriteFloat(r.ReadFloat());
        }
        const double lines = r.ReadFloat();
        w.WriteFloat(lines);
        for (int i = 0; i < static_cast<int>(lines); ++i) {
            w.WriteUtf8String(r.ReadUtf8String());
        }
        // The reader must have used up every byte, and the writer must reproduce the file exactly.
        EXPECT_TRUE(r.EndOfStream());
        EXPECT_EQ(w.Bytes(), file);
    }
}
