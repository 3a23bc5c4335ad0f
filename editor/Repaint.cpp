/*
 * Finds what must be repainted after a change. Each object gets a box of every pixel it may set
 * and a 64-bit fingerprint of what decides those pixels. PictureRecord keeps both per list index
 * and compares them with the list as it is now. DamageRecordingCanvas grows a Damage from the box
 * of each figure a gesture draws, and TileValidity tracks which 128-pixel tiles of the picture are
 * current. Box arithmetic runs in 64 bits and is clamped back to 32, so margins added near the
 * limits cannot overflow.
 */
#include "editor/Repaint.h"

#include "model/ObjektListe.h"
#include "model/Pixel.h"
#include "model/SimuObjekt.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <unordered_map>

namespace vorlenz {

using platform::TPoint;
using platform::TRect;

namespace {

using i64 = long long;

constexpr i64 Min32 = std::numeric_limits<std::int32_t>::min();
constexpr i64 Max32 = std::numeric_limits<std::int32_t>::max();

// Clamps each edge to the int32 range; a Right of INT32_MAX inflated by 8 stays INT32_MAX instead
// of wrapping to a negative value.
TRect Box64(i64 l, i64 t, i64 r, i64 b)
{
    auto fest = [](i64 v) { return static_cast<std::int32_t>(std::clamp(v, Min32, Max32)); };
    return TRect{fest(l), fest(t), fest(r), fest(b)};
}

TRect Inflated(const TRect& r, i64 d)
{
    return Box64(i64{r.Left} - d, i64{r.Top} - d, i64{r.Right} + d, i64{r.Bottom} + d);
}

TRect Around(TPoint p, i64 d)
{
    // A square of side 2d+1 centred on p; for p=(100,100) and d=15 it gives {85,85,116,116},
    // pixels 85 to 115.
    return Box64(i64{p.X} - d, i64{p.Y} - d, i64{p.X} + d + 1, i64{p.Y} + d + 1);
}

// A rectangle given by two corners in any order, as a figure's box, right and bottom included.
TRect Spanned(const TRect& r)
{
    // For corners (10,20) and (5,30) this gives {5,20,11,31}; the +1 takes in the last row and
    // column.
    return Box64(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), i64{std::max(r.Left, r.Right)} + 1,
                 i64{std::max(r.Top, r.Bottom)} + 1);
}

// Glyphs may reach a little beyond their measured advance.
constexpr i64 TextSpiel = 3;

// Curve and head of an arrow, the control-point marks (4 by 3 pixels) and the barbs (6 pixels).
constexpr i64 PfeilSpiel = 8;

// The legs and heads of a flow's pipes reach up to 9 pixels beyond the boxes of its ends.
constexpr i64 RohrSpiel = 10;

// Marks of values and flows lie up to 14 pixels from the centre, the "?" and "~" about 7.
constexpr i64 MarkenSpiel = 15;

// A 64-bit mix of the values that decide an object's pixels, one multiplication per value.
class Fingerprint {
public:
    void Add(std::int64_t v)
    {
        // Xor then multiply spreads each value over the high bits, and the shift folds them back
        // down, so later values still reach the low bits.
        h_ = (h_ ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    // X goes to the high half and Y, as unsigned, to the low half, so a negative Y cannot spread
    // its sign bits over X.
    void Add(TPoint p) { Add((std::int64_t{p.X} << 32) ^ static_cast<std::uint32_t>(p.Y)); }
    void Add(const TRect& r)
    {
        Add(TPoint{r.Left, r.Top});
        Add(TPoint{r.Right, r.Bottom});
    }
    void Add(const std::string& s)
    {
        // The length goes in first, so "ab" and "ab\0" differ even though their zero-padded last
        // words are equal.
        Add(static_cast<std::int64_t>(s.size()));
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, s.data() + i, 8);
            Add(static_cast<std::int64_t>(w));
        }
        std::uint64_t rest = 0;
        // The 0 to 7 remaining bytes go into a zeroed word; when the size is a multiple of 8, a
        // zero word is still added.
        std::memcpy(&rest, s.data() + i, s.size() - i);
        Add(static_cast<std::int64_t>(rest));
    }
    std::uint64_t Value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// Everything DrawnBounds depends on is part of the look, so equal looks have equal bounds.
std::uint64_t Look(const TSimuObjekt& o)
{
    Fingerprint f;
    f.Add(o.Art);
    f.Add(o.Rahmen);
    f.Add(o.Position);
    f.Add(o.Name);
    f.Add(o.Definiert);
    f.Add(o.Ausgewaehlt);
    f.Add(o.Geloescht);
    // Compares exact dynamic types, so a class derived from one of these three gets only the
    // common fields.
    const std::type_info& art = typeid(o);
    if (art == typeid(TWertObjekt)) {
        const auto& w = static_cast<const TWertObjekt&>(o);
        f.Add(w.IstTabelle);
        f.Add(w.AnzahlEingaenge == 0); // a value without inputs is drawn red
    } else if (art == typeid(TVentilObjekt)) {
        const auto* v = static_cast<const TVentilObjekt*>(&o);
        f.Add(v->VentilPunkt);
        for (const TSimuObjekt* ende : {v->Quelle, v->Ziel}) {
            f.Add(ende != nullptr);
            if (ende) {
                f.Add(ende->Art);
                f.Add(ende->Rahmen);
            }
        }
    } else if (art == typeid(TWirkPfeilObjekt)) {
        for (const TPoint& p : static_cast<const TWirkPfeilObjekt&>(o).AnzeigePunkte())
            f.Add(p);
    }
    return f.Value();
}

} // namespace

bool IsEmpty(const TRect& r)
{
    // Zero or negative width or height counts as empty: {5,5,5,9} is empty.
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool Intersects(const TRect& a, const TRect& b)
{
    // Strict comparisons: rectangles that only share an edge do not meet, since the right and
    // bottom edges are excluded.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TRect Intersection(const TRect& a, const TRect& b)
{
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    // Every empty result comes back as all zero, whatever the inputs were.
    return IsEmpty(r) ? TRect{0, 0, 0, 0} : r;
}

TRect Union(const TRect& a, const TRect& b)
{
    // An empty operand is skipped, so an all-zero rectangle does not stretch the union to the
    // origin.
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

TRect DrawnBounds(TSimuObjekt& o, platform::Canvas& measure)
{
    const std::type_info& art = typeid(o);
    if (art == typeid(TWirkPfeilObjekt)) {
        const auto* a = static_cast<const TWirkPfeilObjekt*>(&o);
        // A Bezier curve stays inside the hull of its control points.
        const TWirkPfeilObjekt::TPunkte P = a->AnzeigePunkte();
        // Only display points 0, 1, 3 and 5 enter the box.
        TRect r = Spanned(TRect{P[0].X, P[0].Y, P[0].X, P[0].Y});
        for (std::size_t k : {1u, 3u, 5u})
            r = Union(r, Spanned(TRect{P[k].X, P[k].Y, P[k].X, P[k].Y}));
        return Inflated(r, PfeilSpiel);
    }
    TRect r = Union(Spanned(o.Rahmen), Around(o.Position, MarkenSpiel));
    // A cloud stops here: no label or pipe is added, only a margin of 2.
    if (art == typeid(TWolkeObjekt))
        return Inflated(r, 2);
    r = Union(r, Inflated(o.getPositionNamen(measure), TextSpiel));
    if (art == typeid(TVentilObjekt)) {
        const auto* v = static_cast<const TVentilObjekt*>(&o);
        // The valve hangs below its point on the pipe; the pipe runs between the ends' boxes.
        const TPoint p = v->VentilPunkt;
        // For a valve point at (100,50) this box is {88,44,113,79}, before the ends' boxes are
        // added and RohrSpiel is applied.
        TRect rohr = Box64(i64{p.X} - 12, i64{p.Y} - 6, i64{p.X} + 13, i64{p.Y} + 29);
        for (const TSimuObjekt* ende : {v->Quelle, v->Ziel})
            if (ende)
                rohr = Union(rohr, Spanned(ende->Rahmen));
        r = Union(r, Inflated(rohr, RohrSpiel));
    }
    return Inflated(r, 1);
}

// ---- damage -------------------------------------------------------------------------------------

void Damage::Add(const TRect& r)
{
    // Whole absorbs everything. An empty box is ignored, so a Damage that only got empty boxes
    // stays None.
    if (Art == Kind::Whole || IsEmpty(r))
        return;
    // On the first box Region is replaced, not joined, because a None damage's Region means
    // nothing.
    Region = Art == Kind::None ? r : Union(Region, r);
    Art = Kind::Region;
}

void Damage::Add(const Damage& d)
{
    // A None damage adds nothing.
    if (d.Art == Kind::Whole)
        AddWhole();
    else if (d.Art == Kind::Region)
        Add(d.Region);
}

// ---- the record of the picture -------------------------------------------------------------------

void PictureRecord::Read(tObjektListe& objekte, platform::Canvas& measure, std::vector<Entry>& now) const
{
    // Entries follow list indices. Reuse needs the same index, the same object and the same look,
    // so an object that moved in the list is measured again.
    now.clear();
    now.reserve(static_cast<std::size_t>(objekte.Count()));
    for (std::int32_t i = 0; i < objekte.Count(); ++i) {
        TSimuObjekt& o = *objekte.HoleObjekt(i);
        const std::uint64_t look = Look(o);
        const auto k = static_cast<std::size_t>(i);
        const bool wieVorher = k < entries_.size() && entries_[k].Objekt == &o && entries_[k].Look == look;
        now.push_back(Entry{&o, wieVorher ? entries_[k].Bounds : DrawnBounds(o, measure), look});
    }
}

TRect PictureRecord::Bounds(TSimuObjekt& objekt, std::int32_t index, platform::Canvas& measure) const
{
    const auto k = static_cast<std::size_t>(index);
    // A negative index, or one past the record, is measured afresh.
    if (index >= 0 && k < entries_.size() && entries_[k].Objekt == &objekt && entries_[k].Look == Look(objekt))
        return entries_[k].Bounds;
    return DrawnBounds(objekt, measure);
}

void PictureRecord::Take(tObjektListe& objekte, platform::Canvas& measure)
{
    Read(objekte, measure, scratch_);
    // After the swap, scratch_ keeps the old record's memory for the next Read.
    entries_.swap(scratch_);
}

Damage PictureRecord::Update(tObjektListe& objekte, platform::Canvas& measure)
{
    // now is scratch_ itself; the swap at the end makes it the record, and the old record becomes
    // the scratch.
    std::vector<Entry>& now = scratch_;
    Read(objekte, measure, now);
    Damage d;
    // A changed look damages both boxes: the old one has pixels to clear and the new one has
    // pixels to draw.
    auto compare = [&d](const Entry& before, const Entry& after) {
        if (before.Look == after.Look)
            return;
        d.Add(before.Bounds);
        d.Add(after.Bounds);
    };
    // Mostly the objects are the same ones in the same order.
    std::size_t same = 0;
    // The common prefix is compared pair by pair without building the map.
    while (same < now.size() && same < entries_.size() && now[same].Objekt == entries_[same].Objekt) {
        compare(entries_[same], now[same]);
        ++same;
    }
    if (same < now.size() || same < entries_.size()) {
        // Maps each remaining old object to its old index, to find the new entries in the old
        // order.
        std::unordered_map<const TSimuObjekt*, std::size_t> before;
        before.reserve(entries_.size() - same);
        for (std::size_t i = same; i < entries_.size(); ++i)
            before.emplace(entries_[i].Objekt, i);
        std::vector<bool> found(entries_.size(), false);
        std::size_t last = same;
        for (std::size_t j = same; j < now.size(); ++j) {
            const auto it = before.find(now[j].Objekt);
            if (it == before.end()) {
                d.Add(now[j].Bounds); // added
                continue;
            }
            // Matched old indices must rise along the new order. For old [A,B] and new [B,A], B
            // gives last=1, then A has index 0 < 1, so everything is damaged.
            if (it->second < last)
                d.AddWhole(); // the drawing order changed
            last = it->second;
            found[it->second] = true;
            compare(entries_[it->second], now[j]);
        }
        // Old entries that nothing matched were removed, and the pixels they covered must be
        // cleared.
        for (std::size_t i = same; i < entries_.size(); ++i)
            if (!found[i])
                d.Add(entries_[i].Bounds); // removed
    }
    entries_.swap(now);
    return d;
}

// ---- the recording canvas -----------------------------------------------------------------------

Damage DamageRecordingCanvas::Take()
{
    Damage d = damage_;
    // Resets to None, so each drawing is reported only once.
    damage_ = Damage{};
    return d;
}

void DamageRecordingCanvas::Sync()
{
    target_.Pen = Pen;
    target_.Brush = Brush;
    target_.Font = Font;
    target_.PenPos = PenPos;
}

void DamageRecordingCanvas::Record(i64 left, i64 top, i64 right, i64 bottom)
{
    if (!recording_)
        return;
    // The pen width, clamped to 1..1000, pads the box. A line from (10,10) to (20,5) with width 2
    // records {8,3,23,13}.
    const i64 w = std::clamp(Pen.Width, 1, 1000);
    damage_.Add(Box64(std::min(left, right) - w, std::min(top, bottom) - w, std::max(left, right) + w + 1,
                      std::max(top, bottom) + w + 1));
}

void DamageRecordingCanvas::RecordPoints(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    // The box of all points; an empty list records nothing.
    i64 l = points[0].X, t = points[0].Y, r = l, b = t;
    for (const TPoint& p : points) {
        l = std::min<i64>(l, p.X);
        t = std::min<i64>(t, p.Y);
        r = std::max<i64>(r, p.X);
        b = std::max<i64>(b, p.Y);
    }
    Record(l, t, r, b);
}

void DamageRecordingCanvas::LineTo(int x, int y)
{
    // The line starts at the current pen position. PenPos moves to its end afterwards, so the next
    // LineTo starts there.
    Record(PenPos.X, PenPos.Y, x, y);
    Sync();
    target_.LineTo(x, y);
    PenPos = TPoint{x, y};
}

void DamageRecordingCanvas::Polyline(const std::vector<TPoint>& points)
{
    RecordPoints(points);
    Sync();
    target_.Polyline(points);
}

void DamageRecordingCanvas::Polygon(const std::vector<TPoint>& points)
{
    RecordPoints(points);
    Sync();
    target_.Polygon(points);
}

void DamageRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record(x1, y1, x2, y2);
    Sync();
    target_.Rectangle(x1, y1, x2, y2);
}

void DamageRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Record(x1, y1, x2, y2);
    Sync();
    target_.Ellipse(x1, y1, x2, y2);
}

void DamageRecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // Only the bounding box x1..y2 is recorded; the other four coordinates choose where the arc
    // starts and ends within it.
    Record(x1, y1, x2, y2);
    Sync();
    target_.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}

void DamageRecordingCanvas::TextOut(int x, int y, const std::string& text)
{
    Sync();
    if (recording_) {
        // Any Angle that is not a multiple of 3600 marks the whole picture.
        if (Font.Angle % 3600 != 0)
            damage_.AddWhole(); // turned text is never drawn on the model; no box is worth the risk
        else
            Record(i64{x} - TextSpiel, i64{y} - TextSpiel, i64{x} + target_.TextWidth(text) + TextSpiel,
                   i64{y} + target_.TextHeight(text) + TextSpiel);
    }
    target_.TextOut(x, y, text);
}

int DamageRecordingCanvas::TextWidth(const std::string& text)
{
    // Sync first, so the width is measured with this canvas's current font.
    Sync();
    return target_.TextWidth(text);
}

int DamageRecordingCanvas::TextHeight(const std::string& text)
{
    Sync();
    return target_.TextHeight(text);
}

void DamageRecordingCanvas::FillRect(const TRect& rect)
{
    // A filled rectangle is recorded as given, without pen padding.
    if (recording_)
        damage_.Add(rect);
    Sync();
    target_.FillRect(rect);
}

void DamageRecordingCanvas::DrawFocusRect(const TRect& rect)
{
    Sync();
    target_.DrawFocusRect(rect);
}

// ---- tiles --------------------------------------------------------------------------------------

void TileValidity::Reset(int width, int height)
{
    // A negative size becomes 0. Counts round up: a width of 300 gives 3 columns, and the last one
    // is 44 pixels wide.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + TileSize - 1) / TileSize;
    rows_ = (height_ + TileSize - 1) / TileSize;
    valid_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), false);
}

