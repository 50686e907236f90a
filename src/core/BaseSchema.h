#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tarvio::db {
class Connection;
}

/// The schema of a new main database: the tables the system owns and expects, the
/// copies of the ERP's data, their indexes and the rows every installation starts
/// with. It can be built as it stood at any schema version, so that a database can
/// be taken through the self-upgrade from there. The statements are written in the
/// system's dialect and run through the access layer.
namespace tarvio::schema {

inline constexpr int kVersaoAtual = 8;

/// Builds the schema of version `versao` (0 to kVersaoAtual) on an empty database: what a later
/// upgrade step adds (tables, columns, indexes) is left out. cfg_Database holds one
/// row per version reached (1 to `versao`; empty at 0); with `comControleDeVersao`
/// false it is not created at all. Throws tarvio::db::DbError.
void Criar(tarvio::db::Connection& conn, int versao = kVersaoAtual, bool comControleDeVersao = true);
/// The statements Criar runs, in order.
QStringList Comandos(int versao = kVersaoAtual, bool comControleDeVersao = true);

/// The rows a new installation starts with: user levels, prospecting motives, the
/// grantable menu items and, from version 4, the ticket statuses. Rows that an
/// upgrade step inserts are left out below that version, so that the upgrade gives
/// them the same codes. Throws tarvio::db::DbError.
void Semear(tarvio::db::Connection& conn, int versao = kVersaoAtual);

/// The tables of version `versao`, in creation order (cfg_Database not included).
QStringList Tabelas(int versao = kVersaoAtual);
/// The columns of a table at version `versao`, in the table's order; empty for a
/// table that version does not have. The name is matched without regard to case.
QStringList Colunas(const QString& tabela, int versao = kVersaoAtual);

/// Whether rows of the table are removed by marking them (Ativo 'N'), so that every
/// read of it, a joined one too, sees live rows only. False for a table without Ativo
/// and for the motives, which are never removed and which databases of earlier
/// installations hold without Ativo.
bool LinhasRemoviveis(const QString& tabela);

/// A menu item of the main window that can be granted to a user.
struct ItemMenu {
    QString nomeMenu; // the item's name, as Cad_Permissoes.NomeMenu holds it
    QString menu;     // its caption without the access-key marker
};
/// Every grantable item of the main window's menu tree, in menu order.
QVector<ItemMenu> ItensMenu();

/// Level names in code order: code 1 is "Vendedor".
QStringList Niveis(int versao = kVersaoAtual);
/// Prospecting motives in code order: 1 is the prospect search, 5 a promotion, 7 a
/// product contact.
QStringList Motivos(int versao = kVersaoAtual);
/// Ticket statuses in code order.
QStringList StatusSAC();

} // namespace tarvio::schema
