#pragma once
// A dialog that edits one model object: the object dialog, or the table-function editor for a
// value that holds a table function. The editor loads the object with SetzeObjekt and then shows
// the dialog modally.

namespace vorlenz {

class TSimuObjekt;

class ObjektEditorHost {
public:
    virtual ~ObjektEditorHost() = default;
    virtual void SetzeObjekt(TSimuObjekt& objekt) = 0;
    virtual void ShowModal() = 0;
};

} // namespace vorlenz