TRect TileValidity::Claim(const TRect& r)
{
    // Only the part inside the picture counts; a rectangle outside it claims nothing.
    const TRect a = Intersection(r, TRect{0, 0, width_, height_});
    if (IsEmpty(a))
        return TRect{0, 0, 0, 0};
    TRect claimed{0, 0, 0, 0};
    // Rows run from Top/128 to (Bottom-1)/128 because the bottom edge is excluded: {0,0,128,128}
    // covers only row 0.
    for (int row = a.Top / TileSize; row <= (a.Bottom - 1) / TileSize; ++row)
        for (int col = a.Left / TileSize; col <= (a.Right - 1) / TileSize; ++col) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col);
            if (valid_[i])
                continue;
            valid_[i] = true;
            // A tile in the last column or row is cut off at the picture's edge.
            claimed = Union(claimed, TRect{col * TileSize, row * TileSize, std::min(width_, (col + 1) * TileSize),
                                           std::min(height_, (row + 1) * TileSize)});
        }
    return claimed;
}

void TileValidity::MarkValid(const TRect& r)
{
    const TRect a = Intersection(r, TRect{0, 0, width_, height_});
    if (IsEmpty(a))
        return;
    // Rounding up skips tiles that start before r. For r={100,0,300,300} in a 300-wide picture,
    // col0 is 1; column 1 ends at 256 and column 2 at 300, so both are marked.
    const int col0 = (a.Left + TileSize - 1) / TileSize;
    const int row0 = (a.Top + TileSize - 1) / TileSize;
    for (int row = row0; row < rows_ && std::min(height_, (row + 1) * TileSize) <= a.Bottom; ++row)
        for (int col = col0; col < columns_ && std::min(width_, (col + 1) * TileSize) <= a.Right; ++col)
            valid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col)] = true;
}

} // namespace vorlenz
