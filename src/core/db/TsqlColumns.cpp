// The columns a statement names, and the types the catalog gives them.
#include "core/db/TsqlTranslatorInternal.h"

namespace tarvio::db::tsql {

thread_local Context* t_context = nullptr;
thread_local int t_depth = 0;

bool isTableName(const Node& n) {
    return (n.kind == Node::Compound && n.name && !isOp(n.kids.last(), QLatin1String("*"))) ||
           isKind(n, TokenKind::QuotedName) || (isWord(n) && !isKeyword(n));
}

namespace {

void noteTable(Context& c, const QString& table, const QString& alias) {
    c.tables.append(table);
    c.aliases[table.toLower()].append(table);
    if (!alias.isEmpty())
        c.aliases[alias.toLower()].append(table);
}

} // namespace

// Subqueries count too: a name resolves through every table of the statement.
void gatherTables(const Seq& s, Context& c) {
    for (int i = 0; i < s.size(); ++i) {
        if (isGroup(s[i])) {
            gatherTables(s[i].kids, c);
            continue;
        }
        const bool from = isWord(s[i], QLatin1String("from"));
        if (!(from || isWord(s[i], QLatin1String("join")) || isWord(s[i], QLatin1String("update")) ||
              isWord(s[i], QLatin1String("into"))))
            continue;
        int j = i + 1;
        while (j < s.size() && isTableName(s[j])) {
            const QString table = lastNamePart(s[j]);
            int k = j + 1;
            if (isWordAt(s, k, QLatin1String("as")))
                ++k;
            QString alias;
            if (k < s.size() && (isKind(s[k], TokenKind::QuotedName) || (isWord(s[k]) && !isKeyword(s[k]))))
                alias = s[k++].tok.text;
            noteTable(c, table, alias);
            if (!(from && k + 1 < s.size() && isKind(s[k], TokenKind::Comma)))
                break;
            j = k + 1;
        }
    }
}

namespace {

// The column all these tables agree a name stands for (those without it aside); its
// type is Unknown when they disagree.
CatalogColumn agreedColumn(const Context& c, const QStringList& tables, const QString& column, bool* found) {
    CatalogColumn agreed;
    *found = false;
    for (const QString& t : tables) {
        const CatalogColumn* col = c.catalog.find(t, column);
        if (!col || col->type == ColumnType::Unknown)
            continue;
        if (*found && col->type != agreed.type)
            return {};
        if (!*found)
            agreed = *col;
        *found = true;
    }
    return agreed;
}

} // namespace

bool isColumnRef(const Node& n) {
    return isTableName(n) && !isWord(n, QLatin1String("null"));
}

namespace {

// The declared column a name stands for, when the catalog tells it.
CatalogColumn columnOf(const Node& n) {
    const Context* c = t_context;
    if (!c || !isColumnRef(n))
        return {};
    bool found = false;
    if (n.kind == Node::Compound) {
        const QString column = n.kids.last().tok.text;
        const QString qualifier = n.kids[n.kids.size() - 3].tok.text;
        QStringList tables = c->aliases.value(qualifier.toLower());
        if (tables.isEmpty())
            tables << qualifier;
        return agreedColumn(*c, tables, column, &found);
    }
    const CatalogColumn col = agreedColumn(*c, c->tables, n.tok.text, &found);
    if (found)
        return col;
    for (const QString& table : c->tables)
        if (c->catalog.hasTable(table))
            return {}; // the statement's tables are known and none has it
    return CatalogColumn{QString(), c->catalog.anyTableColumn(n.tok.text)}; // its scale untold
}

} // namespace

ColumnType columnType(const Node& n) {
    return columnOf(n).type;
}

// What a value's type is, from the text or the column it names.
VT exprType(const Node& n) {
    if (n.type != VT::Unknown || !isColumnRef(n))
        return n.type;
    const ColumnType t = columnType(n);
    if (t == ColumnType::Text)
        return VT::String;
    if (isNumericType(t))
        return VT::Number;
    if (isDateType(t))
        return VT::Date;
    return VT::Unknown;
}

int numKindOf(const Node& n) {
    if (n.num != NoNumKind)
        return n.num;
    if (!isColumnRef(n))
        return NoNumKind;
    const CatalogColumn c = columnOf(n);
    if (c.type == ColumnType::Float)
        return FloatNum;
    if (c.type == ColumnType::Real && !c.name.isEmpty())
        return c.money ? MoneyNum : DecimalNum;
    return NoNumKind;
}

// Digits after the point of an exact number: its literal's, its conversion's or its column's.
int scaleOf(const Node& n) {
    if (n.num != NoNumKind)
        return n.scale;
    return isColumnRef(n) ? columnOf(n).scale : 0;
}

VT exprTypeOf(const Seq& s) {
    return s.size() == 1 ? exprType(s[0]) : VT::Unknown;
}

} // namespace tarvio::db::tsql
