// Build tool: writes the program's help text as a web page of its own, to be installed beside
// the example models and read without the program.
//   vorlenz_help_html <file.html>

#include "platform/qt/HelpWindow.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vorlenz_help_html <file.html>\n";
        return 2;
    }
    std::string html = platform::HilfeHtml();
    // A browser needs to be told the encoding and gets a title; the help window needs neither.
    const std::string kopf =
        "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>Vorlenz-Hilfe</title></head>";
    const std::string anfang = "<html>";
    if (html.compare(0, anfang.size(), anfang) == 0)
        html.replace(0, anfang.size(), kopf);
    else
        html = kopf + "<body>" + html + "</body></html>";
    std::ofstream datei(argv[1], std::ios::binary | std::ios::trunc);
    datei << html << '\n';
    datei.close();
    if (!datei) {
        std::cerr << "vorlenz_help_html: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
