// A 255 000-row, 10-column clients workbook (.xlsx, shared strings and numbers) and a
// CSV of the same rows: read by the workbook reader, beside the time only to unpack the
// sheet's part (to only read the CSV file); saved into Cad_Clientes by the importer,
// beside the same inserts run by SQLite itself (one transaction, one prepared insert);
// with the peak memory of each phase beside the text the grid holds. The same rows as
// an .xls, as far as its 65 536 rows go, read too.
//
//   bench_planilha [--linhas=CLIENTES] [--pasta=DIR] [benchmark options]
#include "CadastrosSinteticos.h"
#include "PrepararTelas.h"
#include "Rodar.h"
#include "support_xls.h"

#include "core/ImportadorPlanilha.h"
#include "core/LeitorPlanilha.h"
#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>

namespace {

// In the order of columns A to J. The .xlsx, the .xls and the CSV write these as their first row
// and the cells of each client in the same order, so a change here has to be made in all three
// generators and in the loops that count to 10.
const char* const kTitulos[] = {"Codigo",          "Cliente_Situacao", "Cliente_LimiteCredito",
                                "Cliente_Email",   "Cliente_Endereco", "Cliente_EndNumero",
                                "Cliente_Cidade",  "Cliente_Estado",   "Cliente_DDD",
                                "Cliente_Telefone"};
// cliente picks a city by i % 10 and a state by i % 5, so shortening either list without changing
// the divisor would index past its end.
const char* const kCidades[] = {"Campinas", "São Paulo",  "Ribeirão Preto", "Sorocaba",   "Santos",
                                "Jundiaí",  "Piracicaba", "Bauru",          "São Carlos", "Limeira"};
const char* const kEstados[] = {"SP", "MG", "RJ", "PR", "SC"};
const char* const kSituacoes[] = {"A", "I"};
// Streets repeat every 300 clients and are stored once among the shared strings, while each client
// has an e-mail of its own. The workbook thus has both repeated and unique text.
constexpr int kRuas = 300;

// Row i of the sheet, as the generator writes it and the direct inserts bind it.
struct Cliente {
    int codigo;
    // Positions in kSituacoes, kCidades and kEstados, and the number given to rua(). As positions
    // they turn into shared string indices by a simple addition; the CSV and the direct inserts
    // look the text up.
    int situacao, cidade, estado, rua;
    double limite;
    int numero, ddd;
    qint64 telefone;
};

// Depends on i alone, so the three files and the direct inserts get identical clients without a
// list being kept in memory. i = 7 gives situation 1 (I), city 7 (Bauru), state 2 (RJ), street 7,
// limit 1750 + 0.5 = 1750.5, number 8, DDD 18 and telephone 32000007.
Cliente cliente(int i) {
    return {i,
            i % 7 == 0 ? 1 : 0,
            i % 10,
            i % 5,
            i % kRuas,
            250.0 * (i % 400) + 0.5 * (i % 2),
            1 + i % 3000,
            11 + i % 89,
            32000000LL + i};
}

std::string email(int i) {
    return "compras" + std::to_string(i) + "@cliente" + std::to_string(i % 97) + ".com.br";
}

std::string rua(int r) {
    return "Rua das Palmeiras " + std::to_string(r);
}

// The shared strings: the titles, the fixed lists, the streets, then one e-mail a row.
struct Textos {
    // Each field is the index where its group starts, so a cell refers to its text by that start
    // plus the position within the group.
    int titulos = 0, situacoes, cidades, estados, ruas, emails;
};

// The & must be replaced first; done second, it would also change the & of each &lt; just written.
QByteArray escapar(const std::string& s) {
    return QByteArray::fromStdString(s).replace('&', "&amp;").replace('<', "&lt;");
}

// A part of the workbook written in pieces of about 1 MB: `inicio`, then `linha(i, b)`
// for i from 1 to n, then `fim`.
void gravarParte(QuaZip& zip, const char* nome, const QByteArray& inicio, int n,
                 const std::function<void(int, QByteArray&)>& linha, const QByteArray& fim) {
    // The part is opened, written and closed within this call, as the archive takes one part at a
    // time. Any failure is thrown with the part's name as its message.
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(nome))))
        throw std::runtime_error(nome);
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + inicio;
    bool ok = true;
    for (int i = 1; i <= n && ok; ++i) {
        linha(i, b);
        // Emptying the buffer past 1 MB keeps the generator from holding the whole sheet. A short
        // write clears ok, which ends the loop.
        if (b.size() > (1 << 20)) {
            ok = f.write(b) == b.size();
            b.clear();
        }
    }
    b += fim;
    // After a failed write nothing more is written, but the part is still closed. Closing finishes
    // the compressed data and can itself fail, so the zip error is read after it.
    ok = ok && f.write(b) == b.size();
    f.close();
    if (!ok || f.getZipError() != ZIP_OK)
        throw std::runtime_error(nome);
}

