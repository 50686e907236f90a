// libFuzzer target of the .xls reader: any bytes, read as the file of a workbook.
//   clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -Isrc fuzz/fuzz_xls.cpp
//       src/core/LeitorXls.cpp src/core/ArquivoComposto.cpp $(pkg-config --cflags --libs Qt6Core)
#include "core/LeitorXls.h"

#include <cstddef>
#include <cstdint>

namespace {

// Takes every cell as the importer would, touching each value.
class Receptor final : public tarvio::planilha::xls::Receptor {
public:
    void formatos(const QList<tarvio::planilha::xls::Formato>& porEstilo, bool) override {
        for (const auto& f : porEstilo)
            m_soma += f.id + f.codigo.size();
    }
    bool celula(int linha, int coluna, const tarvio::planilha::xls::Valor& v) override {
        m_soma += linha + coluna + v.estilo + v.texto.size() + (v.numero != 0);
        return ++m_celulas < 1000000;
    }

private:
    qint64 m_soma = 0;
    qint64 m_celulas = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    Receptor r;
    tarvio::planilha::xls::Ler(bytes, r);
    tarvio::planilha::xls::FormatoRecusado(bytes.first(qMin<qsizetype>(bytes.size(), 512)));
    return 0;
}
