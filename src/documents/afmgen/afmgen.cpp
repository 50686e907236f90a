// Build-time generator of the writer's font metrics.
//
// Reads the URW base-35 AFM files (Adobe standard encoding, accented letters unencoded)
// and writes, under the 14 standard font names, AFM files whose character codes are
// Windows-1252 ones, matched by glyph name. The writer reads widths by character code,
// so only then does Portuguese text get its true width. The same widths, with their
// glyph names, are written as a C++ table: the fallback the library carries when a
// folder holds no metrics.
//
// Usage: tarvio-afmgen SOURCE_DIR AFM_OUTPUT_DIR TABLE_OUTPUT.cpp
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct FontSource {
    const char* standardName;
    const char* sourceFile;
    bool recode; // Symbol and ZapfDingbats keep their own encoding
};

const FontSource kFonts[] = {
    {"Courier", "NimbusMonoPS-Regular", true},
    {"Courier-Bold", "NimbusMonoPS-Bold", true},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", true},
    {"Courier-Oblique", "NimbusMonoPS-Italic", true},
    {"Helvetica", "NimbusSans-Regular", true},
    {"Helvetica-Bold", "NimbusSans-Bold", true},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", true},
    {"Helvetica-Oblique", "NimbusSans-Italic", true},
    {"Symbol", "StandardSymbolsPS", false},
    {"Times-Bold", "NimbusRoman-Bold", true},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", true},
    {"Times-Italic", "NimbusRoman-Italic", true},
    {"Times-Roman", "NimbusRoman-Regular", true},
    {"ZapfDingbats", "D050000L", false},
};

// Glyph names of Windows-1252, codes 32 to 255; empty where the code page has no character.
const char* const kWinAnsi[224] = {
    "space",
    "exclam",
    "quotedbl",
    "numbersign",
    "dollar",
    "percent",
    "ampersand",
    "quotesingle",
    "parenleft",
    "parenright",
    "asterisk",
    "plus",
    "comma",
    "hyphen",
    "period",
    "slash",
    "zero",
    "one",
    "two",
    "three",
    "four",
    "five",
    "six",
    "seven",
    "eight",
    "nine",
    "colon",
    "semicolon",
    "less",
    "equal",
    "greater",
    "question",
    "at",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "bracketleft",
    "backslash",
    "bracketright",
    "asciicircum",
    "underscore",
    "grave",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "braceleft",
    "bar",
    "braceright",
    "asciitilde",
    "",
    "Euro",
    "",
    "quotesinglbase",
    "florin",
    "quotedblbase",
    "ellipsis",
    "dagger",
    "daggerdbl",
    "circumflex",
    "perthousand",
    "Scaron",
    "guilsinglleft",
    "OE",
    "",
    "Zcaron",
    "",
    "",
    "quoteleft",
    "quoteright",
    "quotedblleft",
    "quotedblright",
    "bullet",
    "endash",
    "emdash",
    "tilde",
    "trademark",
    "scaron",
    "guilsinglright",
    "oe",
    "",
    "zcaron",
    "Ydieresis",
    "space",
    "exclamdown",
    "cent",
    "sterling",
    "currency",
    "yen",
    "brokenbar",
    "section",
    "dieresis",
    "copyright",
    "ordfeminine",
    "guillemotleft",
    "logicalnot",
    "hyphen",
    "registered",
    "macron",
    "degree",
    "plusminus",
    "twosuperior",
    "threesuperior",
    "acute",
    "mu",
    "paragraph",
    "periodcentered",
    "cedilla",
    "onesuperior",
    "ordmasculine",
    "guillemotright",
    "onequarter",
    "onehalf",
    "threequarters",
    "questiondown",
    "Agrave",
    "Aacute",
    "Acircumflex",
    "Atilde",
    "Adieresis",
    "Aring",
    "AE",
    "Ccedilla",
    "Egrave",
    "Eacute",
    "Ecircumflex",
    "Edieresis",
    "Igrave",
    "Iacute",
    "Icircumflex",
    "Idieresis",
    "Eth",
    "Ntilde",
    "Ograve",
    "Oacute",
    "Ocircumflex",
    "Otilde",
    "Odieresis",
    "multiply",
    "Oslash",
    "Ugrave",
    "Uacute",
    "Ucircumflex",
    "Udieresis",
    "Yacute",
    "Thorn",
    "germandbls",
    "agrave",
    "aacute",
    "acircumflex",
    "atilde",
    "adieresis",
    "aring",
    "ae",
    "ccedilla",
    "egrave",
    "eacute",
    "ecircumflex",
    "edieresis",
    "igrave",
    "iacute",
    "icircumflex",
    "idieresis",
    "eth",
    "ntilde",
    "ograve",
    "oacute",
    "ocircumflex",
    "otilde",
    "odieresis",
    "divide",
    "oslash",
    "ugrave",
    "uacute",
    "ucircumflex",
    "udieresis",
    "yacute",
    "thorn",
    "ydieresis",
};

