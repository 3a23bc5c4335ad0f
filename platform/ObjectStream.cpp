/*
 * Converts doubles to and from the 10-byte extended format and writes and reads the tagged values
 * and raw blocks of the object stream. TWriter appends every byte to buffer_, which an in-memory
 * writer keeps and a stream writer hands to its ostream in portions, so a stream writer needs
 * Flush (or its destructor) before the ostream holds everything. TReader reads through a window of
 * data_ that starts at fensterAnfang_. A source-backed reader refills that window in Nachladen.
 * While a tagged read runs, wertAnfang_ holds the position where the value began, so a refill
 * keeps those bytes and a failed read can return pos_ to that position.
 */
#include "platform/ObjectStream.h"

#include "platform/Win1252.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <utility>

namespace platform {

namespace {

// A stream writer passes its buffer to the ostream once it holds at least this many bytes, and it
// reserves this much capacity up front.
constexpr std::size_t kBufferSize = 2048;

using detail::LoadU32;
using detail::LoadU64;

// Stores little-endian: byte i gets bits 8i to 8i+7, so 0x0102 becomes 02 01 00 00 00 00 00 00.
void StoreU64(std::uint64_t v, std::uint8_t* p)
{
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

// ---- 80-bit extended floats ------------------------------------------------------------------

void DoubleToExtended(double value, std::uint8_t out[10])
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const unsigned exp = static_cast<unsigned>((bits >> 52) & 0x7FF);
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t mantissa = 0;
    unsigned biased = 0;
    // For infinity and NaN the exponent is all ones. Infinity keeps only the integer bit (1<<63).
    // NaN also sets bit 62 and keeps its fraction shifted up by 11.
    if (exp == 0x7FF) {
        biased = 0x7FFF;
        mantissa = frac == 0 ? (std::uint64_t{1} << 63) : ((std::uint64_t{3} << 62) | (frac << 11));
    } else if (exp == 0) {
        // A zero fraction leaves mantissa and exponent at 0, so only the sign is stored and -0.0
        // stays negative zero.
        if (frac != 0) {
            // Subnormal double: frac * 2^-1074, normalised since every double is normal as extended.
            const int lz = std::countl_zero(frac);
            mantissa = frac << lz;
            // Example: the smallest subnormal has frac 1, so lz is 63, mantissa is 1<<63 and
            // biased is 16383+63-1074-63 = 15309. That gives 2^63 * 2^(15309-16383-63) = 2^-1074.
            biased = static_cast<unsigned>(16383 + 63 - 1074 - lz);
        }
    } else {
        // The implicit leading 1 becomes the explicit bit 63, and the exponent is rebiased from
        // 1023 to 16383. For example, 1.0 (exp 1023) gives biased 16383 and mantissa
        // 0x8000000000000000.
        mantissa = (std::uint64_t{1} << 63) | (frac << 11);
        biased = exp - 1023 + 16383;
    }
    StoreU64(mantissa, out);
    // The sign goes into bit 15 of the top 16 bits, which are stored low byte first in bytes 8 and
    // 9.
    const unsigned top = biased | (negative ? 0x8000u : 0u);
    out[8] = static_cast<std::uint8_t>(top & 0xFF);
    out[9] = static_cast<std::uint8_t>(top >> 8);
}

double ExtendedToDouble(const std::uint8_t in[10])
{
    std::uint64_t mantissa = LoadU64(in);
    const unsigned top = static_cast<unsigned>(in[8]) | (static_cast<unsigned>(in[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int biased = static_cast<int>(top & 0x7FFFu);
    const std::uint64_t sign = negative ? (std::uint64_t{1} << 63) : 0;

    if (biased == 0x7FFF) {
        // Infinity when the fraction below the integer bit is zero, otherwise NaN.
        if ((mantissa << 1) == 0) {
            // Infinity of the stored sign.
            return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
        }
        // A quiet NaN; the payload bits are not carried over.
        return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51));
    }
    // A zero significand gives a signed zero whatever the exponent is.
    if (mantissa == 0) {
        return std::bit_cast<double>(sign);
    }
    // value = mantissa * 2^(e - 63); exponent 0 (denormal) counts as 1. Unnormal encodings (integer
    // bit clear with a non-zero exponent) are read by the same formula.
    int e = (biased == 0 ? 1 : biased) - 16383;
    // Shifts any leading zeros out, so unnormal and denormal inputs reach the same form as normal
    // ones.
    const int lz = std::countl_zero(mantissa);
    mantissa <<= lz;
    e -= lz; // now value = mantissa * 2^(e - 63) with the top bit of mantissa set

    // Bits to drop from the 64-bit mantissa: 11 for a normal double, more below 2^-1022.
    int shift = 11;
    // Below the double's normal range, one more bit is dropped per step. For example, e = -1030
    // gives shift 19.
    if (e < -1022) {
        shift += -1022 - e;
    }
    std::uint64_t q = 0;
    if (shift < 64) {
        const std::uint64_t rem = mantissa & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        q = mantissa >> shift;
        // Rounds half to even. With shift 11, half is 0x400, and a remainder of exactly 0x400
        // rounds up only when q is odd.
        if (rem > half || (rem == half && (q & 1) != 0)) {
            ++q;
        }
    } else if (shift == 64) {
        // With shift 64 every bit lies below the smallest subnormal; only more than half of it
        // rounds up to 1. With a shift above 64, q stays 0 and the result is a signed zero.
        q = mantissa > (std::uint64_t{1} << 63) ? 1 : 0; // a tie rounds to the even 0
    }
    if (e >= -1022) {
        // Rounding can carry to 2^53 (for example, all 53 kept bits set, then rounded up), so the
        // value is renormalised by halving q and raising e.
        if (q == (std::uint64_t{1} << 53)) {
            q >>= 1;
            ++e;
        }
        // Magnitudes beyond the largest double become infinity.
        if (e > 1023) {
            return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
        }
        const auto field = static_cast<std::uint64_t>(e + 1023);
        // The mask removes the integer bit, which the double keeps implicit.
        return std::bit_cast<double>(sign | (field << 52) | (q & ((std::uint64_t{1} << 52) - 1)));
    }
    // Subnormal result; a carry into bit 52 correctly yields the smallest normal number.
    return std::bit_cast<double>(sign | q);
}

// ---- writer ----------------------------------------------------------------------------------

TWriter::TWriter() = default;

// clear() empties the buffer but keeps its capacity, so the handed-over memory is reused.
TWriter::TWriter(std::vector<std::uint8_t> puffer) : buffer_(std::move(puffer)) { buffer_.clear(); }

TWriter::TWriter(std::ostream& out) : out_(&out) { buffer_.reserve(kBufferSize); }

TWriter::~TWriter()
{
    // Flush may throw when the ostream has exceptions enabled.
    try {
        Flush();
    } catch (...) {
        // A stream set to throw must not escape the destructor; its state tells the caller.
    }
}

void TWriter::Flush()
{
    // Only a stream writer passes bytes on; for an in-memory writer, Flush changes nothing.
    if (out_ != nullptr && !buffer_.empty()) {
        out_->write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }
    if (out_ != nullptr) {
        out_->flush();
    }
}

std::vector<std::uint8_t> TWriter::TakeBytes()
{
    std::vector<std::uint8_t> bytes;
    // The swap leaves buffer_ empty. position_ is not reset, so Position() keeps counting all
    // bytes written.
    bytes.swap(buffer_);
    return bytes;
}

void TWriter::Write(const void* data, std::size_t size)
{
    if (size == 0) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A single large write can push the buffer well past 2048 bytes; the whole buffer is then
    // written at once.
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    position_ += size;
    if (out_ != nullptr && buffer_.size() >= kBufferSize) {
        out_->write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }
}

void TWriter::WriteRawByte(std::uint8_t value) { Write(&value, 1); }

void TWriter::WriteRawInt32(std::int32_t value)
{
    // The cast to uint32 keeps the two's-complement bits; for example, -1 gives FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    Write(bytes, 4);
}

void TWriter::WriteRawDouble(double value)
{
    std::uint8_t bytes[8];
    StoreU64(std::bit_cast<std::uint64_t>(value), bytes);
    Write(bytes, 8);
}

void TWriter::WriteTag(TValueType tag) { WriteRawByte(static_cast<std::uint8_t>(tag)); }

void TWriter::WriteInteger(std::int32_t value)
{
    // Picks the smallest tag that holds the value. For example, 100 gives 02 64, 200 gives 03 C8
    // 00, and 40000 gives 04 followed by 4 bytes.
    if (value >= -128 && value <= 127) {
        WriteTag(TValueType::vaInt8);
        WriteRawByte(static_cast<std::uint8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteTag(TValueType::vaInt16);
        const auto u = static_cast<std::uint16_t>(value);
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
        Write(bytes, 2);
    } else {
        WriteTag(TValueType::vaInt32);
        WriteRawInt32(value);
    }
}

void TWriter::WriteFloat(double value)
{
    std::uint8_t bytes[10];
    DoubleToExtended(value, bytes);
    // Uses the extended tag even for integral values; ReadFloat also accepts integer tags.
    WriteTag(TValueType::vaExtended);
    Write(bytes, 10);
}

void TWriter::WriteTaggedLength(TValueType tag, std::string_view bytes)
{
    // This check runs before anything is written, so a rejected string leaves the output
    // unchanged.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("string too long for the object stream");
    }
    WriteTag(tag);
    WriteRawInt32(static_cast<std::int32_t>(bytes.size()));
    Write(bytes.data(), bytes.size());
}

void TWriter::WriteString(std::string_view win1252)
{
    // Non-ASCII text is converted and tagged 14. ASCII text of up to 255 bytes gets a one-byte
    // length; for example, 300 ASCII bytes become 0C with a 4-byte length.
    if (!IsAscii(win1252)) {
        WriteTaggedLength(TValueType::vaUTF8String, Win1252ToUtf8(win1252));
    } else if (win1252.size() <= 255) {
        WriteTag(TValueType::vaString);
        WriteRawByte(static_cast<std::uint8_t>(win1252.size()));
        Write(win1252.data(), win1252.size());
    } else {
        WriteTaggedLength(TValueType::vaLString, win1252);
    }
}

void TWriter::WriteUtf8String(std::string_view utf8)
{
    // ASCII is the same in UTF-8 and Windows-1252, so it shares WriteString's short forms.
    if (IsAscii(utf8)) {
        WriteString(utf8);
    } else {
        WriteTaggedLength(TValueType::vaUTF8String, SanitizeUtf8(utf8));
    }
}

// ---- reader ----------------------------------------------------------------------------------

namespace {

// The maximum size_t, so that min(wertAnfang_, pos_) in Nachladen picks pos_ when no value is
// being read.
constexpr std::size_t KeinWert = static_cast<std::size_t>(-1);
// Bytes a stream's window is refilled by at least.
constexpr std::size_t Nachladestueck = std::size_t{64} * 1024;

// Marks where a tagged value began while it is read.
class TWertAnfang {
public:
    // Sets the value start on construction and resets it on every exit, including exceptions. A
    // refill therefore holds back bytes only while a tagged read runs.
    TWertAnfang(std::size_t& anfang, std::size_t pos) : anfang_(anfang) { anfang_ = pos; }
    ~TWertAnfang() { anfang_ = KeinWert; }
    TWertAnfang(const TWertAnfang&) = delete;
    TWertAnfang& operator=(const TWertAnfang&) = delete;

private:
    std::size_t& anfang_;
};

} // namespace

TReader::TReader(std::vector<std::uint8_t> data)
    : data_(std::move(data)), fensterLaenge_(data_.size()), size_(data_.size()), wertAnfang_(KeinWert)
{
}

// When size is 0, the data pointer is never used.
TReader::TReader(const void* data, std::size_t size) : wertAnfang_(KeinWert)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size > 0) {
        data_.assign(bytes, bytes + size);
    }
    size_ = fensterLaenge_ = data_.size();
}

TReader::TReader(std::istream& in) : wertAnfang_(KeinWert)
{
    // Reads until the stream ends; a read failure simply ends the data early.
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    data_.assign(chars.begin(), chars.end());
    size_ = fensterLaenge_ = data_.size();
}

TReader::TReader(std::vector<std::uint8_t> anfang, std::size_t size, TNachschub nachschub)
    : data_(std::move(anfang)), fensterLaenge_(data_.size()), nachschub_(std::move(nachschub)),
      size_(std::max(size, data_.size())), wertAnfang_(KeinWert)
{
}

bool TReader::Nachladen(std::size_t bis) const
{
    if (!nachschub_) {
        return false;
    }
    // Bytes before the start of the current value (or before pos_) are no longer needed. This
    // requires that this point is not before fensterAnfang_.
    const std::size_t behalten = std::min(wertAnfang_, pos_);
    const std::size_t fensterEnde = fensterAnfang_ + fensterLaenge_;
    const std::size_t weg = behalten - fensterAnfang_;
    if (weg > 0) {
        // Example: a window of 100 bytes from 0 with pos_ 90 and no value under way gives weg 90.
        // The 10 kept bytes move to the front and the window then starts at 90.
        std::memmove(data_.data(), data_.data() + weg, fensterLaenge_ - weg);
    }
    fensterLaenge_ -= weg;
    fensterAnfang_ = behalten;
    // ziel counts bytes from the new window start and is capped at the stream's size. The max with
    // fensterEnde + Nachladestueck means each refill asks for at least 64 KiB beyond the old end.
    const std::size_t ziel = std::min(size_, std::max(bis, fensterEnde + Nachladestueck)) - fensterAnfang_;
    // The storage only grows (and clears what it grows by): refilling it clears nothing.
    if (data_.size() < ziel) {
        data_.resize(ziel);
    }
    std::size_t gelesen = fensterLaenge_;
    while (gelesen < ziel) {
        // The source may deliver fewer bytes than asked, so it is called again. A return of 0
        // means it has ended or failed.
        const std::size_t n = nachschub_(data_.data() + gelesen, ziel - gelesen);
        if (n == 0) {
            break;
        }
        gelesen += n;
    }
    fensterLaenge_ = gelesen;
    // False when the window still stops short of bis. The caller then throws EReadError.
    return fensterAnfang_ + gelesen >= bis;
}

const std::uint8_t* TReader::TakeAfterWindow(std::size_t size)
{
    // Checked first, so a size beyond the stream throws without asking the source and pos_ + size
    // cannot overflow.
    if (size > Remaining()) {
        throw EReadError("unexpected end of the object stream");
    }
    if (pos_ + size > fensterAnfang_ + fensterLaenge_ && !Nachladen(pos_ + size)) {
        throw EReadError("unexpected end of the object stream");
    }
    // This pointer is computed after any refill, because the memmove and resize in Nachladen can
    // move the bytes.
    const std::uint8_t* p = data_.data() + (pos_ - fensterAnfang_);
    pos_ += size;
    return p;
}

TValueType TReader::NextValue() const
{
    // Nachladen is const and works on mutable members, so peeking at the tag can refill the
    // window.
    if (EndOfStream() || (pos_ >= fensterAnfang_ + fensterLaenge_ && !Nachladen(pos_ + 1))) {
        throw EReadError("unexpected end of the object stream");
    }
    return static_cast<TValueType>(data_[pos_ - fensterAnfang_]);
}

std::int32_t TReader::ReadInteger()
{
    // The tag is checked before anything is consumed, so a wrong tag leaves pos_ unchanged.
    const TValueType tag = NextValue();
    switch (tag) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
        break;
    default:
        throw EReadError("integer expected in the object stream");
    }
    const std::size_t start = pos_;
    // Set before ++pos_ so that a refill inside Take keeps the tag byte in the window, where pos_
    // = start can return to it.
    const TWertAnfang wert(wertAnfang_, start);
    try {
        ++pos_;
        if (tag == TValueType::vaInt8) {
            // The int8 cast sign-extends, so 0xFF reads as -1. Likewise, bytes FE FF read as the
            // int16 -2.
            return static_cast<std::int8_t>(*Take(1));
        }
        if (tag == TValueType::vaInt16) {
            const std::uint8_t* p = Take(2);
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
        }
        return ReadRawInt32();
    } catch (...) {
        pos_ = start;
        throw;
    }
}

