// The German help text of the program, shown by HelpWindow.

#include "platform/qt/HelpWindow.h"

namespace platform {

// Returns the table of contents of the help text in reading order. Each entry pairs a name that
// appears as an anchor, <a name=...>, in HilfeHtml with the title of that section. All twelve
// names have such an anchor, and the order follows the order of the sections in the page. Renaming
// or adding a section therefore means changing both places, and also the page's own list of links
// at the top, which names the same anchors with href="#...".
const std::vector<HilfeAbschnitt>& HilfeAbschnitte()
{
    // The first entry names the anchor at the very top of the page, before the h1 heading, so
    // jumping to it shows the start of the help. Its title is not the text of that heading; every
    // other title matches its h2 heading word for word.
    static const std::vector<HilfeAbschnitt> Abschnitte = {
        {"inhalt", "Inhalt"},
        {"zeichnen", "Ein Modell zeichnen"},
        {"werkzeuge", "Die fünf Werkzeuge"},
        {"bearbeiten", "Objekte bearbeiten"},
        {"dialoge", "Die Dialoge"},
        {"simulation", "Simulation und Ausgabe"},
        {"sprache", "Die Gleichungssprache"},
        {"funktionen", "Funktionen"},
        {"konstanten", "Konstanten"},
        {"fehler", "Fehlermeldungen"},
        {"beispiele", "Beispielmodelle"},
        {"hilfe", "Hilfe benutzen"},
    };
    // Returned by reference to a function-local static. C++ builds it on the first call with
    // thread-safe initialisation and keeps it until the program ends, so the reference never
    // dangles and every caller sees the same vector.
    return Abschnitte;
}

// Returns the whole help page as one HTML document held in a string literal. The literal has
// static storage duration, so the pointer stays valid for the life of the program and must not be
// freed or written through. Each section begins with an empty anchor followed by its heading, and
// links within the page use #name to point at those anchors. The text is German and contains
// non-ASCII letters and signs, whose bytes in a narrow literal are those of the compiler's
// execution character set.
const char* HilfeHtml()
{
    // The raw string with the delimiter HTML ends only at the sequence close-parenthesis, HTML,
    // quote, so quotes, backslashes and parentheses in the text need no escaping. Only characters
    // special to HTML are written as entities: &gt; in menu paths such as Simulation > Numerik,
    // &lt; and &gt; for the comparison operators, and &nbsp; inside abbreviations. Line breaks in
    // the literal are part of the string, and HTML treats them as ordinary white space.
    return R"HTML(<html><body>
<a name="inhalt"></a><h1>Vorlenz-Hilfe</h1>
<p>Vorlenz ist ein Programm zum Zeichnen und Simulieren von Bestands- und Flussmodellen
(System Dynamics). Sie zeichnen Zustände, Flüsse, Parameter und Wirkungspfeile, geben jedem
Objekt eine Gleichung und lassen das Modell mit dem Euler-Cauchy- oder dem Runge-Kutta-Verfahren
rechnen. Die Ergebnisse zeigen Zeitdiagramme, Phasendiagramme und Tabellen.</p>
<ul>
<li><a href="#zeichnen">Ein Modell zeichnen</a></li>
<li><a href="#werkzeuge">Die fünf Werkzeuge</a></li>
<li><a href="#bearbeiten">Objekte bearbeiten</a></li>
<li><a href="#dialoge">Die Dialoge</a></li>
<li><a href="#simulation">Simulation und Ausgabe</a></li>
<li><a href="#sprache">Die Gleichungssprache</a></li>
<li><a href="#funktionen">Funktionen</a></li>
<li><a href="#konstanten">Konstanten</a></li>
<li><a href="#fehler">Fehlermeldungen</a></li>
<li><a href="#beispiele">Beispielmodelle</a></li>
<li><a href="#hilfe">Hilfe benutzen</a></li>
</ul>

<a name="zeichnen"></a><h2>Ein Modell zeichnen</h2>
<p>Ein Modell besteht aus vier Arten von Objekten:</p>
<ul>
<li><b>Zustand</b> (Rechteck): eine Größe, die sich über die Zeit ansammelt, z.&nbsp;B. eine
Population, ein Lagerbestand oder ein Kapital. Seine Gleichung ist der <i>Startwert</i>.</li>
<li><b>Zustandsänderung</b> (Ventil auf einem Rohr): ein Fluss, der in einen Zustand hinein oder
aus ihm heraus fließt, z.&nbsp;B. Geburten oder Verkäufe. Seine Gleichung gibt die Menge pro
Zeiteinheit an. Ein Rohrende, das an keinem Zustand hängt, endet in einer Wolke (Quelle oder
Senke außerhalb des Modells).</li>
<li><b>Parameter</b> (Kreis): eine Konstante oder ein Zwischenwert, der aus anderen Größen
berechnet wird. Ein Parameter ohne Eingänge (eine Konstante) wird rot gezeichnet. Ein Parameter
kann auch eine Tabellenfunktion enthalten; er trägt dann eine Tilde (~).</li>
<li><b>Wirkungspfeil</b>: zeigt, dass eine Größe in die Gleichung einer anderen eingeht. Eine
Gleichung darf nur die Namen der Objekte verwenden, von denen ein Wirkungspfeil zu ihr führt
(der Startwert eines Zustands darf außerdem die Parameter ohne Eingänge verwenden).</li>
</ul>
<p>So entsteht ein Modell:</p>
<ol>
<li>Zeichnen Sie die Zustände mit dem Werkzeug <i>Zustand</i>.</li>
<li>Ziehen Sie mit dem Werkzeug <i>Zustandsänderung</i> die Flüsse: von einem Zustand zu einem
anderen, von einem Zustand ins Leere (Abfluss in eine Wolke) oder aus dem Leeren in einen
Zustand (Zufluss aus einer Wolke).</li>
<li>Setzen Sie die Parameter mit dem Werkzeug <i>Parameter</i>.</li>
<li>Verbinden Sie mit dem Werkzeug <i>Wirkungspfeil</i> jede Größe mit den Objekten, deren
Gleichung sie braucht.</li>
<li>Öffnen Sie jedes Objekt mit einem Doppelklick und geben Sie Namen und Gleichung ein
(siehe <a href="#dialoge">Objektdialog</a>). Objekte ohne Gleichung tragen ein Fragezeichen.</li>
<li>Stellen Sie unter <i>Simulation &gt; Numerik</i> Startzeit, Endzeit, Zeitintervall und
Verfahren ein und starten Sie die Simulation.</li>
</ol>

<a name="werkzeuge"></a><h2>Die fünf Werkzeuge</h2>
<p>Die Werkzeugleiste links im Modelleditor enthält fünf Schalter. Ein Werkzeug wirkt für einen
Mausklick; danach ist wieder das normale Werkzeug gewählt. Halten Sie beim Loslassen der Maustaste
die <b>Alt</b>-Taste gedrückt, bleibt das Werkzeug für den nächsten Klick gewählt.</p>
<table border="1" cellpadding="4" cellspacing="0">
<tr><th>Werkzeug</th><th>Wirkung</th></tr>
<tr><td>Normal</td><td>Objekte auswählen (Klick, mit Umschalt-Taste mehrere), mit einem Rahmen
aufziehen, verschieben, die Kontrollpunkte eines ausgewählten Wirkungspfeils ziehen, Namen durch
einen Klick auf den Namen eines ausgewählten Objekts ändern, Objektdialog mit Doppelklick.</td></tr>
<tr><td>Zustand</td><td>Ein Klick legt einen neuen Zustand an.</td></tr>
<tr><td>Parameter</td><td>Ein Klick legt einen neuen Parameter an.</td></tr>
<tr><td>Wirkungspfeil</td><td>Auf dem Ausgangsobjekt drücken, zum Zielobjekt ziehen, loslassen.
Sinnvoll sind Pfeile in Parameter und Zustandsänderungen: deren Gleichungen können dann die
Ausgangsgröße verwenden.</td></tr>
<tr><td>Zustandsänderung</td><td>Auf einem Zustand oder im Leeren drücken und zum Ziel ziehen:
einem anderen Zustand oder einer leeren Stelle (dort entsteht eine Wolke). Das Ventil erscheint
in der Mitte des Rohrs.</td></tr>
</table>

<a name="bearbeiten"></a><h2>Objekte bearbeiten</h2>
<ul>
<li><b>Verschieben:</b> ausgewählte Objekte mit der Maus ziehen. Flüsse und Wirkungspfeile gehen
mit.</li>
<li><b>Pfeile biegen:</b> einen Wirkungspfeil auswählen und einen seiner beiden Kontrollpunkte
ziehen.</li>
<li><b>Kontextmenü:</b> ein Klick mit der rechten Maustaste auf ein Objekt bietet
<i>Bearbeiten</i> (den Objektdialog), <i>Namen ändern</i> und <i>Löschen</i>; auf der freien
Fläche <i>Alles Auswählen</i>, <i>Neu zeichnen</i>, <i>Löschen</i> (die ausgewählten Objekte),
<i>Einfügen</i> (an dieser Stelle), <i>Starten</i>, <i>Weiterrechnen</i> und <i>Info</i> (die
Modellinformation). Ausschneiden, Kopieren und Einfügen stehen im Menü <i>Bearbeiten</i>.</li>
<li><b>Löschen:</b> Wird ein Zustand gelöscht, verschwinden auch seine Flüsse und Pfeile.</li>
<li><b>Namen:</b> Namen bestehen aus Buchstaben (auch Ä, Ö, Ü, ä, ö, ü, ß) und Ziffern und
beginnen mit einem Buchstaben; jeder Name darf im Modell nur einmal vorkommen (Groß- und
Kleinschreibung zählt dabei nicht). Beim Umbenennen im Objektdialog werden die Gleichungen, die
den alten Namen verwenden, angepasst.</li>
</ul>

<a name="dialoge"></a><h2>Die Dialoge</h2>
<h3>Objektdialog</h3>
<p>Ein Doppelklick auf ein Objekt öffnet den Objektdialog. Dort stehen der Name, die Gleichung
(bei einem Zustand: der Startwert) und die Liste der Größen, die über Wirkungspfeile zur
Verfügung stehen, sowie die Funktionen der Gleichungssprache. Ein Klick auf einen Eintrag fügt
ihn in die Gleichung ein. Mit OK wird die Gleichung übersetzt; enthält sie einen Fehler, erscheint
eine <a href="#fehler">Fehlermeldung</a>, der Dialog bleibt offen und der fehlerhafte Teil ist
markiert.</p>
<h3>Tabellenfunktion</h3>
<p>Ein Parameter mit höchstens einem Eingang kann über die Schaltfläche <i>Tabellenfkt.</i> im
Objektdialog als Tabellenfunktion definiert werden. Im
Tabelleneditor geben Sie den Bereich der x- und y-Werte an und zeichnen oder tippen elf Punkte.
Zwischen den Punkten wird linear interpoliert; außerhalb der Tabelle gilt der erste bzw. letzte
y-Wert. Die Gleichung lautet dann <code>Tabelle(Eingang)</code>.</p>
<h3>Numerik</h3>
<p><i>Simulation &gt; Numerik</i> legt Startzeit, Endzeit und Zeitintervall (DT) fest sowie das
Verfahren: Euler-Cauchy (schnell, bei großem DT ungenau) oder Runge-Kutta 4. Ordnung (genauer).
Ein kleineres Zeitintervall macht beide Verfahren genauer.</p>
<h3>Modellinformation</h3>
<p><i>Simulation &gt; Modellinfo</i> nimmt einen freien Text zum Modell auf, der mit dem Modell
gespeichert wird: wozu es dient, woher die Zahlen stammen, was man ausprobieren kann.</p>
<h3>Variablenauswahl</h3>
<p>Vor einem Zeitdiagramm, Phasendiagramm oder einer Tabelle wählen Sie die Größen aus, die
gezeigt werden sollen; beim Phasendiagramm je eine Größe für die x- und die y-Achse.</p>

<a name="simulation"></a><h2>Simulation und Ausgabe</h2>
<p><i>Simulation &gt; Starten</i> rechnet das Modell von der Startzeit bis zur Endzeit.
<i>Weiterrechnen</i> setzt einen Lauf fort. Vor dem Start prüft Vorlenz, ob alle Objekte
definiert sind, und ordnet die Gleichungen so, dass jede Größe erst nach ihren Eingängen berechnet
wird.</p>
<ul>
<li><b>Zeitdiagramm:</b> die gewählten Größen über der Zeit, mit Autoskalierung oder eigener
Skalierung, auch logarithmisch.</li>
<li><b>Phasendiagramm:</b> eine Größe gegen eine andere, z.&nbsp;B. Räuber gegen Beute.</li>
<li><b>Tabelle:</b> die Werte zu jedem Zeitpunkt.</li>
<li><b>Gleichungen:</b> die Liste aller Gleichungen des Modells in Rechenreihenfolge.</li>
</ul>
<p>Ein Klick mit der rechten Maustaste in ein Zeitdiagramm oder Phasendiagramm bietet die
Skalierung, die logarithmischen Achsen, <i>Zeichnen</i> und <i>Kopieren</i>; in einer Tabelle
<i>Kopieren</i>, <i>Optionen</i> (die Spalten), <i>Drucken</i> und <i>Speichern</i> (als CSV-Datei).</p>

<a name="sprache"></a><h2>Die Gleichungssprache</h2>
<p>Eine Gleichung ist ein arithmetischer Ausdruck aus Zahlen, Namen von Objekten, Konstanten,
Funktionen und Operatoren. Groß- und Kleinschreibung spielt keine Rolle.</p>
<ul>
<li><b>Zahlen</b> schreiben Sie mit Dezimalkomma oder Dezimalpunkt: <code>0,05</code> oder
<code>0.05</code>; mit Exponent: <code>1,5E3</code> = 1500, <code>2E-3</code> = 0,002. Eine Zahl
beginnt mit einer Ziffer (also <code>0,5</code>, nicht <code>,5</code>).</li>
<li><b>Operatoren</b> nach Rang: <code>^</code> (Potenz, von rechts: <code>2^3^2</code> = 512),
dann <code>*</code> und <code>/</code>, dann <code>+</code> und <code>-</code>. Klammern
<code>( )</code> ändern die Reihenfolge. Das Vorzeichen <code>-</code> gilt nur für den
folgenden Faktor: <code>-2^2</code> ist (-2)^2. Die Basis einer Potenz muss größer als 0 sein.</li>
<li><b>Argumente</b> von Funktionen werden durch ein <b>Semikolon</b> getrennt:
<code>MAX(A;B)</code>.</li>
<li><b>Kommentare</b> stehen in geschweiften Klammern: <code>Kapital * Zinssatz {pro Jahr}</code>.</li>
<li>Bei Funktionen mit drei oder vier Argumenten und bei den Vergleichswerten von WENN ist jedes
Argument ein einzelner Faktor; zusammengesetzte Ausdrücke müssen dort in Klammern stehen:
<code>IMPULS((A+B);3;10)</code>.</li>
</ul>

<a name="funktionen"></a><h2>Funktionen</h2>
<p>Viele Funktionen haben einen deutschen und einen englischen Namen; beide sind gleichwertig.
Winkel werden im Bogenmaß angegeben.</p>
<table border="1" cellpadding="4" cellspacing="0">
<tr><th>Funktion</th><th>Ergebnis</th><th>Beispiel</th></tr>
<tr><td>SIN(x), COS(x), TAN(x)</td><td>Sinus, Kosinus, Tangens</td><td><code>SIN(PI/2)</code> = 1</td></tr>
<tr><td>ARCTAN(x)</td><td>Arkustangens</td><td><code>ARCTAN(1)</code> = 0,785…</td></tr>
<tr><td>SINH(x), COSH(x), TANH(x)</td><td>Hyperbelfunktionen</td><td><code>TANH(0)</code> = 0</td></tr>
<tr><td>LN(x)</td><td>natürlicher Logarithmus, x &gt; 0</td><td><code>LN(E)</code> = 1</td></tr>
<tr><td>EXP(x)</td><td>e hoch x</td><td><code>EXP(1)</code> = 2,718…</td></tr>
<tr><td>SQR(x), QUADRAT(x)</td><td>x * x</td><td><code>QUADRAT(3)</code> = 9</td></tr>
<tr><td>SQRT(x), WURZEL(x)</td><td>Quadratwurzel, x ≥ 0</td><td><code>WURZEL(16)</code> = 4</td></tr>
<tr><td>ABS(x)</td><td>Betrag</td><td><code>ABS(-3)</code> = 3</td></tr>
<tr><td>SIGN(x)</td><td>Vorzeichen: -1, 0 oder 1</td><td><code>SIGN(-5)</code> = -1</td></tr>
<tr><td>ZUFALL(x), NOISE(x)</td><td>Zufallszahl zwischen 0 (einschließlich) und x (ausschließlich), bei jeder Berechnung neu</td><td><code>ZUFALL(1)</code></td></tr>
<tr><td>INT(x)</td><td>ganzzahliger Teil, zur Null hin</td><td><code>INT(-2,7)</code> = -2</td></tr>
<tr><td>MAX(a;b), MIN(a;b)</td><td>größerer, kleinerer Wert</td><td><code>MAX(Lager;0)</code></td></tr>
<tr><td>MOD(a;b)</td><td>Rest der ganzzahligen Division der ganzzahligen Teile; Vorzeichen wie a</td><td><code>MOD(7;3)</code> = 1, <code>MOD(-7;3)</code> = -1</td></tr>
<tr><td>DIV(a;b)</td><td>ganzzahliger Quotient der ganzzahligen Teile</td><td><code>DIV(7;2)</code> = 3</td></tr>
<tr><td>RAMPE(Steigung;Start), RAMP</td><td>0 bis zur Startzeit, danach (ZEIT - Start) * Steigung</td><td><code>RAMPE(2;10)</code> = 4 bei ZEIT = 12</td></tr>
<tr><td>IMPULS(Höhe;Erster;Periode), PULSE</td><td>Höhe für einen Zeitschritt zu den Zeiten Erster, Erster + Periode, …, sonst 0</td><td><code>IMPULS(5;3;10)</code> = 5 bei ZEIT = 3, 13, 23</td></tr>
<tr><td>FIFZE(a;b;c), SWITCH</td><td>a, wenn c = 0 ist, sonst b</td><td><code>FIFZE(1;2;0)</code> = 1</td></tr>
<tr><td>FIFGE(a;b;c;d), CLIP</td><td>a, wenn c ≥ d ist, sonst b</td><td><code>FIFGE(1;2;3;3)</code> = 1</td></tr>
<tr><td>WENN(x Vergleich y;Dann;Sonst), IF</td><td>Dann, wenn der Vergleich gilt, sonst Sonst. Vergleiche:
<code>=</code>, <code>&lt;&gt;</code>, <code>&lt;</code>, <code>&gt;</code>, <code>&lt;=</code>, <code>&gt;=</code></td>
<td><code>WENN(Lücke&gt;15;20;5)</code></td></tr>
<tr><td>TABELLE(x), XTBF</td><td>Tabellenfunktion des Parameters an der Stelle x (im Tabelleneditor angelegt)</td><td><code>Tabelle(Anteil)</code></td></tr>
<tr><td>ALTERWERT(Größe;Verzögerung;Anfangswert)</td><td>Wert der Größe zur Zeit ZEIT - Verzögerung; vorher der Anfangswert. Die Verzögerung muss mindestens DT betragen.</td><td><code>AlterWert(Bestellung;3;10)</code></td></tr>
</table>

<a name="konstanten"></a><h2>Konstanten</h2>
<table border="1" cellpadding="4" cellspacing="0">
<tr><th>Name</th><th>Wert</th></tr>
<tr><td>ZEIT</td><td>die aktuelle Simulationszeit</td></tr>
<tr><td>DT</td><td>das Zeitintervall der Simulation</td></tr>
<tr><td>PI</td><td>3,14159265358979</td></tr>
<tr><td>E</td><td>2,71828182845905</td></tr>
</table>
<p>Beispiel: <code>10 + 5 * SIN(ZEIT)</code> schwankt um 10.</p>

<a name="fehler"></a><h2>Fehlermeldungen</h2>
<h3>Beim Eingeben einer Gleichung</h3>
<table border="1" cellpadding="4" cellspacing="0">
<tr><th>Meldung</th><th>Ursache und Abhilfe</th></tr>
<tr><td>Unerlaubtes Zeichen im Text!</td><td>Ein Zeichen gehört nicht zur Sprache (z.&nbsp;B. <code>%</code> oder <code>$</code>). Entfernen Sie es.</td></tr>
<tr><td>Undeklarierter Bezeichner!</td><td>Ein Name ist weder eine Funktion noch eine Konstante noch eine Größe mit Wirkungspfeil zu diesem Objekt. Prüfen Sie die Schreibweise oder zeichnen Sie den fehlenden Wirkungspfeil.</td></tr>
<tr><td>"(" erwartet!</td><td>Nach einem Funktionsnamen fehlt die öffnende Klammer.</td></tr>
<tr><td>")" erwartet!</td><td>Eine schließende Klammer fehlt.</td></tr>
<tr><td>";" erwartet!</td><td>Zwischen zwei Argumenten fehlt das Semikolon, oder ein zusammengesetztes Argument einer Funktion mit drei oder vier Argumenten steht nicht in Klammern.</td></tr>
<tr><td>Arithmetischer Ausdruck erwartet!</td><td>An dieser Stelle fehlt eine Zahl, ein Name oder eine Klammer, z.&nbsp;B. nach einem Operator.</td></tr>
<tr><td>Operator erwartet</td><td>Nach einem vollständigen Ausdruck folgt noch Text, z.&nbsp;B. <code>2 A</code> statt <code>2 * A</code>. Ein Vergleich wie <code>A=B</code> ist nur innerhalb von WENN erlaubt.</td></tr>
<tr><td>Eingabe fehlt!</td><td>Die Gleichung ist leer.</td></tr>
<tr><td>Abschließende Kommentarklammer fehlt!</td><td>Zu einer <code>{</code> fehlt die <code>}</code>.</td></tr>
<tr><td>Fehler in Wenn-Funktion</td><td>WENN hat die Form <code>Wenn(Bed1&lt;Bed2;Dann;Sonst)</code>; der Vergleich fehlt oder ist falsch geschrieben (erlaubt: <code>= &lt;&gt; &lt; &gt; &lt;= &gt;=</code>).</td></tr>
<tr><td>Fehlerhafte Funktion AlterWert!</td><td>AlterWert hat die Form <code>AlterWert(Bezeichner;Verzögerung;Init)</code>; das erste Argument muss der Name einer Größe sein.</td></tr>
<tr><td>Fehlerhafte Tabellenfunktion! / x-Werte aufsteigend</td><td>Legen Sie Tabellen im Tabelleneditor an; die x-Werte müssen aufsteigen.</td></tr>
<tr><td>Unbekannter Fehler</td><td>Meist eine fehlerhafte oder zu große Zahl, z.&nbsp;B. <code>1E</code> ohne Exponent oder <code>1E40</code>.</td></tr>
</table>
<h3>Beim Simulieren</h3>
<table border="1" cellpadding="4" cellspacing="0">
<tr><th>Meldung</th><th>Ursache und Abhilfe</th></tr>
<tr><td>Überlauf: Bei der Berechnung sind zu große Werte entstanden!</td><td>Eine Größe wächst über alle Grenzen (z.&nbsp;B. EXP eines großen Werts). Prüfen Sie Vorzeichen und Raten; oft hilft ein kleineres Zeitintervall.</td></tr>
<tr><td>Division durch Null!</td><td>Ein Nenner (auch bei MOD, DIV, TAN) ist 0 geworden. Verhindern Sie das z.&nbsp;B. mit <code>MAX(Nenner;0,001)</code> oder WENN.</td></tr>
<tr><td>Zahl liegt außerhalb des erlaubten Bereichs!</td><td>LN einer Zahl ≤ 0, WURZEL einer negativen Zahl oder eine Potenz mit Basis ≤ 0. Schreiben Sie z.&nbsp;B. <code>QUADRAT(x)</code> statt <code>x^2</code>, wenn x negativ werden kann.</td></tr>
<tr><td>Die Zeitverzögerung in der Funktion AlterWert muss größer als dt sein!</td><td>Wählen Sie eine Verzögerung von mindestens DT oder ein kleineres Zeitintervall.</td></tr>
<tr><td>Fataler Fehler beim Übersetzen der Eingabe im Objekt …</td><td>Die Gleichung des genannten Objekts lässt sich nicht übersetzen, meist weil ein Wirkungspfeil gelöscht wurde. Öffnen Sie das Objekt und korrigieren Sie die Gleichung.</td></tr>
</table>

<a name="beispiele"></a><h2>Beispielmodelle</h2>
<p>Im Ordner <code>examples</code> liegen fertige Modelle zum Öffnen mit <i>Datei &gt; Öffnen</i>; der
Dialog beginnt dort, solange das Modell noch keine Datei hat. Ein installiertes Vorlenz hat den Ordner
unter <code>/usr/share/vorlenz/examples</code>; <code>vorlenz --help</code> nennt ihn.</p>
<ul>
<li><b>wachstum.vlz</b>: exponentielles Wachstum und exponentieller Zerfall einer Population.</li>
<li><b>raeuber_beute.vlz</b>: Hasen und Füchse, die gegeneinander schwingen.</li>
<li><b>epidemie.vlz</b>: eine Epidemie (SIR-Modell) mit einer Tabellenfunktion für das Kontaktverhalten.</li>
</ul>
<p>Jedes Modell beschreibt sich unter <i>Simulation &gt; Modellinfo</i> selbst und schlägt Versuche vor.</p>

<a name="hilfe"></a><h2>Hilfe benutzen</h2>
<p>Das Hilfefenster hat drei Teile:</p>
<ul>
<li><b>Inhalt</b> (links): ein Klick auf einen Abschnitt springt dorthin.</li>
<li><b>Text</b> (rechts): unterstrichene Verweise führen zu anderen Abschnitten.</li>
<li><b>Suchen</b> (oben): geben Sie einen Begriff ein und drücken Sie die Eingabetaste oder
<i>Weitersuchen</i>; die nächste Fundstelle wird markiert. Am Ende des Textes geht die Suche
oben weiter. Gibt es den Begriff nicht, steht daneben „Nicht gefunden“.</li>
</ul>
<p>Im Menü <i>Hilfe</i> öffnet <i>Inhalt</i> diese Seite am Anfang, <i>Suchen...</i> das Suchfeld
und <i>Hilfe benutzen</i> diesen Abschnitt. Die Schaltfläche <i>Hilfe</i> in den Dialogen öffnet
ebenfalls den Inhalt; das Hilfefenster lässt sich benutzen, solange der Dialog offen ist.</p>
</body></html>)HTML";
}

} // namespace platform
