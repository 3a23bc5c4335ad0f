#pragma once
// The object stream of model files: tagged values (a one-byte tag, then the value) mixed with raw
// byte blocks that carry no tag and no length. All numbers are little-endian.
//
// Tags written: 02/03/04 integers (the smallest that holds the value), 05 80-bit extended float,
// 06 short ASCII string, 0C long ASCII string, 14 UTF-8 string. The reader also takes 12 (UTF-16
// string) and reads an integer where a float is expected.
//
// TReader never trusts a length from the data: every length is checked against the bytes that
// remain, and any wrong tag or read past the end throws EReadError. A tagged read that fails
// leaves the position where it was.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace detail {
inline std::uint32_t LoadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t LoadU64(const std::uint8_t* p)
{
    return static_cast<std::uint64_t>(LoadU32(p)) | (static_cast<std::uint64_t>(LoadU32(p + 4)) << 32);
}
} // namespace detail

class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TValueType : std::uint8_t {
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaLString = 0x0C,
    vaWString = 0x12,
    vaUTF8String = 0x14,
};

// The 10 bytes of an 80-bit extended float (64-bit significand with explicit integer bit, then
// sign and 15-bit exponent), converted exactly from a double and rounded correctly back to one.
void DoubleToExtended(double value, std::uint8_t out[10]);
double ExtendedToDouble(const std::uint8_t in[10]);

class TWriter {
public:
    // Collects the bytes in memory; take them with Bytes() or TakeBytes().
    TWriter();
    // The same, into `puffer` emptied first: a buffer handed from one writer to the next keeps
    // its memory, which matters for megabytes written again and again.
    explicit TWriter(std::vector<std::uint8_t> puffer);
    // Writes through to `out` in 2048-byte portions; Flush() (also called by the destructor)
    // hands over the rest. Check the stream's state after Flush().
    explicit TWriter(std::ostream& out);
    ~TWriter();
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    // Tagged values.
    void WriteInteger(std::int32_t value);
    void WriteFloat(double value);
    // A string of Windows-1252 bytes: 06 or 0C when all of it is ASCII, otherwise 14 with the text
    // converted to UTF-8.
    void WriteString(std::string_view win1252);
    // A string given as UTF-8 (free text): 06 or 0C when all of it is ASCII, otherwise 14 with the
    // bytes as they are. Invalid UTF-8 is written with its bad bytes replaced by "?".
    void WriteUtf8String(std::string_view utf8);

    // Raw blocks.
    void Write(const void* data, std::size_t size);
    void WriteRawByte(std::uint8_t value);
    void WriteRawInt32(std::int32_t value);
    void WriteRawDouble(double value); // 8-byte IEEE 754

    // Bytes written so far (including those already handed to a stream).
    std::size_t Position() const { return position_; }
    // The collected bytes of an in-memory writer (those not yet flushed for a stream writer).
    const std::vector<std::uint8_t>& Bytes() const { return buffer_; }
    std::vector<std::uint8_t> TakeBytes();
    void Flush();

private:
    void WriteTag(TValueType tag);
    void WriteTaggedLength(TValueType tag, std::string_view bytes);

    std::ostream* out_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
};

// Hands the reader of a stream of known size its next bytes: fills up to `size` bytes and returns
// how many, fewer only where the source has ended or failed.
using TNachschub = std::function<std::size_t(std::uint8_t* data, std::size_t size)>;

class TReader {
public:
    explicit TReader(std::vector<std::uint8_t> data);
    TReader(const void* data, std::size_t size);
    // Reads the whole stream into memory first.
    explicit TReader(std::istream& in);
    // A stream of `size` bytes whose first ones are `anfang` and whose others `nachschub` hands
    // over as they are needed: a large file is read through a small window instead of being held
    // whole. Bytes the source fails to deliver read as the end of the stream.
    TReader(std::vector<std::uint8_t> anfang, std::size_t size, TNachschub nachschub);

    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return size_; }
    std::size_t Remaining() const { return size_ - pos_; }
    bool EndOfStream() const { return pos_ >= size_; }

    // The tag of the next value without consuming it; EReadError at the end.
    TValueType NextValue() const;

    // Tagged values.
    std::int32_t ReadInteger();  // tags 02, 03, 04, sign-extended
    double ReadFloat();          // tag 05, or an integer tag
    // Any string tag, as Windows-1252 bytes (06/0C as they are; 14/12 converted, characters that
    // Windows-1252 lacks become "?").
    std::string ReadString();
    // Any string tag, as UTF-8 (06/0C taken as Windows-1252 and converted; invalid UTF-8 in a 14
    // string has its bad bytes replaced by "?").
    std::string ReadUtf8String();

    // Raw blocks: a model file's records are many small ones, read here without a call.
    void Read(void* data, std::size_t size)
    {
        const std::uint8_t* p = Take(size);
        if (size > 0)
            std::memcpy(data, p, size);
    }
    std::uint8_t ReadRawByte() { return *Take(1); }
    std::int32_t ReadRawInt32() { return static_cast<std::int32_t>(detail::LoadU32(Take(4))); }
    double ReadRawDouble() { return std::bit_cast<double>(detail::LoadU64(Take(8))); }
    void Skip(std::size_t size) { Take(size); }

private:
    // The next `size` bytes, valid until the next read; EReadError beyond the end.
    const std::uint8_t* Take(std::size_t size)
    {
        if (size <= size_ - pos_ && pos_ + size <= fensterAnfang_ + fensterLaenge_) [[likely]] {
            const std::uint8_t* p = data_.data() + (pos_ - fensterAnfang_);
            pos_ += size;
            return p;
        }
        return TakeAfterWindow(size);
    }
    // Take where the bytes reach beyond the window (or the end).
    const std::uint8_t* TakeAfterWindow(std::size_t size);
    // Makes the window reach to stream position `bis` (at most Size()), keeping the bytes from
    // the start of the value being read; false when the source delivers too few.
    bool Nachladen(std::size_t bis) const;
    // Reads the tag and payload of a string; `unicode` says whether the payload is UTF-8 (for
    // 06/0C it is Windows-1252).
    std::string ReadStringPayload(bool& unicode);

    // The window: the first fensterLaenge_ bytes of data_ hold the stream's bytes from position
    // fensterAnfang_ on (all of them unless the stream comes from a source); data_ may be
    // longer.
    mutable std::vector<std::uint8_t> data_;
    mutable std::size_t fensterLaenge_ = 0;
    mutable std::size_t fensterAnfang_ = 0;
    mutable TNachschub nachschub_;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    // Where the value being read began: a failed tagged read goes back there, so the window
    // keeps its bytes.
    std::size_t wertAnfang_ = 0;
};

} // namespace platform
