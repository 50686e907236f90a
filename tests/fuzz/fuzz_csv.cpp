// The CSV reader through the public entry: any bytes but the marks of the workbooks.
#include "Arquivo.h"
#include "core/LeitorPlanilha.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArray b = tarvio::fuzz::bytes(dados, tamanho);
    if (b.startsWith("PK\x03\x04") || b.startsWith("\xD0\xCF\x11\xE0"))
        return -1;
    tarvio::planilha::LerPlanilha(tarvio::fuzz::gravar(b, "planilha.csv"));
    return 0;
}
