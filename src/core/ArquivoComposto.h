#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <vector>

namespace tarvio::planilha {

/// The compound file that holds an .xls (and other old office documents): a file of
/// sectors, their allocation table, a directory of streams, and a mini-stream for the
/// small ones. Read from bytes the caller keeps alive. Every chain of sectors passes
/// each sector at most once and no stream is longer than the file, so a damaged table
/// costs no more than the file itself.
class ArquivoComposto {
public:
    explicit ArquivoComposto(QByteArrayView arquivo);

    /// False when the header or the allocation table is broken.
    bool valido() const { return m_valido; }

    enum class Fluxo { Lido, Ausente, Quebrado };
    /// The stream of that name (ignoring letter case) among the root's children.
    Fluxo fluxo(QStringView nome, QByteArray& out);

private:
    struct Entrada {
        QString nome;
        quint8 tipo = 0;
        quint32 esquerda = 0xFFFFFFFFu, direita = 0xFFFFFFFFu, filho = 0xFFFFFFFFu;
        quint32 inicio = 0;
        qint64 tamanho = 0;
    };

    quint32 u32(qint64 pos) const;
    quint16 u16(qint64 pos) const;
    bool carregar();
    bool cadeia(const std::vector<quint32>& tabela, quint32 inicio, qint64 tamanho, int deslocamento,
                QByteArrayView origem, qint64 primeiro, QByteArray& out) const;
    bool tabelaDeCadeia(quint32 inicio, std::vector<quint32>& out) const;
    bool miniFluxo();

    QByteArrayView m_arquivo;
    bool m_valido = false;
    int m_deslocamento = 9;
    qint64 m_setores = 0; // whole or partial sectors after the header
    std::vector<quint32> m_fat;
    QList<Entrada> m_entradas;
    bool m_miniLido = false;
    bool m_miniValido = false;
    std::vector<quint32> m_miniFat;
    QByteArray m_mini;
};

} // namespace tarvio::planilha
