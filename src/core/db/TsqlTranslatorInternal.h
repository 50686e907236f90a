#pragma once

// What the parts of the dialect translation share: the tree, its types and the
// helpers each part offers the others. Internal to the access layer.
#include "core/db/SqlCatalog.h"
#include "core/db/TsqlLexer.h"
#include "core/db/TsqlTranslator.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <optional>

namespace tarvio::db::tsql {

// What can be told about an expression's value from the text alone.
enum class VT { Unknown, String, Number, Date, Null };

struct Node {
    enum Kind { Leaf, Group, Call, Compound };
    Kind kind = Leaf;
    Token tok;          // Leaf: the token; Call: the function name in tok.text
    QVector<Node> kids; // Group and Call: the content between the parentheses; Compound: its parts
    bool space = false; // a blank before it
    VT type = VT::Unknown;
    bool atomic = true;  // Compound: one operand that needs no parentheses
    bool concat = false; // Compound: a chain of '||'
    bool name = false;   // Compound: a dotted name
    int num = -1;        // a number's type when the text tells it (NumKind)
    int scale = 0;       // NumKind::Decimal: digits after the point
};

// The kinds of number whose text differs when converted (the function pack's numbers).
enum NumKind { NoNumKind = -1, FloatNum = 0, MoneyNum = 1, DecimalNum = 2 };

// Deeper nesting than this is refused: no statement of the system comes near it, and the
// rewrite recurses once a level.
constexpr int kMaxNesting = 200;
using Seq = QVector<Node>;

struct Failure {
    QString message;
};

// What the statement being translated can tell about its columns: the catalog, and
// the tables its FROM, JOIN, UPDATE and INTO clauses name, by alias.
struct Context {
    SqlCatalog catalog;
    QHash<QString, QStringList> aliases; // lower-case alias or table name -> tables
    QStringList tables;
    QVector<CatalogChange> changes;
};

struct TypeSpec {
    QString name; // lower case
    QStringList args;
};

struct Term {
    Seq nodes;
    VT type = VT::Unknown;
};

struct Output {
    Output(Seq s = {}, bool opt = false) : seq(std::move(s)), optional(opt) {}
    Seq seq;
    bool optional = false;
};

// The statement being translated, and the nesting of the expression being rewritten.
extern thread_local Context* t_context;
extern thread_local int t_depth;

// Building blocks, rendering, the tree, names and hints (TsqlTree.cpp).
bool isWord(const Node& n);
bool isWord(const Node& n, QLatin1String w);
bool isWordAt(const Seq& s, int i, QLatin1String w);
bool isOp(const Node& n, QLatin1String op);
bool isKind(const Node& n, TokenKind k);
bool isGroup(const Node& n);
bool isGroupAt(const Seq& s, int i);
QString lowerText(const Node& n);
bool isKeyword(const Node& n);
Node leaf(TokenKind kind, const QString& text, bool space);
Node word(const QString& text, bool space = true);
Node stringLit(const QString& text, bool space = true);
Node number(int value, bool space = true);
Node op(const QString& text, bool space = true);
Node comma();
void setSpace(Seq& s, bool space);
Node group(Seq kids, bool space);
Node compound(Seq parts, bool space, VT type, bool atomic);
Seq joinArgs(QVector<Seq> args);
Node call(const QString& name, QVector<Seq> args, bool space, VT type);
QVector<Seq> splitArgs(const Seq& kids);
bool containsParam(const Seq& s);
QString renderSeq(const Seq& s, int* params = nullptr);
Seq buildTree(const QVector<Token>& tokens);
Seq collapseNames(const Seq& in);
QString lastNamePart(const Node& n);
Seq dropHints(const Seq& in);

// Columns and their types (TsqlColumns.cpp).
bool isTableName(const Node& n);
void gatherTables(const Seq& s, Context& c);
bool isColumnRef(const Node& n);
ColumnType columnType(const Node& n);
VT exprType(const Node& n);
int numKindOf(const Node& n);
int scaleOf(const Node& n);
VT exprTypeOf(const Seq& s);

// Expressions (TsqlExpressions.cpp).
Seq collapseCase(const Seq& in);
bool isCharType(const QString& t);
Node conversion(const TypeSpec& t, Seq x, std::optional<Seq> style, bool space, const QString& function);
Node mapCollation(const Node& name);
Seq rewriteCalls(const Seq& in);
bool isSetOperator(const Node& n);
void applyTop(Seq& s);

// '+', dates compared, collation; the whole rewrite of an expression (TsqlOperators.cpp).
bool isUnary(const Node& n);
Seq translateSeq(const Seq& in);

// Statements (TsqlStatements.cpp).
void applyChange(SqlCatalog& catalog, const CatalogChange& change);
int aliasStart(const Seq& item);
bool endsSelectList(const Node& n);
QVector<Output> translateStatement(const Seq& raw);

} // namespace tarvio::db::tsql
