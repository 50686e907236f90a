// The .xls reader through the public entry: any bytes behind the compound file's mark.
#include "Arquivo.h"
#include "core/LeitorPlanilha.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    QByteArray b = tarvio::fuzz::bytes(dados, tamanho);
    const QByteArray marca("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    b.replace(0, qMin<qsizetype>(8, b.size()), marca);
    tarvio::planilha::LerPlanilha(tarvio::fuzz::gravar(b, "livro.xls"));
    return 0;
}
