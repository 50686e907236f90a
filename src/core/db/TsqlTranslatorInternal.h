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
const QSet<QString>& keywords();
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
bool wordChar(QChar c);
bool needsSpace(QChar a, QChar b);
QString renderSeq(const Seq& s, int* params = nullptr);
Seq buildTree(const QVector<Token>& tokens);
bool isNamePart(const Node& n);
Seq collapseNames(const Seq& in);
QString lastNamePart(const Node& n);
bool isTableHint(const Seq& kids);
Seq dropHints(const Seq& in);

// Columns and their types (TsqlColumns.cpp).
bool isTableName(const Node& n);
void noteTable(Context& c, const QString& table, const QString& alias);
void gatherTables(const Seq& s, Context& c);
CatalogColumn agreedColumn(const Context& c, const QStringList& tables, const QString& column, bool* found);
bool isColumnRef(const Node& n);
CatalogColumn columnOf(const Node& n);
ColumnType columnType(const Node& n);
VT exprType(const Node& n);
int numKindOf(const Node& n);
int scaleOf(const Node& n);
VT exprTypeOf(const Seq& s);

// Expressions (TsqlExpressions.cpp).
VT typeOf(const Seq& s);
VT mergedType(const QVector<Seq>& args);
void typeCaseResult(Node& c);
Seq collapseCase(const Seq& in);
QString datepartName(const Seq& arg, const QString& function);
TypeSpec parseTypeSpec(const Seq& s, const QString& function);
bool isCharType(const QString& t);
Node conversion(const TypeSpec& t, Seq x, std::optional<Seq> style, bool space, const QString& function);
std::optional<QString> numberText(const QString& text, bool integer);
Node rewriteCall(const Node& nameNode, const Node& argGroup);
bool isCallable(const Node& n);
Node mapCollation(const Node& name);
Seq rewriteCalls(const Seq& in);
bool isSetOperator(const Node& n);
void applyTop(Seq& s);

// '+', dates compared, collation; the whole rewrite of an expression (TsqlOperators.cpp).
bool isOperand(const Node& n);
bool isUnary(const Node& n);
bool canStartTerm(const Seq& s, int i);
Term parseTerm(const Seq& s, int& i);
bool single(const Seq& nodes);
bool numberLike(VT t);
Node chainNode(Seq nodes, VT type, bool concat);
Node rewriteChain(const QVector<Term>& terms, const QVector<Node>& ops);
Seq rewriteChains(const Seq& s);
bool isComparison(const Node& n);
bool isArithmetic(const Node& n);
bool standsAlone(const Seq& s, int i);
void asDateOf(Node& value, ColumnType column);
bool isDateValue(const Node& n);
ColumnType dateColumnAt(const Seq& s, int i);
void compareDates(Seq& s);
bool isPlainColumn(const Node& n);
Node withCollation(const Node& n);
bool hasExplicitCollation(const Node& n);
bool wantsCollation(const Node& n);
void collateComparisons(Seq& s);
bool endsList(const Node& n);
int collateList(Seq& s, int from, bool select);
bool resultsCompared(const Seq& s, int select, bool distinct);
void collateLists(Seq& s);
Seq translateSeq(const Seq& in);

// Statements (TsqlStatements.cpp).
void applyChange(SqlCatalog& catalog, const CatalogChange& change);
void noteChange(CatalogChange change);
bool isConstraintStart(const Node& n);
bool endsDefault(const Node& n);
Seq columnDefinition(const Seq& def, CatalogColumn* column);
QString identityColumn(const QVector<Seq>& defs);
int skipStorageOptions(const Seq& s, int i);
std::optional<Seq> tableConstraint(const Seq& def, const QString& identity);
QVector<Output> createTable(const Seq& stmt);
QVector<Output> alterTable(const Seq& stmt);
QVector<Output> createIndex(const Seq& stmt);
QVector<Output> dropIndex(const Seq& stmt);
QVector<Output> truncateTable(const Seq& stmt);
Seq asWritten(const Seq& value, const QString& table, const QString& column);
int aliasStart(const Seq& item);
bool endsSelectList(const Node& n);
void convertInsert(Seq& s);
void convertUpdate(Seq& s);
SqlCatalog::Columns viewColumns(const Seq& select, const Node* names);
QVector<Output> translateStatement(const Seq& raw);

} // namespace tarvio::db::tsql
