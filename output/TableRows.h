#pragma once
// The rows of an output table: per time point the time, the decimals the row was written with and
// one value per variable column (or none, when the column's name matched no object). Rows are kept
// in fixed blocks; once more blocks exist than the memory budget allows, the least recently used
// ones move to an anonymous temporary file and come back when read, so a run of any length lists
// all its rows in bounded memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace vorlenz {

class TableRows {
public:
    // `rowsPerBlock` and `residentBlocks` (both at least 1) set the block size and how many blocks
    // stay in memory; the defaults keep about a million rows at hand.
    explicit TableRows(std::size_t rowsPerBlock = 4096, std::size_t residentBlocks = 256);
    ~TableRows();
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;

    // Drops every row and sets the number of value columns.
    void Reset(std::size_t columns);
    std::size_t Columns() const { return Columns_; }
    std::size_t Count() const { return Count_; }

    // Writes row `row`: the time, the decimals and per column a value or nothing (null entry, or
    // `values` shorter than the column count). Rows between the last one and `row` stay empty.
    void Write(std::size_t row, double time, int decimals, const std::vector<const double*>& values);

    // A row that was written: false for a row beyond the end or one left empty.
    bool Time(std::size_t row, double& time) const;
    // The value of a cell with the row's decimals: false for an empty cell.
    bool Value(std::size_t row, std::size_t column, double& value, int& decimals) const;

    // How many blocks have moved to the file so far (for tests of the budget).
    std::size_t SpilledBlocks() const { return Spilled_; }
    std::size_t ResidentBlocks() const { return Resident_; }

private:
    struct Block {
        std::unique_ptr<unsigned char[]> Data; // null while the block lives only in the file
        bool InFile = false;
        bool Dirty = true;
        std::uint64_t LastUse = 0;
    };

    std::size_t Stride() const { return 8 + 1 + Columns_ * 9; }
    // The block's bytes in memory, loaded from the file and others evicted as needed; null when the
    // file cannot be read back.
    unsigned char* Acquire(std::size_t block) const;
    void EvictOne(std::size_t keep) const;
    const unsigned char* RowBytes(std::size_t row) const;

    std::size_t RowsPerBlock_;
    std::size_t ResidentLimit_;
    std::size_t Columns_ = 0;
    std::size_t Count_ = 0;
    mutable std::vector<Block> Blocks_;
    mutable std::size_t Resident_ = 0;
    mutable std::size_t Spilled_ = 0;
    mutable std::uint64_t Clock_ = 0;
    mutable std::FILE* File_ = nullptr;
    mutable bool FileFailed_ = false;
};

} // namespace vorlenz
