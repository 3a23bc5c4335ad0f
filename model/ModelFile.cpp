// Model file records of the model objects and the object section of the list.

#include "model/ObjektListe.h"
#include "model/SimuObjekt.h"
#include "platform/ObjectStream.h"

namespace vorlenz {

void TSimuObjekt::Store(platform::TWriter&, const tObjektListe&) {}
void TSimuObjekt::Load(platform::TReader&) { throw platform::EReadError("not implemented"); }
void TSimuObjekt::ErzeugeZeiger(const tObjektListe&) {}

void TZustandObjekt::Store(platform::TWriter&, const tObjektListe&) {}
void TZustandObjekt::Load(platform::TReader&) { throw platform::EReadError("not implemented"); }
void TZustandObjekt::ErzeugeZeiger(const tObjektListe&) {}

void TVentilObjekt::Store(platform::TWriter&, const tObjektListe&) {}
void TVentilObjekt::Load(platform::TReader&) { throw platform::EReadError("not implemented"); }
void TVentilObjekt::ErzeugeZeiger(const tObjektListe&) {}

void TWertObjekt::Store(platform::TWriter&, const tObjektListe&) {}
void TWertObjekt::Load(platform::TReader&) { throw platform::EReadError("not implemented"); }

void TWolkeObjekt::Store(platform::TWriter&, const tObjektListe&) {}
void TWolkeObjekt::Load(platform::TReader&) { throw platform::EReadError("not implemented"); }
void TWolkeObjekt::ErzeugeZeiger(const tObjektListe&) {}

void TWirkPfeilObjekt::Store(platform::TWriter&, const tObjektListe&) {}
void TWirkPfeilObjekt::Load(platform::TReader&) { throw platform::EReadError("not implemented"); }
void TWirkPfeilObjekt::ErzeugeZeiger(const tObjektListe&) {}

void tObjektListe::Speichere(platform::TWriter&) {}
void tObjektListe::Lade(platform::TReader&) { throw platform::EReadError("not implemented"); }

} // namespace vorlenz
