#pragma once
// The chosen variables of an output window, bound to the model objects they named when they were
// chosen: an object renamed since keeps its place in the window under its new name. A name whose
// object has left the model stays as it is and matches by name, as before.

#include <string>
#include <vector>

namespace vorlenz {

class tObjektListe;
class TSimuObjekt;

class NameBinding {
public:
    // Remembers, for each name, the last object of the list that carries it.
    void Bind(const std::vector<std::string>& names, const tObjektListe& list);
    // Each name whose object is still in the list takes the object's current name. True when a
    // name changed.
    bool Follow(std::vector<std::string>& names, const tObjektListe& list) const;

private:
    struct Bound {
        const TSimuObjekt* Object = nullptr;
        int Art = 0; // guards against a new object made where a deleted one lived
    };
    std::vector<Bound> Objects_;
};

// The last object of the list whose name equals `name` (case-sensitive), or null.
const TSimuObjekt* FindeObjekt(const tObjektListe& list, const std::string& name);

} // namespace vorlenz