// Writes the fixed parts, then the shared strings, then the sheet. The strings come before the
// sheet because the cells refer to them by index and t must be complete by then.
void gerarPlanilha(const QString& caminho, int linhas) {
    QuaZip zip(caminho);
    if (!zip.open(QuaZip::mdCreate))
        throw std::runtime_error("criar a planilha");
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // With n = 0 the row function is not called, so an empty one can be passed and the part is
    // just its text.
    auto fixa = [&](const char* nome, const QByteArray& texto) { gravarParte(zip, nome, texto, 0, {}, {}); };
    fixa("[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>");
    fixa("_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    fixa("xl/workbook.xml",
         "<workbook " + ns +
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<workbookPr/><bookViews><workbookView activeTab=\"0\"/></bookViews>"
             "<sheets><sheet name=\"Clientes\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
             "</workbook>");
    fixa("xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/styles\" Target=\"styles.xml\"/></Relationships>");
    fixa("xl/styles.xml",
         "<styleSheet " + ns + "><cellXfs count=\"1\"><xf numFmtId=\"0\"/></cellXfs></styleSheet>");

    // The groups are laid one after another and each start is the size of the list so far: titles
    // at 0, situations at 10, cities at 12, states at 22, streets at 27 and e-mails at 327.
    Textos t;
    QList<QByteArray> fixos;
    for (const char* s : kTitulos)
        fixos << s;
    t.situacoes = int(fixos.size());
    for (const char* s : kSituacoes)
        fixos << s;
    t.cidades = int(fixos.size());
    for (const char* s : kCidades)
        fixos << s;
    t.estados = int(fixos.size());
    for (const char* s : kEstados)
        fixos << s;
    t.ruas = int(fixos.size());
    for (int r = 0; r < kRuas; ++r)
        fixos << escapar(rua(r));
    t.emails = int(fixos.size());
    // The e-mails are not in fixos, which would have to hold one string for each client, so their
    // number is added apart.
    const int total = t.emails + linhas;
    QByteArray textos = "<sst " + ns + " count=\"" + QByteArray::number(total) + "\" uniqueCount=\"" +
                        QByteArray::number(total) + "\">";
    for (const QByteArray& s : fixos)
        textos += "<si><t>" + s + "</t></si>";
    gravarParte(
        zip, "xl/sharedStrings.xml", textos, linhas,
        [](int i, QByteArray& b) { b += "<si><t>" + escapar(email(i)) + "</t></si>"; }, "</sst>");

    QByteArray titulos = "<worksheet " + ns + "><sheetData><row r=\"1\">";
    // The titles are shared strings 0 to 9, so the column number is also the string's index.
    for (int c = 0; c < 10; ++c)
        titulos +=
            "<c r=\"" + QByteArray(1, char('A' + c)) + "1\" t=\"s\"><v>" + QByteArray::number(c) + "</v></c>";
    titulos += "</row>";
    gravarParte(
        zip, "xl/worksheets/sheet1.xml", titulos, linhas,
        [&t](int i, QByteArray& b) {
            const Cliente k = cliente(i);
            // The titles take row 1, so client i goes in row i + 1.
            const QByteArray r = QByteArray::number(i + 1);
            auto num = [&](char col, const QByteArray& v) {
                b += "<c r=\"" + QByteArray(1, col) + r + "\"><v>" + v + "</v></c>";
            };
            // A cell of type s holds an index into the shared strings, not the text; num writes
            // cells without a type, which are numbers.
            auto txt = [&](char col, int indice) {
                b += "<c r=\"" + QByteArray(1, col) + r + "\" t=\"s\"><v>" + QByteArray::number(indice) +
                     "</v></c>";
            };
            b += "<row r=\"" + r + "\">";
            num('A', QByteArray::number(k.codigo));
            txt('B', t.situacoes + k.situacao);
            // QByteArray::number ignores the locale and writes a decimal point, as the format
            // needs: 1750.5, not 1750,5.
            num('C', QByteArray::number(k.limite, 'g', 15));
            // Clients count from 1 and the e-mails from their start, so client 1 refers to 327 + 1
            // - 1 = 327.
            txt('D', t.emails + i - 1);
            txt('E', t.ruas + k.rua);
            num('F', QByteArray::number(k.numero));
            txt('G', t.cidades + k.cidade);
            txt('H', t.estados + k.estado);
            num('I', QByteArray::number(k.ddd));
            num('J', QByteArray::number(k.telefone));
            b += "</row>";
        },
        "</sheetData></worksheet>");
    // Closing writes the archive's central directory, without which the file cannot be opened, so
    // its error is checked as well.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        throw std::runtime_error("fechar a planilha");
}