struct Glyph {
    int code = -1;
    int wx = 0;
    std::string name;
    std::string rest; // the fields after the name (bounding box, ligatures)
};

struct Afm {
    std::vector<std::string> header; // lines before StartCharMetrics
    std::vector<Glyph> glyphs;
    std::vector<std::string> trailer; // lines after EndCharMetrics
};

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool parseGlyph(const std::string& line, Glyph& g) {
    std::stringstream fields(line);
    std::string field;
    std::vector<std::string> rest;
    bool haveCode = false, haveWidth = false;
    while (std::getline(fields, field, ';')) {
        const std::string f = trim(field);
        if (f.empty())
            continue;
        std::istringstream in(f);
        std::string key;
        in >> key;
        if (key == "C") {
            in >> g.code;
            haveCode = true;
        } else if (key == "WX") {
            in >> g.wx;
            haveWidth = true;
        } else if (key == "N") {
            in >> g.name;
        } else {
            rest.push_back(f);
        }
    }
    for (const auto& r : rest)
        g.rest += " " + r + " ;";
    return haveCode && haveWidth && !g.name.empty();
}

bool readAfm(const std::string& path, Afm& afm) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    int part = 0; // 0 header, 1 metrics, 2 trailer
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (part == 0) {
            if (startsWith(line, "StartCharMetrics"))
                part = 1;
            else
                afm.header.push_back(line);
        } else if (part == 1) {
            if (startsWith(line, "EndCharMetrics")) {
                part = 2;
                continue;
            }
            Glyph g;
            if (parseGlyph(line, g))
                afm.glyphs.push_back(g);
        } else {
            afm.trailer.push_back(line);
        }
    }
    return part == 2 && !afm.glyphs.empty();
}

