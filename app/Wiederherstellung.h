#pragma once
// Recovery copies of a modified model. While the model has unsaved changes the program writes a
// copy of it, with the name of its file, into the user's state folder; a save, a new or opened
// model and a clean exit remove it. A copy whose process is no longer running was left by a crash
// or a kill and is offered at the next start. The copy is never written over the user's file.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vorlenz {

// A copy left behind by a process that ended without cleaning up.
struct TVerwaisteKopie {
    std::string Modell;    // the recovery copy, a model file
    std::string Dateiname; // the model's own file at the time of the copy; empty for a new model
    std::time_t Zeit = 0;  // when the copy was written
};

class TWiederherstellung {
public:
    // `ordner` holds the copies (it is made when the first copy is written); `prozess` tells this
    // program's copies from those of others.
    TWiederherstellung(std::string ordner, long prozess);

    // Writes the copy of the model (its file bytes) and the name of its file. Returns 0 or the
    // system's error number.
    int Sichere(const std::vector<std::uint8_t>& modell, const std::string& dateiname);
    // Removes this program's copy, if there is one.
    void Entferne();
    bool HatKopie() const { return FHatKopie; }

    // The copies of processes that no longer run, newest first.
    std::vector<TVerwaisteKopie> Verwaiste() const;
    static void Entferne(const TVerwaisteKopie& kopie);

    const std::string& Ordner() const { return FOrdner; }

private:
    std::string Pfad(long prozess, const char* endung) const;

    std::string FOrdner;
    long FProzess;
    bool FHatKopie = false;
};

} // namespace vorlenz