double TReader::ReadFloat()
{
    if (NextValue() != TValueType::vaExtended) {
        // ReadInteger throws EReadError for any other tag.
        return ReadInteger();
    }
    // Both the tag and the 10 payload bytes must remain before anything is consumed.
    if (Remaining() < 11) {
        throw EReadError("unexpected end of the object stream");
    }
    ++pos_;
    return ExtendedToDouble(Take(10));
}

std::string TReader::ReadStringPayload(bool& unicode)
{
    const TValueType tag = NextValue();
    const std::size_t start = pos_;
    const TWertAnfang wert(wertAnfang_, start);
    try {
        ++pos_;
        switch (tag) {
        case TValueType::vaString: {
            unicode = false;
            const std::size_t length = ReadRawByte();
            const auto* p = reinterpret_cast<const char*>(Take(length));
            return std::string(p, length);
        }
        case TValueType::vaLString:
        case TValueType::vaUTF8String: {
            unicode = tag == TValueType::vaUTF8String;
            // The length is read as unsigned, so a stored negative value becomes a large one that
            // Take rejects against Remaining().
            const std::size_t length = static_cast<std::uint32_t>(ReadRawInt32());
            const auto* p = reinterpret_cast<const char*>(Take(length));
            return std::string(p, length);
        }
        case TValueType::vaWString: {
            unicode = true;
            // Held in 64 bits so that count * 2 cannot overflow before it is checked against the
            // remaining bytes.
            const std::uint64_t count = static_cast<std::uint32_t>(ReadRawInt32());
            if (count * 2 > Remaining()) {
                throw EReadError("unexpected end of the object stream");
            }
            const std::uint8_t* p = Take(static_cast<std::size_t>(count * 2));
            std::string text;
            text.reserve(static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < count; ++i) {
                char32_t unit = static_cast<char32_t>(p[2 * i] | (p[2 * i + 1] << 8));
                if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
                    const char32_t low = static_cast<char32_t>(p[2 * i + 2] | (p[2 * i + 3] << 8));
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                        // 0x1F600, and the low unit is skipped.
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                        ++i;
                    }
                }
                if (unit >= 0xD800 && unit <= 0xDFFF) {
                    text += '?'; // an unpaired surrogate
                } else {
                    AppendUtf8CodePoint(text, unit);
                }
            }
            return text;
        }
        default:
            throw EReadError("string expected in the object stream");
        }
    } catch (...) {
        // Returns to the tag byte, which TWertAnfang kept in the window.
        pos_ = start;
        throw;
    }
}

std::string TReader::ReadString()
{
    bool unicode = false;
    std::string text = ReadStringPayload(unicode);
    // Only UTF-8 payloads are converted; 06 and 0C payloads are already Windows-1252.
    return unicode ? Utf8ToWin1252Lossy(text) : text;
}

std::string TReader::ReadUtf8String()
{
    bool unicode = false;
    std::string text = ReadStringPayload(unicode);
    // 06 and 0C payloads are Windows-1252 bytes and are converted to UTF-8; UTF-8 payloads only
    // have their invalid bytes replaced.
    return unicode ? SanitizeUtf8(text) : Win1252ToUtf8(text);
}

} // namespace platform