// The encoded glyphs by ascending code, then every other glyph unencoded: the writer
// stops reading at the first unencoded line.
std::vector<Glyph> recode(const Afm& afm, bool toWinAnsi) {
    std::vector<Glyph> encoded, unencoded;
    if (toWinAnsi) {
        std::map<std::string, const Glyph*> byName;
        for (const auto& g : afm.glyphs)
            byName.emplace(g.name, &g);
        std::map<std::string, bool> used;
        for (int code = 32; code <= 255; ++code) {
            const std::string name = kWinAnsi[code - 32];
            if (name.empty())
                continue;
            auto it = byName.find(name);
            if (it == byName.end())
                continue;
            Glyph g = *it->second;
            g.code = code;
            encoded.push_back(g);
            used[name] = true;
        }
        for (const auto& g : afm.glyphs) {
            if (used.count(g.name))
                continue;
            Glyph u = g;
            u.code = -1;
            unencoded.push_back(u);
        }
    } else {
        for (const auto& g : afm.glyphs)
            (g.code >= 0 ? encoded : unencoded).push_back(g);
        std::stable_sort(encoded.begin(), encoded.end(),
                         [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    }
    encoded.insert(encoded.end(), unencoded.begin(), unencoded.end());
    return encoded;
}

std::string glyphLine(const Glyph& g) {
    return "C " + std::to_string(g.code) + " ; WX " + std::to_string(g.wx) + " ; N " + g.name + " ;" + g.rest;
}

bool writeAfm(const std::string& path, const FontSource& font, const Afm& afm,
              const std::vector<Glyph>& glyphs) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const auto& line : afm.header) {
        if (startsWith(line, "FontName ")) {
            out << "FontName " << font.standardName << "\n";
            out << "Comment Metrics of " << font.sourceFile
                << (font.recode ? ", re-coded to Windows-1252 by glyph name" : "") << "\n";
        } else if (startsWith(line, "EncodingScheme ") && font.recode) {
            out << "EncodingScheme WinAnsiEncoding\n";
        } else {
            out << line << "\n";
        }
    }
    out << "StartCharMetrics " << glyphs.size() << "\n";
    for (const auto& g : glyphs)
        out << glyphLine(g) << "\n";
    out << "EndCharMetrics\n";
    for (const auto& line : afm.trailer)
        out << line << "\n";
    return bool(out);
}

std::string identifier(const std::string& name) {
    std::string id = "k";
    for (char c : name)
        if (c != '-')
            id += c;
    return id;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: tarvio-afmgen SOURCE_DIR AFM_OUTPUT_DIR TABLE_OUTPUT.cpp\n";
        return 2;
    }
    const std::string sourceDir = argv[1];
    const std::string outDir = argv[2];
    const std::string tablePath = argv[3];

    std::ostringstream table;
    table << "// Generated at build time by tarvio-afmgen from the URW base-35 metrics. Do not edit.\n"
             "#include \"documents/StandardMetrics.h\"\n\n"
             "namespace tarvio::documents {\n\nnamespace {\n";
    for (const auto& font : kFonts) {
        Afm afm;
        const std::string source = sourceDir + "/" + font.sourceFile + ".afm";
        if (!readAfm(source, afm)) {
            std::cerr << "tarvio-afmgen: cannot read " << source << "\n";
            return 1;
        }
        const std::vector<Glyph> glyphs = recode(afm, font.recode);
        for (const auto& g : glyphs) {
            // The reader stops at the first line holding "-1 ;": only unencoded lines may.
            if (g.code >= 0 && glyphLine(g).find("-1 ;") != std::string::npos) {
                std::cerr << "tarvio-afmgen: line of " << g.name << " would end the reading early\n";
                return 1;
            }
        }
        if (!writeAfm(outDir + "/" + font.standardName + ".afm", font, afm, glyphs)) {
            std::cerr << "tarvio-afmgen: cannot write into " << outDir << "\n";
            return 1;
        }
        table << "const MetricGlyph " << identifier(font.standardName) << "[] = {\n";
        for (const auto& g : glyphs) {
            if (g.code < 0)
                break;
            table << "    {" << g.code << ", " << g.wx << ", \"" << g.name << "\"},\n";
        }
        table << "};\n";
    }
    table << "} // namespace\n\nconst StandardFontMetrics kStandardFontMetrics[kStandardFontCount] = {\n";
    for (const auto& font : kFonts) {
        const std::string id = identifier(font.standardName);
        table << "    {\"" << font.standardName << "\", \""
              << (font.recode ? "WinAnsiEncoding" : "FontSpecific") << "\", " << id << ", int(sizeof(" << id
              << ") / sizeof(" << id << "[0]))},\n";
    }
    table << "};\n\n} // namespace tarvio::documents\n";

    std::ofstream out(tablePath, std::ios::binary | std::ios::trunc);
    out << table.str();
    if (!out) {
        std::cerr << "tarvio-afmgen: cannot write " << tablePath << "\n";
        return 1;
    }
    return 0;
}