// The same clients as an Excel 97-2003 workbook: shared strings and numbers, one
// record a cell, the first rows only (the format has 65 536).
int gerarPlanilhaXls(const QString& caminho, int linhas) {
    namespace x = tarvio::test::xls;
    // One of the 65 536 rows goes to the titles, which leaves 65 535 clients at most. The number
    // actually written is returned for the summary.
    linhas = qMin(linhas, 65535);
    QList<QString> textos;
    for (const char* s : kTitulos)
        textos << QString::fromUtf8(s);
    // Adds the text and returns its index without looking for an equal one. The repeated lists are
    // therefore added once below and their indices kept, and it is called inside the row loop just
    // for the e-mails.
    const auto indice = [&](const QString& s) {
        textos << s;
        return quint32(textos.size() - 1);
    };
    QList<quint32> situacoes, cidades, estados, ruas;
    for (const char* s : kSituacoes)
        situacoes << indice(QString::fromUtf8(s));
    for (const char* s : kCidades)
        cidades << indice(QString::fromUtf8(s));
    for (const char* s : kEstados)
        estados << indice(QString::fromUtf8(s));
    for (int r = 0; r < kRuas; ++r)
        ruas << indice(QString::fromStdString(rua(r)));
    QByteArray folha;
    // Rows and columns count from 0 here. The titles are the first ten texts, so c serves as both
    // column and string index, and client i falls in row i below them.
    for (int c = 0; c < 10; ++c)
        folha += x::rotuloSst(0, c, quint32(c));
    for (int i = 1; i <= linhas; ++i) {
        const Cliente k = cliente(i);
        folha += x::numero(i, 0, k.codigo) + x::rotuloSst(i, 1, situacoes[k.situacao]) +
                 x::numero(i, 2, k.limite) + x::rotuloSst(i, 3, indice(QString::fromStdString(email(i)))) +
                 x::rotuloSst(i, 4, ruas[k.rua]) + x::numero(i, 5, k.numero) +
                 x::rotuloSst(i, 6, cidades[k.cidade]) + x::rotuloSst(i, 7, estados[k.estado]) +
                 x::numero(i, 8, k.ddd) + x::numero(i, 9, double(k.telefone));
    }
    QFile f(caminho);
    // The string table can be built at this point and no earlier, since the row loop goes on
    // adding e-mails to textos.
    const QByteArray bytes =
        x::composto({{QStringLiteral("Workbook"), x::livro(x::textos(textos), {{folha}})}}).bytes;
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("gravar a planilha .xls");
    return linhas;
}

