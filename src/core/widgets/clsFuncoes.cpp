/*
 * Forwards error logging, formatting, form clearing and checking, and schema adjustment to the
 * tarvio helpers. No method here keeps state or alters its arguments or results, so a change in
 * behaviour belongs in the helper behind it.
 */
#include "core/widgets/clsFuncoes.h"

#include "core/AjustesDatabase.h"
#include "core/ErrorLog.h"
#include "core/Formatters.h"
#include "core/widgets/FormHelpers.h"

// The one shared instance is built on the first call, so use from another static initialiser
// doesn't depend on link order.
clsFuncoes& Funcoes() {
    static clsFuncoes instancia;
    return instancia;
}

void clsFuncoes::trataerro(const QString& lstrErro, const QString& lstrSub, const QString& lstrJanela) {
    tarvio::ErrorLog::write(lstrErro, lstrSub, lstrJanela);
}

QString clsFuncoes::FormataData(const QString& sData, int Formato) {
    return tarvio::Formatters::FormataData(sData, Formato);
}

QString clsFuncoes::FormataMoeda(const QVariant& lstrValor) {
    return tarvio::Formatters::FormataMoeda(lstrValor);
}

QString clsFuncoes::TrataTexto(const QString& lstrTexto, bool lblnConverter) {
    return tarvio::Formatters::TrataTexto(lstrTexto, lblnConverter);
}

bool clsFuncoes::LimpaCampos(QWidget* lobjForm) {
    return tarvio::FormHelpers::LimpaCampos(lobjForm);
}

bool clsFuncoes::ValidaCampos(QWidget* lobjForm) {
    return tarvio::FormHelpers::ValidaCampos(lobjForm);
}

void clsFuncoes::AjustesDatabase() { tarvio::schema::AjustesDatabase(); }
