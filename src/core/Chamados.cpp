#include "core/Chamados.h"

#include "core/Datas.h"

namespace tarvio::chamados {

bool veTodos(const QString& nivel) {
    return nivel == QStringLiteral("Administração");
}

QString recusaDaNota(const NotaDoChamado& nota) {
    // The ticket is saved on the invoice shown; a number typed over it and not
    // loaded would tie the ticket to another client's invoice.
    if (!nota.carregada || nota.digitada.trimmed() != *nota.carregada)
        return QStringLiteral("Pesquise a Nota Fiscal digitada antes de Salvar!");
    if (nota.cliente.trimmed().isEmpty())
        return QStringLiteral("Nota Fiscal não encontrada ou sem Cliente!");
    return {};
}

namespace {

// An empty box is an open end; a box with something typed must hold a real date.
bool lerData(const QString& texto, std::optional<QDate>& data) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QStringLiteral("/  /"))
        return true;
    const std::optional<QDate> d = datas::ler(t, datas::Forma::Caixa);
    if (!d)
        return false;
    data = d;
    return true;
}

} // namespace

Periodo periodo(const QString& inicio, const QString& fim) {
    Periodo p;
    if (!lerData(inicio, p.inicio)) {
        p.recusa = QStringLiteral("Data Início inválida!");
        return p;
    }
    if (!lerData(fim, p.fim)) {
        p.recusa = QStringLiteral("Data Fim inválida!");
        return p;
    }
    if (p.inicio && p.fim && *p.inicio > *p.fim)
        p.recusa = QStringLiteral("A Data Início é maior que a Data Fim!");
    return p;
}

Filtro filtroDoPeriodo(const Periodo& periodo, const QString& coluna) {
    // The date is stored as day/month/year text: read it so (style 103) on every
    // database, and compare it with bound dates, never as text.
    const QString data = QStringLiteral("convert(datetime,") + coluna + QStringLiteral(",103)");
    Filtro f;
    if (periodo.inicio) {
        f.condicao = data + QStringLiteral(">=?");
        f.params.append(*periodo.inicio);
    }
    if (periodo.fim) {
        if (!f.condicao.isEmpty())
            f.condicao += QStringLiteral(" and ");
        f.condicao += data + QStringLiteral("<=?");
        f.params.append(*periodo.fim);
    }
    return f;
}

} // namespace tarvio::chamados