// ---------------------------------------------------------------------------
// Peak memory of one phase: the kernel's high-water mark, reset before the phase
// where the kernel allows it (otherwise the process's peak so far).

qint64 statusKb(const char* campo) {
    // campo is the field name with its colon, such as VmRSS:. The result is in kB, or -1 when the
    // file or the field is missing, which lets picoKb fall back on another source.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A file of /proc has no size: read to its end, not by atEnd().
    const QList<QByteArray> linhas = f.readAll().split('\n');
    for (const QByteArray& l : linhas) {
        // A line such as VmRSS:, a tab and 1234 kB loses its name and outer blanks, and the piece
        // before the next blank, 1234, is the number.
        if (l.startsWith(campo))
            return l.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Leaving the function closes the file, which sends the buffered byte to the kernel, so the reset
// comes before medir reads the memory in use. Returns false where the file cannot be opened for
// writing.
bool zerarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

qint64 picoKb() {
    const qint64 hwm = statusKb("VmHWM:");
    if (hwm >= 0)
        return hwm;
    // ru_maxrss is in kB on Linux, the same unit as VmHWM, but it covers the life of the process
    // and not one phase.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// antesKb is the memory in use just before the phase and picoKb the highest during it. The summary
// takes their difference as the memory the phase needed.
struct Fase {
    double segundos = 0;
    qint64 antesKb = 0, picoKb = 0;
};

// What the phases leave for each other and for the summary. lida and lidaCsv stay in memory once
// read, so later phases start from a higher level; this is why each phase records its own antesKb.
struct Estado {
    QString planilha, planilhaXls, csv, camada, direto;
    int linhasXls = 0;
    qint64 celulasXls = 0, textoXls = 0, bytesXls = 0;
    tarvio::planilha::Planilha lidaCsv;
    qint64 inflados = 0, bytesCsv = 0;
    // One less than the reader's limit, as the title row counts towards it.
    int linhas = tarvio::planilha::kMaxLinhas - 1; // clients, below the titles
    tarvio::planilha::Planilha lida;
    tarvio::planilha::ResultadoImportacao salvo;
    int diretas = 0;
    // Set again at each phase, so the summary sees the answer of the last one.
    bool picoPorFase = false;
    QMap<QString, Fase> fases;
};

Estado& estado() {
    static Estado e;
    return e;
}

// Wraps a phase with its time and memory figures and stores them under nome, the key resumo looks
// up. Resetting the mark and reading the memory happen before the clock starts, and reading the
// peak after it has stopped, so neither counts in the time.
void medir(benchmark::State& st, const QString& nome, const std::function<void()>& f) {
    for (auto _ : st) {
        Estado& e = estado();
        Fase fase;
        e.picoPorFase = zerarPico();
        // Read after the reset and right before the phase, so that what earlier phases left in
        // memory is not charged to this one.
        fase.antesKb = statusKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        f();
        fase.segundos = double(t.nsecsElapsed()) / 1e9;
        fase.picoKb = picoKb();
        st.SetIterationTime(fase.segundos);
        st.counters["pico_MB"] = double(fase.picoKb) / 1024.0;
        e.fases[nome] = fase;
    }
}

// Takes the first target in the importer's list, so the benchmark relies on the clients staying at
// its head.
const tarvio::planilha::Alvo& clientes() {
    return tarvio::planilha::Alvos().first();
}

// Keeps the grid in the state, because salvar imports it and the summary compares it with the
// CSV's.
void ler() {
    Estado& e = estado();
    e.lida = tarvio::planilha::LerPlanilha(e.planilha);
}

// Keeps the counts and not the grid, so the memory is given back before the later phases. Freeing
// it happens inside the measured time.
void lerXls() {
    Estado& e = estado();
    const auto p = tarvio::planilha::LerPlanilha(e.planilhaXls);
    e.celulasXls = qint64(p.linhas.size()) * p.linhas.colunas();
    // Two bytes for each UTF-16 unit, the measure textoDaGrade uses for the other grids.
    e.textoXls = 2 * p.linhas.caracteres();
}

// Only unpacking the sheet's part, in the pieces the reader takes.
void inflar() {
    // Gives the floor for ler's time: the same sheet part decompressed, with no XML parsed and no
    // grid built. The bytes are counted and dropped.
    Estado& e = estado();
    QuaZip zip(e.planilha);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("xl/worksheets/sheet1.xml")))
        throw std::runtime_error("abrir a planilha");
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("abrir a folha");
    // One buffer of 1 MB is reused for every read and left uninitialised, as read overwrites the
    // part that is counted.
    QByteArray b(1 << 20, Qt::Uninitialized);
    e.inflados = 0;
    for (qint64 n; (n = f.read(b.data(), b.size())) > 0;)
        e.inflados += n;
}

// Only reading the .xls file.
void lerArquivoXls() {
    Estado& e = estado();
    QFile f(e.planilhaXls);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("abrir o .xls");
    e.bytesXls = f.readAll().size();
}

// Only reading the CSV file.
void lerArquivoCsv() {
    Estado& e = estado();
    QFile f(e.csv);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("abrir o CSV");
    e.bytesCsv = f.readAll().size();
}

void lerCsv() {
    Estado& e = estado();
    e.lidaCsv = tarvio::planilha::LerPlanilha(e.csv);
}

// The same rows as the CSV an office would export: ';', the decimal comma.
void gerarCsv(const QString& caminho, int linhas) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("criar o CSV");
    QByteArray b;
    // Compares pointers, not text: t is the very pointer held in the array, so the tenth title is
    // recognised and gets the line end in place of a separator.
    for (const char* t : kTitulos)
        b += QByteArray(t) + (t == kTitulos[9] ? "\r\n" : ";");
    for (int i = 1; i <= linhas; ++i) {
        const Cliente k = cliente(i);
        // None of the generated texts contains a semicolon, a quote or a line break, so no field
        // needs quoting. The limit's point is turned into a comma: client 7 gets 1750,5.
        b += QByteArray::number(k.codigo) + ';' + kSituacoes[k.situacao] + ';' +
             QByteArray::number(k.limite, 'g', 15).replace('.', ',') + ';' +
             QByteArray::fromStdString(email(i)) + ';' + QByteArray::fromStdString(rua(k.rua)) + ';' +
             QByteArray::number(k.numero) + ';' + kCidades[k.cidade] + ';' + kEstados[k.estado] + ';' +
             QByteArray::number(k.ddd) + ';' + QByteArray::number(k.telefone) + "\r\n";
        if (b.size() > (1 << 20)) {
            f.write(b);
            b.clear();
        }
    }
    f.write(b);
}

