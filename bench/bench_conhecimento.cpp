// Transport documents with many invoice keys: a 200 000-key file read (linear in the
// file; the reader keeps one key past the limit a document may carry) and refused by
// the posting, and a document at the limit posted with its header and keys in one
// transaction (linear in the keys: repeated keys are found with a set).
//
//   bench_conhecimento [--chaves=N] [benchmark options]
#include "CadastrosSinteticos.h"
#include "Rodar.h"

#include "core/ConhecimentoTransporte.h"
#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// The prefix has 25 digits and the counter is padded to 19, which makes the 44 digits of an
// invoice access key. chave(7) ends in eighteen zeros and a 7. Each i gives a different key, so a
// document built from a run of numbers has no repeats. The last digit belongs to the counter and
// is not a computed check digit.
QString chave(int i) {
    return QStringLiteral("3524051234567800019955001%1").arg(i, 19, 10, QChar('0'));
}

void gravarDocumento(const QString& caminho, int chaves) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("gravar o documento");
    f.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\">"
        "<CTe><infCte><ide><cCT>00000812</cCT></ide><emit><CNPJ>11222333000181</CNPJ><xNome>TRANSPORTES"
        "</xNome></emit><vPrest><vTPrest>142.50</vTPrest></vPrest><infCTeNorm><infDoc>");
    for (int i = 0; i < chaves; ++i)
        f.write("<infNFe><chave>" + chave(i).toLatin1() + "</chave></infNFe>");
    f.write("</infDoc></infCTeNorm></infCte></CTe></cteProc>\n");
}

// Carries values between main and the benchmarks: main sets the key count and the path, the
// benchmarks leave their results, and main prints them at the end.
struct Estado {
    int chaves = 200000;
    QString grande;
    tarvio::frete::Conhecimento lido;
    QString recusa;
    int postados = 0;
};

Estado& estado() {
    static Estado e;
    return e;
}

// The order of registration matters: LancarRecusado posts the document that Ler left in the shared
// state, so Ler has to run first.
void registrar() {
    benchmark::RegisterBenchmark("Conhecimento/Ler",
                                 [](benchmark::State& st) {
                                     for (auto _ : st)
                                         estado().lido = tarvio::frete::LerConhecimento(estado().grande);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Conhecimento/LancarRecusado",
                                 [](benchmark::State& st) {
                                     for (auto _ : st)
                                         estado().recusa = tarvio::frete::LancarConhecimento(
                                             QStringLiteral("grande.xml"), estado().lido);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "Conhecimento/LancarNoLimite",
        [](benchmark::State& st) {
            // The document is built before the timed loop, so making the keys does not count. It
            // carries exactly kMaximoChaves keys, the largest number still accepted.
            tarvio::frete::Conhecimento c;
            c.valor = QStringLiteral("142.50");
            c.numero = QStringLiteral("1");
            for (int i = 0; i < tarvio::frete::kMaximoChaves; ++i)
                c.chaves << chave(i);
            // Each iteration posts under a new file name: limite1.xml, then limite2.xml.
            int n = 0;
            // An empty answer means the posting succeeded, and only then are its keys added to the
            // total.
            for (auto _ : st)
                if (tarvio::frete::LancarConhecimento(QStringLiteral("limite%1.xml").arg(++n), c).isEmpty())
                    estado().postados += int(c.chaves.size());
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Estado& e = estado();
    // argv[0] stays first because the benchmark library expects the program name there. --chaves
    // is taken out, and the other arguments are passed on.
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--chaves=")))
            e.chaves = a.section('=', 1).toInt();
        else
            resto.push_back(argv[i]);
    }
    // Declared in main so that the folder, with the document and the database, lasts until the
    // results are printed.
    QTemporaryDir pasta;
    tarvio::setProgramFolder(pasta.path());
    tarvio::services::setMessages(std::make_shared<tarvio::ScriptedMessageService>());
    const QString banco = QDir(pasta.path()).filePath(QStringLiteral("conhecimento.db"));
    e.grande = QDir(pasta.path()).filePath(QStringLiteral("grande.xml"));
    try {
        gravarDocumento(e.grande, e.chaves);
        tarvio::bench::criarBase(banco);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "falha ao gerar: %s\n", ex.what());
        return 1;
    }
    std::printf("documento sintético: %d chaves, %.1f MB\n", e.chaves,
                double(QFile(e.grande).size()) / 1048576.0);
    Module1::gobjConexao->openSqliteFile(banco, false);

    if (!tarvio::bench::rodar(resto, [&] { registrar(); }))
        return 1;
    // These lines depend on what the benchmarks stored, so they come after rodar.
    std::printf("\nchaves lidas: %lld (o leitor guarda uma além do limite de %d)\n",
                qint64(e.lido.chaves.size()), tarvio::frete::kMaximoChaves);
    std::printf("lançamento do documento grande: %s\n", e.recusa.toUtf8().constData());
    std::printf("chaves lançadas no limite: %d\n", e.postados);
    Module1::gobjConexao->close();
    return 0;
}
