/*
 * Stores table rows as fixed-size byte records grouped into blocks. Write and the readers go
 * through Acquire, which makes a block resident and stamps it with a use counter, and which calls
 * EvictOne to push the least recently used resident block into a temporary file once the resident
 * limit is reached. Each block has its own slot in the file at its index times the block size, so
 * a block reloads from the same place it was written. If the file cannot be created or written,
 * blocks simply stay in memory.
 */
#include "output/TableRows.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vorlenz {

namespace {
// Marker in the decimals byte of a row never written; Write clamps decimals to 0..10, so a written
// row can never carry it.
constexpr std::int8_t kEmptyRow = -1;
} // namespace

TableRows::TableRows(std::size_t rowsPerBlock, std::size_t residentBlocks)
    : RowsPerBlock_(std::max<std::size_t>(rowsPerBlock, 1)), ResidentLimit_(std::max<std::size_t>(residentBlocks, 1))
{
}

TableRows::~TableRows()
{
    if (File_)
        std::fclose(File_);
}

void TableRows::Reset(std::size_t columns)
{
    Blocks_.clear();
    Blocks_.shrink_to_fit();
    Columns_ = columns;
    Count_ = 0;
    Resident_ = 0;
    Spilled_ = 0;
    if (File_) {
        std::fclose(File_);
        File_ = nullptr;
    }
    FileFailed_ = false;
}

void TableRows::EvictOne(std::size_t keep) const
{
    // Blocks_.size() serves as "none found"; the block being acquired is skipped so it cannot
    // evict itself.
    std::size_t oldest = Blocks_.size();
    for (std::size_t b = 0; b < Blocks_.size(); ++b)
        if (b != keep && Blocks_[b].Data && (oldest == Blocks_.size() || Blocks_[b].LastUse < Blocks_[oldest].LastUse))
            oldest = b;
    if (oldest == Blocks_.size())
        return;
    if (!File_ && !FileFailed_) {
        File_ = std::tmpfile();
        FileFailed_ = File_ == nullptr;
    }
    if (!File_)
        return; // without a file everything stays in memory
    Block& blk = Blocks_[oldest];
    const std::size_t bytes = RowsPerBlock_ * Stride();
    // A block already in the file and unchanged since is dropped without being written again.
    if (blk.Dirty || !blk.InFile) {
        const auto offset = static_cast<long long>(oldest) * static_cast<long long>(bytes);
        if (offset > std::numeric_limits<long>::max() || std::fseek(File_, static_cast<long>(offset), SEEK_SET) != 0 ||
            std::fwrite(blk.Data.get(), 1, bytes, File_) != bytes) {
            FileFailed_ = true; // keep it in memory rather than lose it
            return;
        }
        if (!blk.InFile)
            ++Spilled_;
        blk.InFile = true;
        blk.Dirty = false;
    }
    blk.Data.reset();
    --Resident_;
}

unsigned char* TableRows::Acquire(std::size_t block) const
{
    Block& blk = Blocks_[block];
    blk.LastUse = ++Clock_;
    if (blk.Data)
        return blk.Data.get();
    if (Resident_ >= ResidentLimit_ && !FileFailed_)
        EvictOne(block);
    const std::size_t bytes = RowsPerBlock_ * Stride();
    auto data = std::make_unique<unsigned char[]>(bytes);
    if (blk.InFile) {
        const auto offset = static_cast<long long>(block) * static_cast<long long>(bytes);
        if (!File_ || std::fseek(File_, static_cast<long>(offset), SEEK_SET) != 0 ||
            std::fread(data.get(), 1, bytes, File_) != bytes)
            return nullptr;
        blk.Dirty = false;
    } else {
        // A fresh block marks every row empty; with 3 columns the stride is 8 + 1 + 27 = 36 bytes,
        // so the markers sit at bytes 8, 44, 80 and so on.
        for (std::size_t r = 0; r < RowsPerBlock_; ++r)
            data[r * Stride() + 8] = static_cast<unsigned char>(kEmptyRow);
    }
    blk.Data = std::move(data);
    ++Resident_;
    return blk.Data.get();
}

void TableRows::Write(std::size_t row, double time, int decimals, const std::vector<const double*>& values)
{
    const std::size_t block = row / RowsPerBlock_;
    // Growing creates blocks with no data and no file copy; rows in them read back as empty
    // because Acquire gives such blocks the empty marker.
    if (block >= Blocks_.size())
        Blocks_.resize(block + 1);
    unsigned char* data = Acquire(block);
    if (!data)
        return;
    Blocks_[block].Dirty = true;
    unsigned char* p = data + (row % RowsPerBlock_) * Stride();
    std::memcpy(p, &time, 8);
    p[8] = static_cast<unsigned char>(static_cast<std::int8_t>(std::clamp(decimals, 0, 10)));
    for (std::size_t c = 0; c < Columns_; ++c) {
        // Each cell is a presence byte followed by the double; an absent value stores 0.0 with
        // presence 0.
        unsigned char* cell = p + 9 + c * 9;
        const double* v = c < values.size() ? values[c] : nullptr;
        cell[0] = v ? 1 : 0;
        const double w = v ? *v : 0.0;
        std::memcpy(cell + 1, &w, 8);
    }
    Count_ = std::max(Count_, row + 1);
}

const unsigned char* TableRows::RowBytes(std::size_t row) const
{
    if (row >= Count_)
        return nullptr;
    const unsigned char* data = Acquire(row / RowsPerBlock_);
    if (!data)
        return nullptr;
    const unsigned char* p = data + (row % RowsPerBlock_) * Stride();
    return static_cast<std::int8_t>(p[8]) == kEmptyRow ? nullptr : p;
}

bool TableRows::Time(std::size_t row, double& time) const
{
    const unsigned char* p = RowBytes(row);
    if (!p)
        return false;
    std::memcpy(&time, p, 8);
    return true;
}

bool TableRows::Value(std::size_t row, std::size_t column, double& value, int& decimals) const
{
    if (column >= Columns_)
        return false;
    const unsigned char* p = RowBytes(row);
    if (!p || p[9 + column * 9] == 0)
        return false;
    std::memcpy(&value, p + 9 + column * 9 + 1, 8);
    decimals = static_cast<std::int8_t>(p[8]);
    return true;
}

} // namespace vorlenz