// The text the grid holds, in bytes (UTF-16).
qint64 textoDaGrade(const tarvio::planilha::Planilha& p) {
    return 2 * p.linhas.caracteres();
}

// Imports the grid ler left in the state, so Planilha/Ler has to run first; with that phase
// filtered out there are no rows to save.
void salvar() {
    Estado& e = estado();
    e.salvo = tarvio::planilha::Importar(clientes(), e.lida.linhas);
}

// The same rows as the importer stores them (upper-cased, Ativo 'S', the two columns
// the sheet lacks empty), with one prepared insert in one transaction.
void salvarDireto() {
    // Opening, deleting, inserting and committing all fall inside the measured time. An SQL
    // failure is thrown with SQLite's own message, since a partial insert would give a time that
    // cannot be compared.
    Estado& e = estado();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(e.direto.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("abrir a cópia");
    auto exec = [db](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
    };
    // As the access layer opens its files.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    // A negative cache size is in KiB, so this is 16 MiB whatever the page size.
    exec("PRAGMA cache_size=-16384");
    exec("BEGIN");
    // Clears the rows of an earlier pass, so that a repeated run does not add the same clients
    // twice.
    exec("delete from Cad_Clientes");
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "INSERT INTO Cad_Clientes(Codigo,Cliente_Situacao,Cliente_LimiteCredito,Cliente_Email,"
        "Cliente_Endereco,Cliente_EndNumero,Cliente_Cidade,Cliente_Estado,Cliente_DDD,Cliente_Telefone,"
        "Cliente_Nome,Cliente_Vendedor, Ativo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S')";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is required here, because the
    // strings passed below are temporaries gone before sqlite3_step runs.
    auto texto = [s](int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    };
    // Goes through QString because the cities have accents: São Paulo must become SÃO PAULO, and
    // upper-casing the UTF-8 byte by byte would miss the ã.
    auto maiusculo = [](std::string v) { return QString::fromStdString(v).toUpper().toStdString(); };
    e.diretas = 0;
    for (int i = 1; i <= e.linhas; ++i) {
        const Cliente k = cliente(i);
        sqlite3_bind_int64(s, 1, k.codigo);
        // The situations and states are already in capitals, so they skip the conversion.
        texto(2, kSituacoes[k.situacao]);
        sqlite3_bind_double(s, 3, k.limite);
        texto(4, maiusculo(email(i)));
        texto(5, maiusculo(rua(k.rua)));
        texto(6, std::to_string(k.numero));
        texto(7, maiusculo(kCidades[k.cidade]));
        texto(8, kEstados[k.estado]);
        texto(9, std::to_string(k.ddd));
        texto(10, std::to_string(k.telefone));
        // An empty string is bound as empty text, not as null, for Cliente_Nome and
        // Cliente_Vendedor.
        texto(11, {});
        texto(12, {});
        if (sqlite3_step(s) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        // Makes the statement ready for the next row. The old values stay bound, which does no
        // harm as all twelve are bound again.
        sqlite3_reset(s);
        ++e.diretas;
    }
    // The statement has to be finalised before the close: sqlite3_close refuses a connection that
    // still has one.
    sqlite3_finalize(s);
    exec("COMMIT");
    sqlite3_close(db);
}

// The list order is the run order, and Planilha/Salvar depends on Planilha/Ler coming before it.
// The names are also the keys resumo looks up, so a phase renamed here must be renamed there.
void registrar() {
    const QList<QPair<QString, std::function<void()>>> fases = {
        {QStringLiteral("Planilha/Inflar"), inflar},    {QStringLiteral("Planilha/Ler"), ler},
        {QStringLiteral("XLS/Arquivo"), lerArquivoXls}, {QStringLiteral("Planilha/LerXls"), lerXls},
        {QStringLiteral("CSV/Arquivo"), lerArquivoCsv}, {QStringLiteral("CSV/Ler"), lerCsv},
        {QStringLiteral("Planilha/Salvar"), salvar},    {QStringLiteral("SQLite/Inserir"), salvarDireto},
    };
    for (const auto& f : fases) {
        const QString nome = f.first;
        const auto corpo = f.second;
        // A single iteration, so each phase has one time and one peak. nome and corpo are copied
        // into the lambda, which runs after the loop is over.
        benchmark::RegisterBenchmark(nome.toUtf8().constData(),
                                     [nome, corpo](benchmark::State& st) { medir(st, nome, corpo); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// Returns -1 if the file or the table cannot be read, so a failure does not look like an empty
// table.
int contar(const QString& caminho) {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from Cad_Clientes", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    // Reached after a failed open too: SQLite usually hands back a handle even then, and it still
    // has to be closed.
    sqlite3_close(db);
    return n;
}

// Sets each phase against its counterpart from the stored figures. A phase that did not run gives
// zeros, which razao turns into a ratio of 0 instead of a division by zero.
void resumo() {
    const Estado& e = estado();
    std::printf("\n%-18s %10s %12s %12s\n", "fase", "tempo", "RSS antes", "pico");
    // A QMap is walked in key order, so the table is alphabetical and not in the order the phases
    // ran.
    for (auto it = e.fases.constBegin(); it != e.fases.constEnd(); ++it)
        std::printf("%-18s %8.3f s %9.1f MB %9.1f MB\n", it.key().toUtf8().constData(), it->segundos,
                    double(it->antesKb) / 1024.0, double(it->picoKb) / 1024.0);
    if (!e.picoPorFase)
        std::printf("(o pico é o do processo até o fim da fase: o kernel não deixou zerá-lo)\n");
    const double camada = e.fases.value(QStringLiteral("Planilha/Salvar")).segundos;
    const double direto = e.fases.value(QStringLiteral("SQLite/Inserir")).segundos;
    std::printf("\nlinhas lidas (com os títulos): %lld\n", qint64(e.lida.linhas.size()));
    std::printf("gravadas pelo importador: %d, rejeitadas: %d; inseridas pelo SQLite: %d\n", e.salvo.gravadas,
                e.salvo.rejeitadas, e.diretas);
    // Counted in the files themselves, apart from the numbers the importer and the direct loop
    // report.
    std::printf("Cad_Clientes: importador %d, SQLite %d\n", contar(e.camada), contar(e.direto));
    std::printf("razão salvar / SQLite: %.2f (meta 1,10)\n", direto > 0 ? camada / direto : 0.0);
    const auto razao = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const auto fase = [&](const char* n) { return e.fases.value(QString::fromLatin1(n)); };
    const qint64 textoXlsx = textoDaGrade(e.lida), textoCsv = textoDaGrade(e.lidaCsv);
    // Both times cover the same sheet part, so the ratio tells what parsing and building the grid
    // add: 3 s to read against 1 s to unpack prints 3.0.
    std::printf("\n.xlsx: folha de %.1f MB desempacotada em %.3f s; lida em %.3f s: razão %.1f (meta 3)\n",
                double(e.inflados) / 1048576.0, fase("Planilha/Inflar").segundos,
                fase("Planilha/Ler").segundos,
                razao(fase("Planilha/Ler").segundos, fase("Planilha/Inflar").segundos));
    // The memory figures are in kB and the text in bytes, hence the factor of 1024 in the ratio: a
    // rise of 51200 kB over a text of 26214400 bytes gives 2.0.
    std::printf(".xlsx: texto da grade %.1f MB, memória da leitura %.1f MB: razão %.1f (meta 2)\n",
                double(textoXlsx) / 1048576.0,
                double(fase("Planilha/Ler").picoKb - fase("Planilha/Ler").antesKb) / 1024.0,
                razao(double(fase("Planilha/Ler").picoKb - fase("Planilha/Ler").antesKb) * 1024.0,
                      double(textoXlsx)));
    std::printf(".csv: arquivo de %.1f MB lido em %.3f s; planilha lida em %.3f s: razão %.1f (meta 3)\n",
                double(e.bytesCsv) / 1048576.0, fase("CSV/Arquivo").segundos, fase("CSV/Ler").segundos,
                razao(fase("CSV/Ler").segundos, fase("CSV/Arquivo").segundos));
    std::printf(".csv: texto da grade %.1f MB, memória da leitura %.1f MB: razão %.1f (meta 2)\n",
                double(textoCsv) / 1048576.0,
                double(fase("CSV/Ler").picoKb - fase("CSV/Ler").antesKb) / 1024.0,
                razao(double(fase("CSV/Ler").picoKb - fase("CSV/Ler").antesKb) * 1024.0, double(textoCsv)));
    // Compares the contents of the two grids. Saving is timed just for the .xlsx grid, and equal
    // grids are what lets that figure stand for the CSV as well.
    std::printf(".csv e .xlsx dão a mesma grade: %s (a gravação é a mesma)\n",
                e.lida.linhas == e.lidaCsv.linhas ? "sim" : "NÃO");
    // The number of cells includes the title row, while the number of clients does not.
    std::printf(".xls: %d linhas de clientes (o formato vai até 65 536), %.1f MB, %lld células lidas\n",
                e.linhasXls, double(QFile(e.planilhaXls).size()) / 1048576.0, e.celulasXls);
    std::printf(".xls: arquivo lido em %.3f s; planilha lida em %.3f s: razão %.1f\n",
                fase("XLS/Arquivo").segundos, fase("Planilha/LerXls").segundos,
                razao(fase("Planilha/LerXls").segundos, fase("XLS/Arquivo").segundos));
    std::printf(".xls: texto da grade %.1f MB, memória da leitura %.1f MB: razão %.1f (meta 2)\n",
                double(e.textoXls) / 1048576.0,
                double(fase("Planilha/LerXls").picoKb - fase("Planilha/LerXls").antesKb) / 1024.0,
                razao(double(fase("Planilha/LerXls").picoKb - fase("Planilha/LerXls").antesKb) * 1024.0,
                      double(e.textoXls)));
}

} // namespace

int main(int argc, char** argv) {
    tarvio::bench::prepararTelas(); // the Brazilian locale, as the grid shows numbers
    QCoreApplication app(argc, argv);
    Estado& e = estado();
    QString pasta;
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--linhas=")))
            e.linhas = a.section('=', 1).toInt();
        else if (a.startsWith(QLatin1String("--pasta=")))
            pasta = a.section('=', 1);
        else
            resto.push_back(argv[i]);
    }
    // Text that is not a number becomes 0 and is turned away here. The upper bound leaves room for
    // the title row within the reader's limit.
    if (e.linhas < 1 || e.linhas > tarvio::planilha::kMaxLinhas - 1) {
        std::fprintf(stderr, "--linhas deve ir de 1 a %d\n", tarvio::planilha::kMaxLinhas - 1);
        return 1;
    }
    const auto temporaria = tarvio::bench::prepararPasta(pasta);
    e.planilha = QDir(pasta).filePath(QStringLiteral("clientes.xlsx"));
    e.planilhaXls = QDir(pasta).filePath(QStringLiteral("clientes.xls"));
    e.csv = QDir(pasta).filePath(QStringLiteral("clientes.csv"));
    e.camada = QDir(pasta).filePath(QStringLiteral("planilha_camada.db"));
    e.direto = QDir(pasta).filePath(QStringLiteral("planilha_sqlite.db"));
    // The copy made below would not replace an existing file, and an old -wal must not be left
    // beside a new database. The CSV needs no removal, since opening it for writing empties it.
    for (const QString& f : {e.camada, e.direto})
        for (const char* s : {"", "-wal", "-shm"})
            QFile::remove(f + QLatin1String(s));
    QFile::remove(e.planilha);
    QFile::remove(e.planilhaXls);

    QElapsedTimer relogio;
    relogio.start();
    try {
        gerarPlanilha(e.planilha, e.linhas);
        e.linhasXls = gerarPlanilhaXls(e.planilhaXls, e.linhas);
        gerarCsv(e.csv, e.linhas);
        tarvio::bench::criarBase(e.camada);
        // Copied while the base has no clients and the layer has not opened it, so both ways
        // insert into the same empty table.
        QFile::copy(e.camada, e.direto);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "falha ao gerar: %s\n", ex.what());
        return 1;
    }
    std::printf(
        "planilha sintética: %d linhas (títulos e %d clientes), 10 colunas, %.1f MB, gerada em %.1f s\n",
        e.linhas + 1, e.linhas, double(QFile(e.planilha).size()) / 1048576.0, relogio.nsecsElapsed() / 1e9);
    // Must come before the benchmarks, because salvar gives the importer no connection of its own.
    Module1::gobjConexao->openSqliteFile(e.camada, false);

    if (!tarvio::bench::rodar(resto, [&] { registrar(); }))
        return 1;
    // Runs with the phases over; contar then opens both databases afresh and sees the committed
    // rows.
    resumo();
    Module1::gobjConexao->close();
    return 0;
}
