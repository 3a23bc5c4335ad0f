#pragma once
// The model: one ordered list that owns every model object. List order is drawing order, file
// order and the order in which hit tests are asked (the last hit wins); the simulator reorders it.
//
// The list draws on the model canvas and reports internal errors through the message service it
// was given; both must outlive the list.

#include "model/SimuObjekt.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Canvas;
class MessageService;
class TWriter;
class TReader;
} // namespace platform

namespace vorlenz {

// Result of PruefeVollstaendigkeit.
struct TVollstaendigkeit {
    enum class TErgebnis { Leer, Vollstaendig, Unvollstaendig };
    TErgebnis Ergebnis = TErgebnis::Leer;
    std::int32_t Index = -1; // the first incomplete object when Ergebnis is Unvollstaendig

    static TVollstaendigkeit Leer() { return {TErgebnis::Leer, -1}; }
    static TVollstaendigkeit Vollstaendig() { return {TErgebnis::Vollstaendig, -1}; }
    static TVollstaendigkeit Unvollstaendig(std::int32_t i) { return {TErgebnis::Unvollstaendig, i}; }
    friend bool operator==(const TVollstaendigkeit&, const TVollstaendigkeit&) = default;
};

class tObjektListe {
public:
    tObjektListe(platform::Canvas& Canvas, platform::MessageService& Messages);
    ~tObjektListe();
    tObjektListe(const tObjektListe&) = delete;
    tObjektListe& operator=(const tObjektListe&) = delete;

    platform::Canvas& Canvas() const { return *canvas_; }
    void SetzeCanvas(platform::Canvas& Canvas) { canvas_ = &Canvas; }
    platform::MessageService& Messages() const { return *messages_; }

    // ---- the list itself ----
    std::int32_t Count() const { return static_cast<std::int32_t>(objekte_.size()); }
    bool Leer() const { return objekte_.empty(); }
    // Appends at the end and returns the object, now owned by the list.
    TSimuObjekt* Add(std::unique_ptr<TSimuObjekt> Objekt);
    template <class T>
    T* Add(std::unique_ptr<T> Objekt)
    {
        T* p = Objekt.get();
        Add(std::unique_ptr<TSimuObjekt>(std::move(Objekt)));
        return p;
    }
    void Insert(std::int32_t Index, std::unique_ptr<TSimuObjekt> Objekt);
    // Position of the object, -1 when it is not in the list.
    std::int32_t IndexOf(const TSimuObjekt* Objekt) const;
    // The object at Index; std::out_of_range for an index outside 0..Count-1.
    TSimuObjekt* HoleObjekt(std::int32_t Index) const;
    // Frees and removes the object at Index (std::out_of_range outside the list).
    void Delete(std::int32_t Index);
    // Reordering, for the simulator: exchange two places; stable sort by ascending key, each
    // object's key asked once.
    void Tausche(std::int32_t i, std::int32_t j);
    void SortiereStabilNach(const std::function<std::int32_t(const TSimuObjekt&)>& Schluessel);

    // ---- the model operations ----
    // Two passes: every object but the influence arrows, then the arrows; each with its marks
    // when selected.
    void ZeichneAlle();
    // The same for a part of the picture: only the objects for which `zeichnen` (given the object
    // and its index) says so. An
    // arrow left out still remembers its curve (MerkeKurve) when `pfeile` asks for it, so that
    // hit tests find it as after a repaint of everything.
    enum class TAusgelassenePfeile { Lassen, KurveMerken };
    void ZeichneAlle(const std::function<bool(TSimuObjekt&, std::int32_t)>& zeichnen, TAusgelassenePfeile pfeile);
    // The whole picture afresh: pen and brush to their defaults (a gesture or loading may have
    // left the inverting mode, in which stock boxes would not cover what lies under them), the
    // area white, then ZeichneAlle.
    void ZeichneAllesNeu(const platform::TRect& Flaeche);
    // The last object in list order that reports a hit; Objekt is written only on a hit.
    bool FindeObjekt(std::int32_t X, std::int32_t Y, TSimuObjekt*& Objekt);
    void LoescheAlleMarkierungen();
    // Moves every selected object; false (and nothing moved) when none is selected.
    bool VerschiebeMarkierte(std::int32_t dX, std::int32_t dY);
    // Selects every stock, flow and value whose Position lies in R (half-open, corners as given).
    void MarkiereImRechteck(const platform::TRect& R);
    // Bounding box of the selected objects' positions, widened by 17 (x) and 14 (y) pixels.
    platform::TRect MarkierteGrenzen() const;
    // Deletes the selected objects with everything that depends on them.
    void LoescheMarkierte();
    void LoescheAlle();
    void MarkiereAlle();
    // Whether any object has this name; the 26 ASCII letters compare without regard to case.
    bool NameVorhanden(const std::string& Name) const;
    TVollstaendigkeit PruefeVollstaendigkeit() const;

    // ---- the model file's object section ----
    // Speichere writes the count and every object with its class name. Lade appends the objects
    // read, resolves their references and draws them; on a read error (platform::EReadError) the
    // objects appended so far are removed again and the error is passed on.
    void Speichere(platform::TWriter& Writer);
    void Lade(platform::TReader& Reader);
    // What Lade leaves in the objects on a canvas that draws nothing: what drawing would (an
    // arrow's curve and head, which its hit tests and erasing follow), or, for a model that is
    // only run, nothing beyond the file's contents.
    enum class TGezeichnetes { Merken, Weglassen };
    void SetzeGezeichnetes(TGezeichnetes G) { gezeichnetes_ = G; }

private:
    // After a cascade: deletes survivors that still refer to deleted objects (only a damaged file
    // can produce them) and drops connection entries naming deleted objects.
    void BereinigeVerweise();

    platform::Canvas* canvas_;
    platform::MessageService* messages_;
    TGezeichnetes gezeichnetes_ = TGezeichnetes::Merken;
    std::vector<std::unique_ptr<TSimuObjekt>> objekte_;
    // Positions of all objects while Speichere runs, where every object looks up the indices of
    // the objects it names; empty otherwise (the list may change between saves).
    std::unordered_map<const TSimuObjekt*, std::int32_t> speicherIndex_;
};

} // namespace vorlenz
