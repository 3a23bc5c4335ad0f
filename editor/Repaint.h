#pragma once
// Repainting only what changed. The picture of the drawing area is kept between gestures; after a
// change, the parts of it that must show something else are found in two ways: by comparing what
// every object looks like now with what it looked like when it was last drawn (objects moved,
// renamed, added, deleted, selected), and by the boxes of whatever a gesture drew straight onto
// the picture. Only those parts are drawn afresh, clipped, so that they come out pixel for pixel
// as a repaint of everything would draw them.

#include "platform/Canvas.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;

// Rectangles here are half-open (right and bottom edge excluded), as the canvas draws them.
bool IsEmpty(const platform::TRect& r);
bool Intersects(const platform::TRect& a, const platform::TRect& b);
platform::TRect Intersection(const platform::TRect& a, const platform::TRect& b);
// The smallest rectangle holding both; an empty one adds nothing.
platform::TRect Union(const platform::TRect& a, const platform::TRect& b);

// Every pixel the object may set when it is drawn, selected or not: symbol, name label, the "?" of
// an incomplete object, selection marks, and for a flow its pipes, for an arrow its curve, head and
// control points. Labels are measured on `measure`.
platform::TRect DrawnBounds(TSimuObjekt& objekt, platform::Canvas& measure);

// What has to be drawn afresh after a change.
struct Damage {
    enum class Kind { None, Region, Whole };
    Kind Art = Kind::None;
    platform::TRect Region{}; // for Kind::Region

    void Add(const platform::TRect& r);
    void AddWhole() { Art = Kind::Whole; }
    void Add(const Damage& d);
};

// What the picture shows of each object, in drawing order: the box it covers and a fingerprint of
// everything that decides its pixels.
class PictureRecord {
public:
    // Records the model as the picture now shows it.
    void Take(tObjektListe& objekte, platform::Canvas& measure);
    // The parts that show something else than the model now has (old and new places of changed
    // objects, places of added and removed ones), and records the model as it is now. A changed
    // drawing order, which decides what lies on top where symbols overlap, needs everything.
    Damage Update(tObjektListe& objekte, platform::Canvas& measure);
    void Clear() { entries_.clear(); }
    // DrawnBounds of the object at `index` of the list; taken from the record while the object
    // looks as recorded, which saves measuring its label.
    platform::TRect Bounds(TSimuObjekt& objekt, std::int32_t index, platform::Canvas& measure) const;

private:
    struct Entry {
        const TSimuObjekt* Objekt;
        platform::TRect Bounds;
        std::uint64_t Look;
    };
    // The entries of the model as it is now, into `now`; bounds of unchanged objects are taken
    // over from the record.
    void Read(tObjektListe& objekte, platform::Canvas& measure, std::vector<Entry>& now) const;
    std::vector<Entry> entries_;
    std::vector<Entry> scratch_; // kept for its memory: a large model's record is large
};

// Passes every drawing call on to another canvas and, while recording, collects the boxes of the
// figures drawn. Focus rectangles are left out: the gestures draw and erase them in pairs.
class DamageRecordingCanvas : public platform::Canvas {
public:
    explicit DamageRecordingCanvas(platform::Canvas& target) : target_(target) {}

    // What was drawn since the last call.
    Damage Take();
    // Drawing that repaints the picture itself is not damage.
    class Pause {
    public:
        explicit Pause(DamageRecordingCanvas& c) : c_(c), was_(c.recording_) { c.recording_ = false; }
        ~Pause() { c_.recording_ = was_; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        DamageRecordingCanvas& c_;
        bool was_;
    };

    void LineTo(int x, int y) override;
    void Polyline(const std::vector<platform::TPoint>& points) override;
    void Polygon(const std::vector<platform::TPoint>& points) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void FillRect(const platform::TRect& rect) override;
    void DrawFocusRect(const platform::TRect& rect) override;
    bool CanClip() const override { return target_.CanClip(); }
    void SetClip(const std::optional<platform::TRect>& clip) override { target_.SetClip(clip); }
    using Canvas::Rectangle;

private:
    // The state is copied over before every call, so the target draws with this canvas's pen.
    void Sync();
    void Record(long long left, long long top, long long right, long long bottom);
    void RecordPoints(const std::vector<platform::TPoint>& points);

    platform::Canvas& target_;
    Damage damage_;
    bool recording_ = true;
};

// Which parts of a picture of width x height pixels are up to date, in square tiles.
class TileValidity {
public:
    static constexpr int TileSize = 128;

    // Everything out of date.
    void Reset(int width, int height);
    // The smallest rectangle of whole tiles that holds the out-of-date tiles meeting `r`; empty
    // when they are all up to date. The tiles count as up to date from now on.
    platform::TRect Claim(const platform::TRect& r);
    // Tiles that lie inside `r` completely are up to date.
    void MarkValid(const platform::TRect& r);

private:
    int columns_ = 0;
    int rows_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<bool> valid_;
};

} // namespace vorlenz
