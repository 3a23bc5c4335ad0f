// The table's row store: what was written reads back bit for bit, also after blocks moved to the
// temporary file and back, and the memory budget holds.

#include "output/TableRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vorlenz {
namespace {

double Wert(std::size_t zeile, std::size_t spalte)
{
    return std::sin(static_cast<double>(zeile) * 0.37 + static_cast<double>(spalte)) * 1e6 + 0.1;
}

TEST(TableRows, ReadsBackWhatWasWrittenWithinTheBudget)
{
    const struct {
        const char* name;
        std::size_t blockRows, resident, rows;
    } faelle[] = {
        {"all in memory", 4096, 256, 5000},
        {"many small blocks, few resident", 16, 3, 10000},
        {"one block resident", 7, 1, 500},
    };
    for (const auto& f : faelle) {
        TableRows t(f.blockRows, f.resident);
        t.Reset(3);
        for (std::size_t z = 0; z < f.rows; ++z) {
            double a = Wert(z, 0);
            double c = Wert(z, 2);
            // Column 1 matched no object on odd rows.
            double b = Wert(z, 1);
            t.Write(z, 0.1 * static_cast<double>(z), static_cast<int>(z % 11), {&a, z % 2 ? nullptr : &b, &c});
            EXPECT_LE(t.ResidentBlocks(), f.resident) << f.name;
        }
        ASSERT_EQ(t.Count(), f.rows) << f.name;
        // Backwards and strided, so blocks come back from the file in every order.
        for (std::size_t k = 0; k < f.rows; ++k) {
            const std::size_t z = (f.rows - 1 - k) * 7919 % f.rows;
            double zeit = 0;
            ASSERT_TRUE(t.Time(z, zeit)) << f.name << " row " << z;
            EXPECT_EQ(zeit, 0.1 * static_cast<double>(z));
            for (std::size_t s = 0; s < 3; ++s) {
                double w = 0;
                int stellen = -1;
                const bool da = t.Value(z, s, w, stellen);
                if (s == 1 && z % 2) {
                    EXPECT_FALSE(da);
                    continue;
                }
                ASSERT_TRUE(da) << f.name << " row " << z << " column " << s;
                EXPECT_EQ(w, Wert(z, s));
                EXPECT_EQ(stellen, static_cast<int>(z % 11));
            }
        }
        EXPECT_EQ(t.SpilledBlocks() > 0, f.rows > f.blockRows * f.resident) << f.name;
    }
}

TEST(TableRows, OverwritesGapsAndBounds)
{
    TableRows t(4, 1);
    t.Reset(1);
    double v = 1.5;
    t.Write(10, 1.0, 2, {&v});
    EXPECT_EQ(t.Count(), 11u);
    double zeit = 0;
    double w = 0;
    int d = 0;
    EXPECT_FALSE(t.Time(3, zeit)); // a gap stays empty
    EXPECT_FALSE(t.Time(11, zeit));
    EXPECT_FALSE(t.Value(10, 1, w, d));
    // An older row, in a block that went to the file, is overwritten there.
    v = 2.5;
    t.Write(0, 0.0, 4, {&v});
    v = 3.5;
    t.Write(10, 1.0, 99, {&v});
    v = 4.5;
    t.Write(1, 0.5, -3, {&v});
    ASSERT_TRUE(t.Value(0, 0, w, d));
    EXPECT_EQ(w, 2.5);
    EXPECT_EQ(d, 4);
    ASSERT_TRUE(t.Value(10, 0, w, d));
    EXPECT_EQ(w, 3.5);
    EXPECT_EQ(d, 10); // decimals are kept within 0..10
    ASSERT_TRUE(t.Value(1, 0, w, d));
    EXPECT_EQ(d, 0);
    t.Reset(2);
    EXPECT_EQ(t.Count(), 0u);
    EXPECT_FALSE(t.Time(0, zeit));
}

} // namespace
} // namespace vorlenz
