#include "core/RomaneioEmbarque.h"

#include "core/Module1.h"
#include "core/clsDados.h"

namespace tarvio {

namespace {

LinhaGravada Gravar(qint64 nota, qint32 transportadora, const QString& motivo) {
    const qint32 linhas = Dados().Consultar(QStringLiteral("Mov_RomaneioEmbarque"), QStringLiteral("Codigo"),
                                            QStringLiteral("NumNota=?"), {}, {}, false, {}, {}, {nota});
    if (linhas > 0)
        return LinhaGravada::Duplicada;
    if (Module1::gobjRegistros.fieldCount() == 0) // the check itself failed
        return LinhaGravada::Falhou;
    // The invoice's access key, trimmed; empty when the invoice is unknown.
    QString chave;
    if (Dados().Consultar(QStringLiteral("Cad_Notas"), QStringLiteral("Chave"), QStringLiteral("Codigo=?"),
                          {}, {}, false, {}, {}, {nota}) > 0)
        chave = Module1::gobjRegistros.field(0).toString().trimmed();
    const bool gravou =
        motivo.isEmpty()
            ? Dados().Incluir(QStringLiteral("Mov_RomaneioEmbarque"),
                              QStringLiteral("CodigoTransportadora, NumNota, Chave, Status"),
                              QStringLiteral("?,?,?,'A'"), false, {}, {}, {transportadora, nota, chave})
            : Dados().Incluir(QStringLiteral("Mov_RomaneioEmbarque"),
                              QStringLiteral("CodigoTransportadora, NumNota, Chave, Motivo, Status"),
                              QStringLiteral("?,?,?,?,'A'"), false, {}, {},
                              {transportadora, nota, chave, motivo});
    return gravou ? LinhaGravada::Sim : LinhaGravada::Falhou;
}

} // namespace

LinhaGravada GravarLinhaRomaneio(qint64 nota, qint32 transportadora, const QString& motivo) {
    TransacaoDeGravacao transacao;
    if (!transacao.iniciada())
        return LinhaGravada::Falhou;
    const LinhaGravada r = Gravar(nota, transportadora, motivo);
    if (r != LinhaGravada::Sim)
        return r;
    return transacao.confirmar() ? r : LinhaGravada::Falhou;
}

} // namespace tarvio
