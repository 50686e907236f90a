#pragma once

#include "core/clsDados.h"
#include "ui/Screen.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace tarvio::ui {
class FormBuilder;
}

namespace tarvio::shared {

/// The table a register edits and the texts of its save and removal.
struct RegisterTable {
    QString table;             ///< e.g. "Cad_Concorrentes"
    QString codeCaption;       ///< caption of txtCodigo
    QString insertFields;      ///< field list of the insert; its values follow this order
    QStringList updateColumns; ///< the update's assignments, in this order
    QString selectionMessage;  ///< removing with no record loaded
};

/// The register screen of one small table: the disabled txtCodigo, the operations
/// Novo, Pesquisar, Salvar, Excluir, Fechar with their keys, and the save, removal,
/// load and clearing of the record. A member declares its table and its fields (a
/// column bound to a control: text box, memo, date box or choice list, or a value
/// the member computes) and overrides the hooks where it differs.
class RegisterScreen : public tarvio::ui::Screen {
    Q_OBJECT
public:
    /// Loads the live record with that code; with none the controls keep what they held.
    void PesquisarDados(qint32 llngCodigo);
    /// Clears the screen and fills its lists again.
    void Limpar();
    /// The loaded record's code; 0 for a new record.
    qint32 codigo() const;

protected:
    RegisterScreen(RegisterTable declaration, std::function<void()> openSearch, QWidget* parent);
    ~RegisterScreen() override;

    /// The form under txtCodigo, for the member's controls.
    tarvio::ui::FormBuilder& form();
    /// A column shown and written by a control of the form: a QLineEdit (its text),
    /// a MaskedDateBox (a date), a QPlainTextEdit (its text) or a ChoiceList (its code).
    void bind(const QString& column, QWidget* control);
    /// A text box on a row of its own bound to the column.
    QLineEdit* textField(const QString& column, const QString& name, const QString& caption,
                         bool required = false, int maxLength = 0);
    /// A column the member computes: read gives its value (nothing: left out of an
    /// update), load shows the stored value (none: not shown).
    void computed(const QString& column, std::function<std::optional<SqlParam>()> read,
                  std::function<void(const QVariant&)> load = {});
    /// Ends the declaration: operations, first focus, and the opening clear.
    void finish(QWidget* firstFocus);
    /// False: the table's statements run without their messages and the member tells
    /// the outcome (a failed save still shows an error box).
    void setSaveMessages(bool shown) { m_saveMessages = shown; }

    // Hooks.
    /// Fills the member's lists (at opening and after every clear).
    virtual void fillLists() {}
    /// Checks beyond the required boxes; false stops the save (the member said why).
    virtual bool checkBeforeSave() { return true; }
    /// Checked before the removal is asked for; false stops it (the member said why).
    virtual bool checkBeforeDelete() { return true; }
    /// After the insert, with the new code in txtCodigo, in the same transaction: false
    /// undoes the insert, keeps the screen as it is and, once undone, says "Erro ao
    /// Salvar os Dados!" (a hook shows no box: the transaction holds the database).
    virtual bool afterInsert(qint32) { return true; }
    /// After the update, in the same transaction; false as for afterInsert.
    virtual bool afterUpdate(qint32) { return true; }
    /// After the controls were filled; the row's values by lower-case column name.
    virtual void afterLoad(const QHash<QString, QVariant>&) {}

    QLineEdit* txtCodigo = nullptr;

private:
    struct Field {
        QString column;
        std::function<std::optional<SqlParam>()> read;
        std::function<void(const QVariant&)> load;
    };

    /// Invalida: refused before any statement; Recusada: the record's statement failed.
    enum class Gravacao { Gravada, Invalida, Recusada, PassoFalhou };
    void Salvar();
    Gravacao Gravar(const QString& texto);
    void Excluir();
    const Field* field(const QString& column) const;
    bool valuesFor(const QStringList& columns, SqlParams& values, QStringList* written) const;
    void saveFailed(bool afterStatement = false) const;

    RegisterTable m_table;
    std::function<void()> m_openSearch;
    QList<Field> m_fields;
    std::unique_ptr<tarvio::ui::FormBuilder> m_form;
    bool m_saveMessages = true;
};

/// A code typed or shown: a positive integer, otherwise 0.
qint32 positiveCode(const QString& text);

} // namespace tarvio::shared
