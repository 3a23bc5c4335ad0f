/*
 * Binds each chosen name to the model object that carries it, so a later rename can be carried
 * into the names: Bind records pointer and kind once, and Follow later rewrites the names from the
 * bound objects.
 */
#include "output/NameBinding.h"

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"

namespace vorlenz {

const TSimuObjekt* FindeObjekt(const tObjektListe& list, const std::string& name)
{
    const TSimuObjekt* gefunden = nullptr;
    // The loop does not stop at the first match, so with two objects named "A" at indices 1 and 4
    // the one at 4 is returned.
    for (std::int32_t i = 0; i < list.Count(); ++i)
        if (const TSimuObjekt* o = list.HoleObjekt(i); o->Name == name)
            gefunden = o;
    return gefunden;
}

void NameBinding::Bind(const std::vector<std::string>& names, const tObjektListe& list)
{
    Objects_.clear();
    for (const std::string& n : names) {
        const TSimuObjekt* o = FindeObjekt(list, n);
        // An unmatched name gets a null entry and kind 0, so entries stay aligned by index with
        // `names`.
        Objects_.push_back({o, o ? static_cast<int>(o->Art) : 0});
    }
}

bool NameBinding::Follow(std::vector<std::string>& names, const tObjektListe& list) const
{
    bool geaendert = false;
    for (std::size_t i = 0; i < names.size() && i < Objects_.size(); ++i) {
        if (!Objects_[i].Object)
            continue;
        // Only an object still owned by the list is looked at; a deleted one is never touched.
        for (std::int32_t j = 0; j < list.Count(); ++j) {
            const TSimuObjekt* o = list.HoleObjekt(j);
            if (o != Objects_[i].Object)
                continue;
            if (o->Art == Objects_[i].Art && o->Name != names[i]) {
                names[i] = o->Name;
                geaendert = true;
            }
            break;
        }
    }
    return geaendert;
}

} // namespace vorlenz
