// SQL Server dialect → SQLite. The text is tokenized and parsed into a tree of
// parenthesised groups; every rewrite works on that tree, so string literals and
// quoted names are never touched. Expressions are only parsed as far as needed
// to find the operands of '+' and the arguments of the functions that change.
#include "core/db/TsqlTranslator.h"

#include "core/db/SqlCatalog.h"
#include "core/db/SqliteFunctions.h"
#include "core/db/TsqlLexer.h"

#include <QSet>
#include <optional>

namespace tarvio::db {

namespace {

using tsql::Token;
using tsql::TokenKind;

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

// ---------------------------------------------------------------- building blocks

bool isWord(const Node& n) {
    return n.kind == Node::Leaf && n.tok.kind == TokenKind::Word;
}
bool isWord(const Node& n, QLatin1String w) {
    return isWord(n) && n.tok.text.compare(w, Qt::CaseInsensitive) == 0;
}
bool isWordAt(const Seq& s, int i, QLatin1String w) {
    return i >= 0 && i < s.size() && isWord(s[i], w);
}
bool isOp(const Node& n, QLatin1String op) {
    return n.kind == Node::Leaf && n.tok.kind == TokenKind::Operator && n.tok.text == op;
}
bool isKind(const Node& n, TokenKind k) {
    return n.kind == Node::Leaf && n.tok.kind == k;
}
bool isGroup(const Node& n) {
    return n.kind == Node::Group;
}
bool isGroupAt(const Seq& s, int i) {
    return i >= 0 && i < s.size() && isGroup(s[i]);
}
QString lowerText(const Node& n) {
    return n.tok.text.toLower();
}

const QSet<QString>& keywords() {
    static const QSet<QString> k = {
        QStringLiteral("add"),          QStringLiteral("all"),        QStringLiteral("alter"),
        QStringLiteral("and"),          QStringLiteral("any"),        QStringLiteral("as"),
        QStringLiteral("asc"),          QStringLiteral("between"),    QStringLiteral("by"),
        QStringLiteral("case"),         QStringLiteral("check"),      QStringLiteral("clustered"),
        QStringLiteral("collate"),      QStringLiteral("column"),     QStringLiteral("constraint"),
        QStringLiteral("create"),       QStringLiteral("cross"),      QStringLiteral("default"),
        QStringLiteral("delete"),       QStringLiteral("desc"),       QStringLiteral("distinct"),
        QStringLiteral("drop"),         QStringLiteral("else"),       QStringLiteral("end"),
        QStringLiteral("escape"),       QStringLiteral("except"),     QStringLiteral("exists"),
        QStringLiteral("for"),          QStringLiteral("foreign"),    QStringLiteral("from"),
        QStringLiteral("full"),         QStringLiteral("group"),      QStringLiteral("having"),
        QStringLiteral("identity"),     QStringLiteral("in"),         QStringLiteral("index"),
        QStringLiteral("inner"),        QStringLiteral("insert"),     QStringLiteral("intersect"),
        QStringLiteral("into"),         QStringLiteral("is"),         QStringLiteral("join"),
        QStringLiteral("key"),          QStringLiteral("left"),       QStringLiteral("like"),
        QStringLiteral("nonclustered"), QStringLiteral("not"),        QStringLiteral("of"),
        QStringLiteral("on"),           QStringLiteral("or"),         QStringLiteral("order"),
        QStringLiteral("outer"),        QStringLiteral("over"),       QStringLiteral("percent"),
        QStringLiteral("primary"),      QStringLiteral("references"), QStringLiteral("right"),
        QStringLiteral("select"),       QStringLiteral("set"),        QStringLiteral("some"),
        QStringLiteral("table"),        QStringLiteral("then"),       QStringLiteral("to"),
        QStringLiteral("top"),          QStringLiteral("truncate"),   QStringLiteral("union"),
        QStringLiteral("unique"),       QStringLiteral("update"),     QStringLiteral("values"),
        QStringLiteral("view"),         QStringLiteral("when"),       QStringLiteral("where"),
        QStringLiteral("with"),
    };
    return k;
}
bool isKeyword(const Node& n) {
    return isWord(n) && keywords().contains(lowerText(n));
}

Node leaf(TokenKind kind, const QString& text, bool space) {
    Node n;
    n.tok.kind = kind;
    n.tok.text = text;
    n.space = space;
    if (kind == TokenKind::String) {
        n.type = VT::String;
    } else if (kind == TokenKind::Number) {
        n.type = VT::Number;
        if (n.tok.text.startsWith('$')) {
            n.tok.text.remove(0, 1);
            n.num = MoneyNum;
        } else if (n.tok.text.contains('e', Qt::CaseInsensitive)) {
            n.num = FloatNum;
        } else if (const qsizetype dot = n.tok.text.indexOf('.'); dot >= 0) {
            n.num = DecimalNum;
            n.scale = int(n.tok.text.size() - dot - 1);
        }
    }
    return n;
}
Node word(const QString& text, bool space = true) {
    return leaf(TokenKind::Word, text, space);
}
Node stringLit(const QString& text, bool space = true) {
    return leaf(TokenKind::String, text, space);
}
Node number(int value, bool space = true) {
    return leaf(TokenKind::Number, QString::number(value), space);
}
Node op(const QString& text, bool space = true) {
    return leaf(TokenKind::Operator, text, space);
}
Node comma() {
    return leaf(TokenKind::Comma, QStringLiteral(","), false);
}

void setSpace(Seq& s, bool space) {
    if (!s.isEmpty())
        s[0].space = space;
}

Node group(Seq kids, bool space) {
    Node g;
    g.kind = Node::Group;
    setSpace(kids, false);
    g.kids = std::move(kids);
    g.space = space;
    return g;
}

Node compound(Seq parts, bool space, VT type, bool atomic) {
    Node c;
    c.kind = Node::Compound;
    c.kids = std::move(parts);
    c.space = space;
    c.type = type;
    c.atomic = atomic;
    return c;
}

Seq joinArgs(QVector<Seq> args) {
    Seq kids;
    for (int i = 0; i < args.size(); ++i) {
        if (i > 0)
            kids.append(comma());
        setSpace(args[i], i > 0);
        kids += args[i];
    }
    return kids;
}

Node call(const QString& name, QVector<Seq> args, bool space, VT type) {
    Node c;
    c.kind = Node::Call;
    c.tok.kind = TokenKind::Word;
    c.tok.text = name;
    c.kids = joinArgs(std::move(args));
    c.space = space;
    c.type = type;
    return c;
}

QVector<Seq> splitArgs(const Seq& kids) {
    QVector<Seq> args;
    if (kids.isEmpty())
        return args;
    args.append(Seq());
    for (const Node& n : kids) {
        if (isKind(n, TokenKind::Comma))
            args.append(Seq());
        else
            args.last().append(n);
    }
    return args;
}

bool containsParam(const Seq& s) {
    for (const Node& n : s)
        if (isKind(n, TokenKind::Param) || containsParam(n.kids))
            return true;
    return false;
}

// ---------------------------------------------------------------- rendering

bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$';
}

// Two pieces written side by side must not fuse into another token.
bool needsSpace(QChar a, QChar b) {
    if (wordChar(a) && (wordChar(b) || b == '\'' || b == '"'))
        return true;
    if ((a == '\'' && b == '\'') || (a == '"' && b == '"'))
        return true;
    if ((a == '-' && b == '-') || (a == '/' && b == '*') || (a == '*' && b == '/'))
        return true;
    if (a == '?' && b.isDigit())
        return true;
    static const QString joiners = QStringLiteral("<>=!|");
    return joiners.contains(a) && joiners.contains(b);
}

class Renderer {
public:
    QString text;
    int params = 0;

    void seq(const Seq& s, bool firstSpace) {
        for (int i = 0; i < s.size(); ++i)
            node(s[i], i == 0 ? firstSpace : s[i].space);
    }

    void node(const Node& n, bool space) {
        switch (n.kind) {
        case Node::Leaf:
            leafNode(n, space);
            break;
        case Node::Group:
            piece(QStringLiteral("("), space);
            seq(n.kids, !n.kids.isEmpty() && n.kids[0].space);
            piece(QStringLiteral(")"), false);
            break;
        case Node::Call:
            piece(n.tok.text, space);
            piece(QStringLiteral("("), false);
            seq(n.kids, !n.kids.isEmpty() && n.kids[0].space);
            piece(QStringLiteral(")"), false);
            break;
        case Node::Compound:
            seq(n.kids, space);
            break;
        }
    }

private:
    void piece(const QString& p, bool space) {
        if (!text.isEmpty() && !p.isEmpty() && (space || needsSpace(text.back(), p.front())))
            text += ' ';
        text += p;
    }

    void leafNode(const Node& n, bool space) {
        QString t = n.tok.text;
        switch (n.tok.kind) {
        case TokenKind::QuotedName:
            t = '"' + t.replace('"', QStringLiteral("\"\"")) + '"';
            break;
        case TokenKind::String:
            t = '\'' + t.replace('\'', QStringLiteral("''")) + '\'';
            break;
        case TokenKind::Param:
            ++params;
            break;
        default:
            break;
        }
        piece(t, space);
    }
};

QString renderSeq(const Seq& s, int* params = nullptr) {
    Renderer r;
    r.seq(s, false);
    if (params)
        *params = r.params;
    return r.text;
}

// ---------------------------------------------------------------- tree

Seq buildTree(const QVector<Token>& tokens) {
    QVector<Seq> stack{Seq()};
    QVector<Node> opens;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Open) {
            Node g;
            g.kind = Node::Group;
            g.tok = t;
            g.space = t.spaceBefore;
            opens.append(g);
            stack.append(Seq());
            if (opens.size() > kMaxNesting)
                throw Failure{QStringLiteral("Parênteses aninhados demais (mais de %1) na posição %2.")
                                  .arg(kMaxNesting)
                                  .arg(t.position + 1)};
        } else if (t.kind == TokenKind::Close) {
            if (opens.isEmpty())
                throw Failure{QStringLiteral("Parêntese ')' sem '(' correspondente na posição %1.")
                                  .arg(t.position + 1)};
            Node g = opens.takeLast();
            g.kids = stack.takeLast();
            stack.last().append(g);
        } else {
            Node n = leaf(t.kind, t.text, t.spaceBefore);
            n.tok.position = t.position;
            if (t.kind == TokenKind::Word && t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
                n.type = VT::Null;
            stack.last().append(n);
        }
    }
    if (!opens.isEmpty())
        throw Failure{QStringLiteral("Parêntese '(' sem ')' correspondente na posição %1.")
                          .arg(opens.last().tok.position + 1)};
    return stack.first();
}

// ---------------------------------------------------------------- names and hints

bool isNamePart(const Node& n) {
    return isKind(n, TokenKind::QuotedName) || (isWord(n) && !isKeyword(n));
}

// a.b, [a].[b], t.* become one node; a leading dbo. is dropped (SQLite has no schemas of that name).
Seq collapseNames(const Seq& in) {
    Seq out;
    for (int i = 0; i < in.size(); ++i) {
        if (!(isNamePart(in[i]) && i + 1 < in.size() && isKind(in[i + 1], TokenKind::Dot))) {
            out.append(in[i]);
            continue;
        }
        Seq parts{in[i]};
        int j = i + 1;
        while (j + 1 < in.size() && isKind(in[j], TokenKind::Dot) &&
               (isNamePart(in[j + 1]) || isOp(in[j + 1], QLatin1String("*")))) {
            parts.append(in[j]);
            parts.append(in[j + 1]);
            j += 2;
            if (isOp(parts.last(), QLatin1String("*")))
                break;
        }
        if (parts.size() == 1) {
            out.append(in[i]);
            continue;
        }
        const bool space = in[i].space;
        if (parts.size() >= 3 && parts[0].tok.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            parts.remove(0, 2);
        for (Node& p : parts)
            p.space = false;
        if (parts.size() == 1) {
            parts[0].space = space;
            out.append(parts[0]);
        } else {
            Node c = compound(parts, space, VT::Unknown, true);
            c.name = true;
            out.append(c);
        }
        i = j - 1;
    }
    return out;
}

QString lastNamePart(const Node& n) {
    return n.kind == Node::Compound ? n.kids.last().tok.text : n.tok.text;
}

bool isTableHint(const Seq& kids) {
    static const QSet<QString> hints = {
        QStringLiteral("nolock"),   QStringLiteral("readuncommitted"), QStringLiteral("readcommitted"),
        QStringLiteral("readpast"), QStringLiteral("repeatableread"),  QStringLiteral("serializable"),
        QStringLiteral("updlock"),  QStringLiteral("rowlock"),         QStringLiteral("paglock"),
        QStringLiteral("tablock"),  QStringLiteral("tablockx"),        QStringLiteral("holdlock"),
        QStringLiteral("nowait"),   QStringLiteral("xlock"),
    };
    if (kids.isEmpty())
        return false;
    for (const Node& n : kids)
        if (!isKind(n, TokenKind::Comma) && !(isWord(n) && hints.contains(lowerText(n))))
            return false;
    return true;
}

// Table hints (locking) mean nothing to SQLite: "with (nolock)" and "(nolock)" go.
Seq dropHints(const Seq& in) {
    Seq out;
    for (int i = 0; i < in.size(); ++i) {
        if (isWord(in[i], QLatin1String("with")) && isGroupAt(in, i + 1) && isTableHint(in[i + 1].kids)) {
            ++i;
            continue;
        }
        if (isGroup(in[i]) && i > 0 && isNamePart(in[i - 1]) && isTableHint(in[i].kids))
            continue;
        out.append(in[i]);
    }
    return out;
}

// ---------------------------------------------------------------- columns and their types

// What the statement being translated can tell about its columns: the catalog, and
// the tables its FROM, JOIN, UPDATE and INTO clauses name, by alias.
struct Context {
    SqlCatalog catalog;
    QHash<QString, QStringList> aliases; // lower-case alias or table name -> tables
    QStringList tables;
    QVector<CatalogChange> changes;
};
thread_local Context* t_context = nullptr;
thread_local int t_depth = 0; // nesting of the expression being rewritten

bool isTableName(const Node& n) {
    return (n.kind == Node::Compound && n.name && !isOp(n.kids.last(), QLatin1String("*"))) ||
           isKind(n, TokenKind::QuotedName) || (isWord(n) && !isKeyword(n));
}

void noteTable(Context& c, const QString& table, const QString& alias) {
    c.tables.append(table);
    c.aliases[table.toLower()].append(table);
    if (!alias.isEmpty())
        c.aliases[alias.toLower()].append(table);
}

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

bool isColumnRef(const Node& n) {
    return isTableName(n) && !isWord(n, QLatin1String("null"));
}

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

// ---------------------------------------------------------------- expressions

Seq translateSeq(const Seq& in);

VT typeOf(const Seq& s) {
    return s.size() == 1 ? s[0].type : VT::Unknown;
}

VT mergedType(const QVector<Seq>& args) {
    bool allNumber = !args.isEmpty(), allDate = !args.isEmpty();
    for (const Seq& a : args) {
        const VT t = typeOf(a);
        if (t == VT::String)
            return VT::String;
        allNumber = allNumber && (t == VT::Number || t == VT::Null);
        allDate = allDate && (t == VT::Date || t == VT::Null);
    }
    return allNumber ? VT::Number : allDate ? VT::Date : VT::Unknown;
}

// A case's results take the number type of highest precedence among them: an int and
// a decimal(10,2) give a decimal(10,2), so the int is written with two decimals too.
void typeCaseResult(Node& c) {
    const Seq& parts = c.kids;
    int kind = NoNumKind, scale = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (!isWord(parts[i], QLatin1String("then")) && !isWord(parts[i], QLatin1String("else")))
            continue;
        int j = i + 1;
        while (j < parts.size() && !isWord(parts[j], QLatin1String("when")) &&
               !isWord(parts[j], QLatin1String("else")) && !isWord(parts[j], QLatin1String("end")))
            ++j;
        if (j != i + 2)
            return;
        const Node& r = parts[i + 1];
        const VT t = exprType(r);
        if (t == VT::Null)
            continue;
        if (t != VT::Number)
            return;
        const int k = numKindOf(r);
        if (k == FloatNum || (k == MoneyNum && kind != FloatNum))
            kind = k;
        else if (k == DecimalNum && kind == NoNumKind)
            kind = DecimalNum;
        if (k == DecimalNum)
            scale = qMax(scale, scaleOf(r));
    }
    if (kind == NoNumKind)
        return;
    c.type = VT::Number;
    c.num = kind;
    c.scale = scale;
}

Seq collapseCase(const Seq& in) {
    Seq out;
    for (int i = 0; i < in.size(); ++i) {
        if (!isWord(in[i], QLatin1String("case"))) {
            out.append(in[i]);
            continue;
        }
        int depth = 0, j = i;
        for (; j < in.size(); ++j) {
            if (isWord(in[j], QLatin1String("case")))
                ++depth;
            else if (isWord(in[j], QLatin1String("end")) && --depth == 0)
                break;
        }
        if (j >= in.size()) {
            out.append(in[i]);
            continue;
        }
        Seq parts{in[i]};
        parts += translateSeq(in.mid(i + 1, j - i - 1));
        parts.append(in[j]);
        out.append(compound(parts, in[i].space, VT::Unknown, true));
        typeCaseResult(out.last());
        i = j;
    }
    return out;
}

QString datepartName(const Seq& arg, const QString& function) {
    static const QHash<QString, QString> parts = {
        {QStringLiteral("year"), QStringLiteral("year")},
        {QStringLiteral("yy"), QStringLiteral("year")},
        {QStringLiteral("yyyy"), QStringLiteral("year")},
        {QStringLiteral("quarter"), QStringLiteral("quarter")},
        {QStringLiteral("qq"), QStringLiteral("quarter")},
        {QStringLiteral("q"), QStringLiteral("quarter")},
        {QStringLiteral("month"), QStringLiteral("month")},
        {QStringLiteral("mm"), QStringLiteral("month")},
        {QStringLiteral("m"), QStringLiteral("month")},
        {QStringLiteral("dayofyear"), QStringLiteral("dayofyear")},
        {QStringLiteral("dy"), QStringLiteral("dayofyear")},
        {QStringLiteral("y"), QStringLiteral("dayofyear")},
        {QStringLiteral("day"), QStringLiteral("day")},
        {QStringLiteral("dd"), QStringLiteral("day")},
        {QStringLiteral("d"), QStringLiteral("day")},
        {QStringLiteral("week"), QStringLiteral("week")},
        {QStringLiteral("wk"), QStringLiteral("week")},
        {QStringLiteral("ww"), QStringLiteral("week")},
        {QStringLiteral("weekday"), QStringLiteral("weekday")},
        {QStringLiteral("dw"), QStringLiteral("weekday")},
        {QStringLiteral("w"), QStringLiteral("weekday")},
        {QStringLiteral("hour"), QStringLiteral("hour")},
        {QStringLiteral("hh"), QStringLiteral("hour")},
        {QStringLiteral("minute"), QStringLiteral("minute")},
        {QStringLiteral("mi"), QStringLiteral("minute")},
        {QStringLiteral("n"), QStringLiteral("minute")},
        {QStringLiteral("second"), QStringLiteral("second")},
        {QStringLiteral("ss"), QStringLiteral("second")},
        {QStringLiteral("s"), QStringLiteral("second")},
        {QStringLiteral("millisecond"), QStringLiteral("millisecond")},
        {QStringLiteral("ms"), QStringLiteral("millisecond")},
    };
    if (arg.size() == 1 && arg[0].kind == Node::Leaf &&
        (arg[0].tok.kind == TokenKind::Word || arg[0].tok.kind == TokenKind::QuotedName ||
         arg[0].tok.kind == TokenKind::String)) {
        const auto it = parts.constFind(arg[0].tok.text.toLower());
        if (it != parts.constEnd())
            return *it;
    }
    throw Failure{
        QStringLiteral("'%1' não é uma parte de data válida para %2.").arg(renderSeq(arg), function)};
}

struct TypeSpec {
    QString name; // lower case
    QStringList args;
};

TypeSpec parseTypeSpec(const Seq& s, const QString& function) {
    TypeSpec t;
    int i = 0;
    while (i < s.size() && (isWord(s[i]) || isKind(s[i], TokenKind::QuotedName))) {
        t.name += (t.name.isEmpty() ? QString() : QStringLiteral(" ")) + s[i].tok.text.toLower();
        ++i;
    }
    if (i < s.size() && isGroup(s[i])) {
        for (const Seq& a : splitArgs(s[i].kids))
            t.args.append(renderSeq(a).toLower());
        ++i;
    }
    if (t.name.isEmpty() || i != s.size())
        throw Failure{QStringLiteral("Tipo de dados inválido em %1: %2").arg(function, renderSeq(s))};
    return t;
}

bool isCharType(const QString& t) {
    static const QSet<QString> types = {QStringLiteral("char"),      QStringLiteral("nchar"),
                                        QStringLiteral("varchar"),   QStringLiteral("nvarchar"),
                                        QStringLiteral("text"),      QStringLiteral("ntext"),
                                        QStringLiteral("character"), QStringLiteral("sysname")};
    return types.contains(t);
}

// convert(type, x[, style]) and cast(x as type) share one mapping onto the function pack.
Node conversion(const TypeSpec& t, Seq x, std::optional<Seq> style, bool space, const QString& function) {
    const QString& n = t.name;
    if (isCharType(n)) {
        const bool fixed =
            n == QLatin1String("char") || n == QLatin1String("nchar") || n == QLatin1String("character");
        int length = 30; // the length of a conversion that names none
        if (n == QLatin1String("text") || n == QLatin1String("ntext"))
            length = 0;
        else if (n == QLatin1String("sysname"))
            length = 128;
        if (!t.args.isEmpty()) {
            bool ok = false;
            length = t.args[0] == QLatin1String("max") ? 0 : t.args[0].toInt(&ok);
            if (t.args[0] != QLatin1String("max") && (!ok || length <= 0))
                throw Failure{QStringLiteral("Tamanho inválido em %1: %2").arg(function, t.args[0])};
        }
        // A number's text depends on its type: floats in six digits, money in two decimals,
        // a decimal with its scale.
        const int kind = x.size() == 1 ? numKindOf(x[0]) : NoNumKind;
        if (kind != NoNumKind && (!style || kind != DecimalNum)) {
            const Seq arg = kind == DecimalNum ? Seq{number(scaleOf(x[0]))} : style ? *style : Seq{number(0)};
            return call(QStringLiteral("tsql_numtext"),
                        {x, Seq{number(length)}, Seq{number(fixed ? 1 : 0)}, Seq{number(kind)}, arg}, space,
                        VT::String);
        }
        // A time in a style of hh:mi:ss (8, 108, and 20, 120, which have no date to
        // write) is its hours, minutes and seconds, without the fraction.
        if (style && x.size() == 1 && x[0].kind == Node::Call &&
            x[0].tok.text == QLatin1String("tsql_time") && style->size() == 1 &&
            isKind((*style)[0], TokenKind::Number)) {
            static const QSet<QString> hms = {QStringLiteral("8"), QStringLiteral("108"),
                                              QStringLiteral("20"), QStringLiteral("120")};
            if (hms.contains((*style)[0].tok.text)) {
                Node hora = x[0];
                hora.space = false;
                const Node segundos = call(QStringLiteral("substr"),
                                           {Seq{hora}, Seq{number(1)}, Seq{number(8)}}, false, VT::String);
                return call(fixed ? QStringLiteral("tsql_char") : QStringLiteral("tsql_varchar"),
                            {Seq{segundos}, Seq{number(length)}}, space, VT::String);
            }
        }
        // A date without a style takes the default one of its type.
        if (!style && x.size() == 1) {
            const Node& v = x[0];
            const ColumnType ct = isColumnRef(v) ? columnType(v) : ColumnType::Unknown;
            if (ct == ColumnType::Date || (v.kind == Node::Call && v.tok.text == QLatin1String("tsql_date")))
                style = Seq{number(23)};
            else if (ct == ColumnType::DateTime || v.type == VT::Date)
                style = Seq{number(0)};
        }
        QVector<Seq> args{x};
        if (length != 30 || fixed || style)
            args.append(Seq{number(length)});
        if (style)
            args.append(*style);
        return call(fixed ? QStringLiteral("tsql_char") : QStringLiteral("tsql_varchar"), args, space,
                    VT::String);
    }
    QVector<Seq> args{x};
    if (style)
        args.append(*style);
    if (n == QLatin1String("smalldatetime"))
        return call(QStringLiteral("tsql_smalldatetime"), args, space, VT::Date);
    if (n == QLatin1String("datetime") || n == QLatin1String("datetime2") ||
        n == QLatin1String("datetimeoffset"))
        return call(QStringLiteral("tsql_datetime"), args, space, VT::Date);
    if (n == QLatin1String("date"))
        return call(QStringLiteral("tsql_date"), args, space, VT::Date);
    if (n == QLatin1String("time")) {
        // The text of a time has as many digits after the seconds as its precision.
        bool ok = false;
        const int precision = t.args.isEmpty() ? 7 : t.args[0].toInt(&ok);
        if (!t.args.isEmpty() && (!ok || precision < 0 || precision > 7))
            throw Failure{QStringLiteral("Precisão inválida em %1: %2").arg(function, t.args[0])};
        if (!style)
            args.append(Seq{word(QStringLiteral("NULL"))});
        args.append(Seq{number(precision)});
        return call(QStringLiteral("tsql_time"), args, space, VT::Unknown);
    }
    if (n == QLatin1String("int") || n == QLatin1String("integer") || n == QLatin1String("bigint") ||
        n == QLatin1String("smallint") || n == QLatin1String("tinyint")) {
        // Money rounds to a whole number; other types lose their fraction.
        if (x.size() == 1 && numKindOf(x[0]) == MoneyNum)
            return call(QStringLiteral("tsql_numeric"), {x, Seq{number(0)}}, space, VT::Number);
        return call(QStringLiteral("tsql_int"), {x}, space, VT::Number);
    }
    if (n == QLatin1String("numeric") || n == QLatin1String("decimal") || n == QLatin1String("dec")) {
        const int scale = t.args.size() >= 2 ? t.args[1].toInt() : 0;
        Node c = call(QStringLiteral("tsql_numeric"), {x, Seq{number(scale)}}, space, VT::Number);
        c.num = DecimalNum;
        c.scale = scale;
        return c;
    }
    if (n == QLatin1String("money") || n == QLatin1String("smallmoney")) {
        Node c = call(QStringLiteral("tsql_numeric"), {x, Seq{number(4)}}, space, VT::Number);
        c.num = MoneyNum;
        return c;
    }
    if (n == QLatin1String("float") || n == QLatin1String("real") || n == QLatin1String("double precision")) {
        Node c = call(QStringLiteral("tsql_float"), {x}, space, VT::Number);
        c.num = FloatNum;
        return c;
    }
    if (n == QLatin1String("bit"))
        return call(QStringLiteral("tsql_bit"), {x}, space, VT::Number);
    QString target;
    if (n == QLatin1String("uniqueidentifier") || n == QLatin1String("xml"))
        target = QStringLiteral("TEXT");
    else if (n == QLatin1String("binary") || n == QLatin1String("varbinary") || n == QLatin1String("image"))
        target = QStringLiteral("BLOB");
    else
        throw Failure{QStringLiteral("Tipo de dados não suportado em %1: %2").arg(function, n)};
    setSpace(x, false);
    Seq inner = x;
    inner.append(word(QStringLiteral("AS")));
    inner.append(word(target));
    return compound({word(QStringLiteral("CAST"), space), group(inner, false)}, space, VT::Unknown, true);
}

// A text as SQL Server converts it to a number column's type: blanks are 0.
std::optional<QString> numberText(const QString& text, bool integer) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    bool digit = false;
    for (QChar ch : t) {
        if (ch.isDigit() && ch.unicode() < 128)
            digit = true;
        else if (!QStringLiteral("+-.eE").contains(ch) || (integer && ch != '+' && ch != '-'))
            return std::nullopt;
    }
    bool ok = false;
    t.toDouble(&ok);
    if (!digit || !ok)
        return std::nullopt;
    return t;
}

Node rewriteCall(const Node& nameNode, const Node& argGroup) {
    const bool space = nameNode.space;
    const bool plainName = nameNode.kind == Node::Leaf;
    const QString fname = plainName ? lowerText(nameNode) : QString();
    const QVector<Seq> raw = splitArgs(argGroup.kids);
    auto need = [&](int min, int max) {
        if (raw.size() < min || raw.size() > max)
            throw Failure{QStringLiteral("Número de argumentos inválido para %1.").arg(nameNode.tok.text)};
    };
    auto translated = [&](int from = 0) {
        QVector<Seq> out;
        for (int i = from; i < raw.size(); ++i)
            out.append(translateSeq(raw[i]));
        return out;
    };
    auto renamed = [&](const QString& to, VT type, int min, int max) {
        need(min, max);
        return call(to, translated(), space, type);
    };
    auto withPart = [&](const QString& to, VT type, int args) {
        need(args, args);
        QVector<Seq> out{Seq{stringLit(datepartName(raw[0], nameNode.tok.text), false)}};
        out += translated(1);
        return call(to, out, space, type);
    };

    if (fname == QLatin1String("isnull")) {
        need(2, 2);
        QVector<Seq> a = translated();
        // The result has the first argument's type: a text fallback is converted to it.
        if (a[0].size() == 1 && a[1].size() == 1 && isKind(a[1][0], TokenKind::String)) {
            const ColumnType ct = columnType(a[0][0]);
            if (isNumericType(ct)) {
                if (const auto n = numberText(a[1][0].tok.text, ct == ColumnType::Integer))
                    a[1][0] = leaf(TokenKind::Number, *n, a[1][0].space);
            } else if (isDateType(ct)) {
                if (const auto d = canonicalDateText(a[1][0].tok.text, ct == ColumnType::Date))
                    a[1][0].tok.text = *d;
            }
        }
        const VT first = exprTypeOf(a[0]);
        Node c = call(QStringLiteral("ifnull"), a, space, first != VT::Unknown ? first : mergedType(a));
        c.num = a[0].size() == 1 ? numKindOf(a[0][0]) : NoNumKind;
        c.scale = a[0].size() == 1 ? scaleOf(a[0][0]) : 0;
        return c;
    }
    if (fname == QLatin1String("coalesce")) {
        const QVector<Seq> a = translated();
        // The type of highest precedence wins: a number among texts makes them numbers.
        bool text = false, numeric = false, fraction = false;
        for (const Seq& arg : a) {
            const VT t = exprTypeOf(arg);
            text = text || t == VT::String;
            numeric = numeric || t == VT::Number;
            fraction = fraction || (t == VT::Number && arg.size() == 1 && numKindOf(arg[0]) != NoNumKind) ||
                       (t == VT::Number && arg.size() == 1 && isColumnRef(arg[0]) &&
                        columnType(arg[0]) != ColumnType::Integer);
        }
        Node c = call(nameNode.tok.text, a, false, mergedType(a));
        if (text && numeric)
            return call(fraction ? QStringLiteral("tsql_float") : QStringLiteral("tsql_int"), {Seq{c}}, space,
                        VT::Number);
        c.space = space;
        return c;
    }
    if (fname == QLatin1String("getdate") || fname == QLatin1String("sysdatetime"))
        return renamed(QStringLiteral("tsql_getdate"), VT::Date, 0, 0);
    if (fname == QLatin1String("getutcdate") || fname == QLatin1String("sysutcdatetime")) {
        need(0, 0);
        return call(QStringLiteral("datetime"), {Seq{stringLit(QStringLiteral("now"), false)}}, space,
                    VT::Date);
    }
    if (fname == QLatin1String("convert") || fname == QLatin1String("try_convert")) {
        need(2, 3);
        std::optional<Seq> style;
        if (raw.size() == 3)
            style = translateSeq(raw[2]);
        return conversion(parseTypeSpec(raw[0], nameNode.tok.text), translateSeq(raw[1]), style, space,
                          nameNode.tok.text);
    }
    if (fname == QLatin1String("cast") || fname == QLatin1String("try_cast")) {
        need(1, 1);
        int as = -1;
        for (int i = 0; i < raw[0].size(); ++i)
            if (isWord(raw[0][i], QLatin1String("as")))
                as = i;
        if (as <= 0 || as == raw[0].size() - 1)
            throw Failure{QStringLiteral("CAST sem AS: %1").arg(renderSeq(raw[0]))};
        return conversion(parseTypeSpec(raw[0].mid(as + 1), nameNode.tok.text),
                          translateSeq(raw[0].mid(0, as)), std::nullopt, space, nameNode.tok.text);
    }
    if (fname == QLatin1String("datediff") || fname == QLatin1String("datediff_big"))
        return withPart(QStringLiteral("tsql_datediff"), VT::Number, 3);
    if (fname == QLatin1String("dateadd"))
        return withPart(QStringLiteral("tsql_dateadd"), VT::Date, 3);
    if (fname == QLatin1String("datepart"))
        return withPart(QStringLiteral("tsql_datepart"), VT::Number, 2);
    if (fname == QLatin1String("datename"))
        return withPart(QStringLiteral("tsql_datename"), VT::String, 2);
    if (fname == QLatin1String("day") || fname == QLatin1String("month") || fname == QLatin1String("year")) {
        need(1, 1);
        QVector<Seq> out{Seq{stringLit(fname, false)}};
        out += translated();
        return call(QStringLiteral("tsql_datepart"), out, space, VT::Number);
    }
    if (fname == QLatin1String("len"))
        return renamed(QStringLiteral("tsql_len"), VT::Number, 1, 1);
    if (fname == QLatin1String("charindex"))
        return renamed(QStringLiteral("tsql_charindex"), VT::Number, 2, 3);
    if (fname == QLatin1String("left"))
        return renamed(QStringLiteral("tsql_left"), VT::String, 2, 2);
    if (fname == QLatin1String("right"))
        return renamed(QStringLiteral("tsql_right"), VT::String, 2, 2);
    if (fname == QLatin1String("substring"))
        return renamed(QStringLiteral("tsql_substring"), VT::String, 3, 3);
    if (fname == QLatin1String("isnumeric"))
        return renamed(QStringLiteral("tsql_isnumeric"), VT::Number, 1, 1);
    if (fname == QLatin1String("space"))
        return renamed(QStringLiteral("tsql_space"), VT::String, 1, 1);
    if (fname == QLatin1String("str"))
        return renamed(QStringLiteral("tsql_str"), VT::String, 1, 3);
    if (fname == QLatin1String("replicate"))
        return renamed(QStringLiteral("tsql_replicate"), VT::String, 2, 2);
    if (fname == QLatin1String("reverse"))
        return renamed(QStringLiteral("tsql_reverse"), VT::String, 1, 1);
    if (fname == QLatin1String("concat"))
        return renamed(QStringLiteral("tsql_concat"), VT::String, 1, 254);
    if (fname == QLatin1String("char") || fname == QLatin1String("nchar"))
        return renamed(QStringLiteral("char"), VT::String, 1, 1);
    if (fname == QLatin1String("ascii") || fname == QLatin1String("unicode"))
        return renamed(QStringLiteral("unicode"), VT::Number, 1, 1);
    if (fname == QLatin1String("scope_identity"))
        return renamed(QStringLiteral("last_insert_rowid"), VT::Number, 0, 0);
    if (fname == QLatin1String("log")) {
        need(1, 2);
        const QVector<Seq> a = translated();
        if (a.size() == 1)
            return call(QStringLiteral("ln"), a, space, VT::Number);
        // log(x, base): SQLite's two-argument log takes the base first; dividing keeps the order of '?'.
        return compound({call(QStringLiteral("ln"), {a[0]}, space, VT::Number), op(QStringLiteral("/")),
                         call(QStringLiteral("ln"), {a[1]}, true, VT::Number)},
                        space, VT::Number, false);
    }

    Node c;
    c.kind = Node::Call;
    c.tok = nameNode.tok;
    c.tok.text = plainName ? nameNode.tok.text : renderSeq(nameNode.kids);
    c.kids = translateSeq(argGroup.kids);
    c.space = space;
    static const QSet<QString> upperCase = {QStringLiteral("ltrim"), QStringLiteral("rtrim"),
                                            QStringLiteral("trim"),  QStringLiteral("upper"),
                                            QStringLiteral("lower"), QStringLiteral("replace")};
    static const QSet<QString> numeric = {
        QStringLiteral("count"),   QStringLiteral("count_big"), QStringLiteral("sum"),
        QStringLiteral("avg"),     QStringLiteral("abs"),       QStringLiteral("round"),
        QStringLiteral("ceiling"), QStringLiteral("floor"),     QStringLiteral("power"),
        QStringLiteral("sqrt"),    QStringLiteral("sign"),      QStringLiteral("exp"),
        QStringLiteral("log10")};
    if (upperCase.contains(fname))
        c.type = VT::String;
    else if (numeric.contains(fname))
        c.type = VT::Number;
    else if (fname == QLatin1String("max") || fname == QLatin1String("min") ||
             fname == QLatin1String("nullif"))
        c.type = exprTypeOf(splitArgs(c.kids).value(0));
    return c;
}

bool isCallable(const Node& n) {
    if (n.kind == Node::Compound)
        return n.name;
    if (!isWord(n))
        return false;
    return !isKeyword(n) || isWord(n, QLatin1String("left")) || isWord(n, QLatin1String("right"));
}

Node mapCollation(const Node& name) {
    const QString t = name.tok.text.toUpper();
    const bool binary =
        t.contains(QLatin1String("_CS")) || t.contains(QLatin1String("_BIN")) || t == QLatin1String("BINARY");
    if (t == QLatin1String("BINARY") || t == QLatin1String("NOCASE") || t == QLatin1String("RTRIM"))
        return word(t, name.space); // SQLite's own
    return word(QString::fromLatin1(binary ? kCaseSensitiveCollation : kCaseInsensitiveCollation),
                name.space);
}

Seq rewriteCalls(const Seq& in) {
    Seq out;
    for (int i = 0; i < in.size(); ++i) {
        const Node& n = in[i];
        if (isCallable(n) && isGroupAt(in, i + 1)) {
            out.append(rewriteCall(n, in[i + 1]));
            ++i;
        } else if (isGroup(n)) {
            Node g = n;
            g.kids = translateSeq(n.kids);
            g.type = typeOf(g.kids);
            out.append(g);
        } else if (isWord(n, QLatin1String("current_timestamp"))) {
            out.append(call(QStringLiteral("tsql_getdate"), {}, n.space, VT::Date));
        } else if (isWord(n, QLatin1String("@@identity"))) {
            out.append(call(QStringLiteral("last_insert_rowid"), {}, n.space, VT::Number));
        } else if (isWord(n, QLatin1String("collate")) && i + 1 < in.size() && isWord(in[i + 1])) {
            out.append(n);
            out.append(mapCollation(in[i + 1]));
            ++i;
        } else if (isOp(n, QLatin1String("!<"))) {
            Node o = n;
            o.tok.text = QStringLiteral(">=");
            out.append(o);
        } else if (isOp(n, QLatin1String("!>"))) {
            Node o = n;
            o.tok.text = QStringLiteral("<=");
            out.append(o);
        } else {
            out.append(n);
        }
    }
    return out;
}

bool isSetOperator(const Node& n) {
    return isWord(n, QLatin1String("union")) || isWord(n, QLatin1String("except")) ||
           isWord(n, QLatin1String("intersect"));
}

// select [distinct] top N ... → select [distinct] ... LIMIT N. A member of a union
// cannot carry its own LIMIT in SQLite, so it becomes a subquery.
void applyTop(Seq& s) {
    for (int i = 0; i < s.size(); ++i) {
        if (!isWord(s[i], QLatin1String("select")))
            continue;
        int j = i + 1;
        if (isWordAt(s, j, QLatin1String("distinct")) || isWordAt(s, j, QLatin1String("all")))
            ++j;
        if (!isWordAt(s, j, QLatin1String("top")))
            continue;
        int k = j + 1;
        if (k >= s.size())
            throw Failure{QStringLiteral("TOP sem quantidade.")};
        Seq limit;
        if (isGroup(s[k]))
            limit = s[k].kids;
        else if (isKind(s[k], TokenKind::Number) || isKind(s[k], TokenKind::Param))
            limit = {s[k]};
        else
            throw Failure{QStringLiteral("Quantidade de TOP inválida: %1").arg(renderSeq({s[k]}))};
        ++k;
        if (isWordAt(s, k, QLatin1String("percent")))
            throw Failure{QStringLiteral("TOP ... PERCENT não é suportado.")};
        if (isWordAt(s, k, QLatin1String("with")) && isWordAt(s, k + 1, QLatin1String("ties")))
            k += 2;
        int end = k;
        while (end < s.size() && !isSetOperator(s[end]))
            ++end;
        bool compoundBefore = false;
        for (int m = 0; m < i; ++m)
            compoundBefore = compoundBefore || isSetOperator(s[m]);
        if (containsParam(limit) && containsParam(s.mid(k, end - k)))
            throw Failure{QStringLiteral("TOP com parâmetro antes de outros parâmetros não é suportado.")};

        Seq body = s.mid(i, j - i) + s.mid(k, end - k);
        body.append(word(QStringLiteral("LIMIT")));
        setSpace(limit, true);
        body += limit;
        Seq replacement;
        if (compoundBefore || end < s.size()) {
            replacement = {word(QStringLiteral("SELECT"), s[i].space), op(QStringLiteral("*")),
                           word(QStringLiteral("FROM")), group(body, true)};
        } else {
            replacement = body;
        }
        s = s.mid(0, i) + replacement + s.mid(end);
        i += int(replacement.size()) - 1;
    }
}

// ---- '+' and its operands

bool isOperand(const Node& n) {
    if (n.kind != Node::Leaf)
        return true;
    switch (n.tok.kind) {
    case TokenKind::String:
    case TokenKind::Number:
    case TokenKind::Param:
    case TokenKind::QuotedName:
        return true;
    case TokenKind::Word:
        return !isKeyword(n);
    default:
        return false;
    }
}

bool isUnary(const Node& n) {
    return isOp(n, QLatin1String("-")) || isOp(n, QLatin1String("+")) || isOp(n, QLatin1String("~"));
}

bool canStartTerm(const Seq& s, int i) {
    while (i < s.size() && isUnary(s[i]))
        ++i;
    return i < s.size() && isOperand(s[i]);
}

struct Term {
    Seq nodes;
    VT type = VT::Unknown;
};

// factor: unary* primary [COLLATE name]; term: factor ((* | / | %) factor)*
Term parseTerm(const Seq& s, int& i) {
    Term t;
    int factors = 0;
    bool unary = false;
    for (;;) {
        while (isUnary(s[i])) {
            unary = true;
            t.nodes.append(s[i++]);
        }
        t.nodes.append(s[i]);
        t.type = exprType(s[i]);
        ++i;
        ++factors;
        if (i + 1 < s.size() && isWord(s[i], QLatin1String("collate"))) {
            t.nodes.append(s[i]);
            t.nodes.append(s[i + 1]);
            i += 2;
        }
        if (i < s.size() &&
            (isOp(s[i], QLatin1String("*")) || isOp(s[i], QLatin1String("/")) ||
             isOp(s[i], QLatin1String("%"))) &&
            canStartTerm(s, i + 1)) {
            t.nodes.append(s[i++]);
            continue;
        }
        break;
    }
    if (factors > 1 || unary)
        t.type = VT::Number;
    return t;
}

bool single(const Seq& nodes) {
    return nodes.size() == 1 && (nodes[0].kind != Node::Compound || nodes[0].atomic);
}

bool numberLike(VT t) {
    return t == VT::Number || t == VT::Null;
}

Node chainNode(Seq nodes, VT type, bool concat) {
    const bool space = nodes.isEmpty() ? false : nodes[0].space;
    Node c = compound(std::move(nodes), space, type, false);
    c.concat = concat;
    return c;
}

// A chain of terms joined by '+' and '-', rewritten left to right as SQL Server
// evaluates it: text with '+' is concatenation, numbers add, and what the text
// cannot tell is decided at run time by tsql_add.
Node rewriteChain(const QVector<Term>& terms, const QVector<Node>& ops) {
    bool anyString = false, anyPlus = false, anyDate = false;
    for (const Term& t : terms) {
        anyString = anyString || t.type == VT::String;
        anyDate = anyDate || t.type == VT::Date;
    }
    for (const Node& o : ops)
        anyPlus = anyPlus || o.tok.text == QLatin1String("+");

    if (!anyPlus && !anyDate) {
        Seq all = terms[0].nodes;
        for (int k = 0; k < ops.size(); ++k) {
            all.append(ops[k]);
            all += terms[k + 1].nodes;
        }
        return chainNode(all, VT::Number, false);
    }

    Seq acc = terms[0].nodes;
    VT accType = terms[0].type;
    bool accConcat = false;
    const bool firstSpace = acc[0].space;
    for (int k = 0; k < ops.size(); ++k) {
        Seq right = terms[k + 1].nodes;
        const VT rightType = terms[k + 1].type;
        const bool plus = ops[k].tok.text == QLatin1String("+");
        // Text joins text; a number among them makes the sum a number (Codigo + '1' is 2).
        if (plus && anyString && accType != VT::Number && rightType != VT::Number) {
            Seq next;
            if (accConcat || single(acc))
                next = acc;
            else
                next = {group(acc, acc[0].space)};
            next.append(op(QStringLiteral("||")));
            if (!single(right))
                right = {group(right, true)};
            setSpace(right, true);
            next += right;
            acc = next;
            accType = VT::String;
            accConcat = true;
        } else if ((plus && !(numberLike(accType) && numberLike(rightType))) ||
                   (!plus && (accType == VT::Date || rightType == VT::Date))) {
            const bool dated = accType == VT::Date || rightType == VT::Date;
            const bool number = accType == VT::Number || rightType == VT::Number;
            const VT result = plus ? (dated    ? VT::Date
                                      : number ? VT::Number
                                               : VT::Unknown)
                                   : (accType == VT::Date ? VT::Date : VT::Number);
            acc = {call(plus ? QStringLiteral("tsql_add") : QStringLiteral("tsql_sub"), {acc, right}, false,
                        result)};
            accType = result;
            accConcat = false;
        } else {
            acc.append(ops[k]);
            acc += right;
            accType = VT::Number;
            accConcat = false;
        }
    }
    setSpace(acc, firstSpace);
    if (acc.size() == 1 && acc[0].kind == Node::Call) {
        acc[0].space = firstSpace;
        return acc[0];
    }
    return chainNode(acc, accType, accConcat);
}

Seq rewriteChains(const Seq& s) {
    Seq out;
    int i = 0;
    while (i < s.size()) {
        if (!canStartTerm(s, i)) {
            out.append(s[i++]);
            continue;
        }
        QVector<Term> terms{parseTerm(s, i)};
        QVector<Node> ops;
        while (i < s.size() && (isOp(s[i], QLatin1String("+")) || isOp(s[i], QLatin1String("-"))) &&
               canStartTerm(s, i + 1)) {
            ops.append(s[i++]);
            terms.append(parseTerm(s, i));
        }
        if (terms.size() == 1 && terms[0].nodes.size() == 1) {
            out.append(terms[0].nodes[0]);
        } else if (terms.size() == 1) {
            out.append(chainNode(terms[0].nodes, terms[0].type, false));
        } else {
            out.append(rewriteChain(terms, ops));
        }
    }
    return out;
}

// ---- text compared with a date column

bool isComparison(const Node& n) {
    if (!isKind(n, TokenKind::Operator))
        return false;
    static const QSet<QString> ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                      QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                      QStringLiteral(">=")};
    return ops.contains(n.tok.text);
}

bool isArithmetic(const Node& n) {
    return isKind(n, TokenKind::Operator) && !isComparison(n);
}

bool standsAlone(const Seq& s, int i) {
    return !(i > 0 && isArithmetic(s[i - 1])) && !(i + 1 < s.size() && isArithmetic(s[i + 1]));
}

// SQL Server converts the text to the column's type, so the comparison is between dates;
// the text takes the stored form and the column side stays plain for its index.
void asDateOf(Node& value, ColumnType column) {
    if (isKind(value, TokenKind::String)) {
        if (const auto d = canonicalDateText(value.tok.text, column == ColumnType::Date))
            value.tok.text = *d;
    } else if (isKind(value, TokenKind::Param)) {
        Node p = value;
        p.space = false;
        value = call(QStringLiteral("tsql_datetime"), {Seq{p}}, value.space, VT::Date);
    }
}

bool isDateValue(const Node& n) {
    return isKind(n, TokenKind::String) || isKind(n, TokenKind::Param);
}

ColumnType dateColumnAt(const Seq& s, int i) {
    if (i < 0 || i >= s.size() || !t_context)
        return ColumnType::Unknown;
    const ColumnType t = columnType(s[i]);
    return isDateType(t) ? t : ColumnType::Unknown;
}

void compareDates(Seq& s) {
    if (!t_context)
        return;
    for (int i = 1; i + 1 < s.size(); ++i) {
        if (isComparison(s[i])) {
            if (isDateValue(s[i + 1]) && standsAlone(s, i + 1) && standsAlone(s, i - 1)) {
                if (const ColumnType t = dateColumnAt(s, i - 1); t != ColumnType::Unknown)
                    asDateOf(s[i + 1], t);
            } else if (isDateValue(s[i - 1]) && standsAlone(s, i - 1) && standsAlone(s, i + 1)) {
                if (const ColumnType t = dateColumnAt(s, i + 1); t != ColumnType::Unknown)
                    asDateOf(s[i - 1], t);
            }
            continue;
        }
        const bool between = isWord(s[i], QLatin1String("between"));
        if (!between && !isWord(s[i], QLatin1String("in")))
            continue;
        const int c = isWord(s[i - 1], QLatin1String("not")) ? i - 2 : i - 1;
        const ColumnType t = dateColumnAt(s, c);
        if (t == ColumnType::Unknown || (c > 0 && isArithmetic(s[c - 1])))
            continue;
        if (between && i + 3 < s.size() && isWord(s[i + 2], QLatin1String("and"))) {
            if (isDateValue(s[i + 1]))
                asDateOf(s[i + 1], t);
            if (isDateValue(s[i + 3]) && standsAlone(s, i + 3))
                asDateOf(s[i + 3], t);
        } else if (!between && isGroup(s[i + 1])) {
            Seq& kids = s[i + 1].kids;
            for (int k = 0; k < kids.size(); ++k)
                if (isDateValue(kids[k]) && (k == 0 || isKind(kids[k - 1], TokenKind::Comma)) &&
                    (k + 1 == kids.size() || isKind(kids[k + 1], TokenKind::Comma)))
                    asDateOf(kids[k], t);
        }
    }
}

// ---- the case-insensitive collation on expressions

int aliasStart(const Seq& item);
bool endsSelectList(const Node& n);

// SQLite compares with a column's collation, but an expression has none and compares
// bytes; SQL Server compares every text with the database's collation.
bool isPlainColumn(const Node& n) {
    return isColumnRef(n);
}

Node withCollation(const Node& n) {
    Node inner = n;
    inner.space = false;
    Seq parts;
    if (inner.kind == Node::Compound && !inner.atomic)
        parts = {group({inner}, false)};
    else
        parts = {inner};
    parts.append(word(QStringLiteral("COLLATE")));
    parts.append(word(QString::fromLatin1(kCaseInsensitiveCollation)));
    Node c = compound(parts, n.space, n.type, true);
    c.num = n.num;
    c.scale = n.scale;
    return c;
}

// An operand that names its collation itself ("x collate Latin1_General_CS_AS"), which
// outranks the database's.
bool hasExplicitCollation(const Node& n) {
    if (n.kind != Node::Compound && n.kind != Node::Group)
        return false;
    for (const Node& k : n.kids)
        if (isWord(k, QLatin1String("collate")) || hasExplicitCollation(k))
            return true;
    return false;
}

// An operand whose comparisons must use the collation: text, or what the text cannot tell.
bool wantsCollation(const Node& n) {
    if (!isOperand(n) || isPlainColumn(n) || isKeyword(n) || hasExplicitCollation(n))
        return false;
    const VT t = exprType(n);
    return t != VT::Number && t != VT::Date && t != VT::Null;
}

void collateComparisons(Seq& s) {
    for (int i = 1; i + 1 < s.size(); ++i) {
        if (isComparison(s[i])) {
            Node& l = s[i - 1];
            Node& r = s[i + 1];
            if (!isOperand(l) || !isOperand(r) || isPlainColumn(l) || isPlainColumn(r))
                continue;
            // A text compared with a number becomes the number (int outranks varchar).
            const VT lt = exprType(l), rt = exprType(r);
            if (lt == VT::String && rt == VT::Number) {
                l = call(QStringLiteral("tsql_float"), {Seq{l}}, l.space, VT::Number);
                continue;
            }
            if (rt == VT::String && lt == VT::Number) {
                r = call(QStringLiteral("tsql_float"), {Seq{r}}, r.space, VT::Number);
                continue;
            }
            if (wantsCollation(l) && wantsCollation(r) && !hasExplicitCollation(l) &&
                !hasExplicitCollation(r))
                l = withCollation(l);
            continue;
        }
        if (isWord(s[i], QLatin1String("in")) || isWord(s[i], QLatin1String("between"))) {
            const int c = isWord(s[i - 1], QLatin1String("not")) ? i - 2 : i - 1;
            if (c < 0 || (c > 0 && isArithmetic(s[c - 1])))
                continue;
            // A text tested against numbers becomes a number, as in a comparison.
            bool numeros = false;
            if (isWord(s[i], QLatin1String("in")) && isGroupAt(s, i + 1) &&
                !isWordAt(s[i + 1].kids, 0, QLatin1String("select"))) {
                for (const Seq& item : splitArgs(s[i + 1].kids))
                    numeros = numeros || exprTypeOf(item) == VT::Number;
            } else if (isWord(s[i], QLatin1String("between")) && i + 3 < s.size() &&
                       isWord(s[i + 2], QLatin1String("and"))) {
                numeros = exprType(s[i + 1]) == VT::Number || exprType(s[i + 3]) == VT::Number;
            }
            if (numeros && !isPlainColumn(s[c]) && isOperand(s[c]) && exprType(s[c]) == VT::String) {
                s[c] = call(QStringLiteral("tsql_float"), {Seq{s[c]}}, s[c].space, VT::Number);
                continue;
            }
            if (wantsCollation(s[c]))
                s[c] = withCollation(s[c]);
        }
    }
}

bool endsList(const Node& n) {
    return endsSelectList(n) || isWord(n, QLatin1String("limit")) || isWord(n, QLatin1String("into")) ||
           isWord(n, QLatin1String("for")) || isWord(n, QLatin1String("option"));
}

// The items of a list from position `from`; each item's expression (without alias or
// sort direction) takes the collation when it is a single text operand.
int collateList(Seq& s, int from, bool select) {
    int end = from;
    while (end < s.size() && !endsList(s[end]) && !isWord(s[end], QLatin1String("having")))
        ++end;
    if (end == from)
        return end;
    QVector<Seq> items = splitArgs(s.mid(from, end - from));
    bool changed = false;
    for (Seq& item : items) {
        if (item.isEmpty())
            continue;
        int a = select ? aliasStart(item) : int(item.size());
        if (!select && a > 1 &&
            (isWord(item[a - 1], QLatin1String("asc")) || isWord(item[a - 1], QLatin1String("desc"))))
            --a;
        if (a != 1 || !wantsCollation(item[0]) || (!select && isKind(item[0], TokenKind::Number)))
            continue;
        const Node expr = item[0];
        item[0] = withCollation(expr);
        if (select && a == int(item.size())) {
            // The column keeps the name SQLite would give the expression.
            Node e = expr;
            e.space = false;
            item.append(word(QStringLiteral("AS")));
            item.append(leaf(TokenKind::QuotedName, renderSeq({e}), true));
        }
        changed = true;
    }
    if (!changed)
        return end;
    Seq list = joinArgs(items);
    setSpace(list, s[from].space);
    s = s.mid(0, from) + list + s.mid(end);
    return from + int(list.size());
}

// Whether a select's result columns are compared: DISTINCT, a member of a UNION, a derived
// table, subquery or view, or sorted and grouped by position or alias.
bool resultsCompared(const Seq& s, int select, bool distinct) {
    if (!s.isEmpty() && isWord(s[0], QLatin1String("insert")))
        return false; // values only stored
    if (distinct || t_depth > 1)
        return true;
    for (int k = 0; k < s.size(); ++k) {
        if (isSetOperator(s[k]) || isWord(s[k], QLatin1String("view")))
            return true;
        if (k < select || !(isWord(s[k], QLatin1String("order")) || isWord(s[k], QLatin1String("group"))) ||
            !isWordAt(s, k + 1, QLatin1String("by")))
            continue;
        for (int m = k + 2; m < s.size() && !endsList(s[m]); ++m)
            if (isKind(s[m], TokenKind::Number) || (isWord(s[m]) && !isKeyword(s[m])) ||
                isKind(s[m], TokenKind::QuotedName))
                return true;
    }
    return false;
}

void collateLists(Seq& s) {
    for (int i = 0; i < s.size(); ++i) {
        if (isWord(s[i], QLatin1String("select"))) {
            int j = i + 1;
            const bool distinct = isWordAt(s, j, QLatin1String("distinct"));
            if (distinct || isWordAt(s, j, QLatin1String("all")))
                ++j;
            if (resultsCompared(s, i, distinct))
                i = collateList(s, j, true) - 1;
        } else if ((isWord(s[i], QLatin1String("order")) || isWord(s[i], QLatin1String("group"))) &&
                   isWordAt(s, i + 1, QLatin1String("by"))) {
            i = collateList(s, i + 2, false) - 1;
        }
    }
}

Seq translateSeq(const Seq& in) {
    struct Depth {
        Depth() {
            if (t_depth >= kMaxNesting)
                throw Failure{
                    QStringLiteral("Expressão aninhada demais (mais de %1 níveis).").arg(kMaxNesting)};
            ++t_depth;
        }
        ~Depth() { --t_depth; }
    } depth;
    Seq s = collapseNames(in);
    s = dropHints(s);
    s = collapseCase(s);
    s = rewriteCalls(s);
    compareDates(s);
    applyTop(s);
    s = rewriteChains(s);
    collateComparisons(s);
    collateLists(s);
    return s;
}

// ---------------------------------------------------------------- statements

struct Output {
    Output(Seq s = {}, bool opt = false) : seq(std::move(s)), optional(opt) {}
    Seq seq;
    bool optional = false;
};

void applyChange(SqlCatalog& catalog, const CatalogChange& change) {
    switch (change.kind) {
    case CatalogChange::SetTable:
        catalog.setTable(change.table, change.columns);
        break;
    case CatalogChange::AddColumn:
        for (const CatalogColumn& col : change.columns)
            catalog.addColumn(change.table, col);
        break;
    case CatalogChange::DropColumn:
        catalog.dropColumn(change.table, change.column);
        break;
    case CatalogChange::DropTable:
        catalog.dropTable(change.table);
        break;
    }
}

// A change is seen by the statements after it in the same text, and reported.
void noteChange(CatalogChange change) {
    if (!t_context)
        return;
    applyChange(t_context->catalog, change);
    t_context->changes.append(std::move(change));
}

bool isConstraintStart(const Node& n) {
    return isWord(n, QLatin1String("constraint")) || isWord(n, QLatin1String("primary")) ||
           isWord(n, QLatin1String("unique")) || isWord(n, QLatin1String("foreign")) ||
           isWord(n, QLatin1String("check"));
}

bool endsDefault(const Node& n) {
    return isConstraintStart(n) || isWord(n, QLatin1String("not")) || isWord(n, QLatin1String("null")) ||
           isWord(n, QLatin1String("collate")) || isWord(n, QLatin1String("identity")) ||
           isWord(n, QLatin1String("references"));
}

// One column of CREATE TABLE or ALTER TABLE ADD; its name and type go to *column.
Seq columnDefinition(const Seq& def, CatalogColumn* column) {
    if (def.isEmpty())
        throw Failure{QStringLiteral("Definição de coluna vazia.")};
    Seq out{def[0]};
    *column = {lastNamePart(def[0]), ColumnType::Unknown, 0};
    if (def.size() == 1)
        return out;
    if (isWord(def[1], QLatin1String("as")))
        throw Failure{QStringLiteral("Coluna calculada não é suportada: %1").arg(renderSeq(def))};
    if (!(isWord(def[1]) || isKind(def[1], TokenKind::QuotedName)))
        throw Failure{QStringLiteral("Tipo de coluna inválido: %1").arg(renderSeq(def))};
    const Node& typeNode = def[1];
    const QString typeName = typeNode.tok.text.toLower();
    int i = 2;
    const Node* typeArgs = nullptr;
    if (isGroupAt(def, i))
        typeArgs = &def[i++];

    bool identity = false, hasCollate = false, primaryKey = false;
    Seq rest;
    while (i < def.size()) {
        const Node& n = def[i];
        if (isWord(n, QLatin1String("identity"))) {
            identity = true;
            i += isGroupAt(def, i + 1) ? 2 : 1;
        } else if (isWord(n, QLatin1String("collate")) && i + 1 < def.size()) {
            rest.append(n);
            rest.append(mapCollation(def[i + 1]));
            hasCollate = true;
            i += 2;
        } else if (isWord(n, QLatin1String("clustered")) || isWord(n, QLatin1String("nonclustered")) ||
                   isWord(n, QLatin1String("rowguidcol")) || isWord(n, QLatin1String("sparse"))) {
            ++i;
        } else if (isWord(n, QLatin1String("not")) && isWordAt(def, i + 1, QLatin1String("for"))) {
            i += 3; // not for replication
        } else if (isWord(n, QLatin1String("primary")) && isWordAt(def, i + 1, QLatin1String("key"))) {
            primaryKey = true;
            i += 2;
        } else if (isWord(n, QLatin1String("default"))) {
            int j = i + 1;
            while (j < def.size() && !endsDefault(def[j]))
                ++j;
            Seq value = translateSeq(def.mid(i + 1, j - i - 1));
            rest.append(n);
            const bool literal =
                (value.size() == 1 &&
                 (isKind(value[0], TokenKind::String) || isKind(value[0], TokenKind::Number) ||
                  isGroup(value[0]) || isWord(value[0], QLatin1String("null")))) ||
                (value.size() == 1 && value[0].kind == Node::Compound && value[0].kids.size() == 2 &&
                 isUnary(value[0].kids[0]) && isKind(value[0].kids[1], TokenKind::Number));
            if (literal)
                rest += value;
            else
                rest.append(group(value, true));
            i = j;
        } else if (isGroup(n)) {
            Node g = n;
            g.kids = translateSeq(n.kids);
            rest.append(g);
            ++i;
        } else {
            rest.append(n);
            ++i;
        }
    }

    if (identity) {
        column->type = ColumnType::Integer;
    } else {
        const QString declared = typeName + (typeArgs ? renderSeq(Seq{*typeArgs}) : QString());
        const CatalogColumn declaredColumn = catalogColumn(column->name, declared);
        column->type = declaredColumn.type;
        column->scale = declaredColumn.scale;
        column->money = declaredColumn.money;
    }
    if (!identity && isCharType(typeName) && typeArgs && typeArgs->kids.size() == 1 &&
        isKind(typeArgs->kids[0], TokenKind::Number))
        column->length = qMax(0, typeArgs->kids[0].tok.text.toInt());
    if (identity) {
        for (const char* w : {"INTEGER", "PRIMARY", "KEY", "AUTOINCREMENT"})
            out.append(word(QString::fromLatin1(w)));
    } else {
        Node t = word(typeNode.tok.text);
        QString name = typeNode.tok.text;
        const bool isChar = isCharType(typeName);
        if (typeName == QLatin1String("sysname"))
            name = QStringLiteral("nvarchar(128)");
        t.tok.text = name;
        out.append(t);
        if (typeArgs && !(typeArgs->kids.size() == 1 && isWord(typeArgs->kids[0], QLatin1String("max"))))
            out.append(group(typeArgs->kids, false));
        if (isChar && !hasCollate) {
            out.append(word(QStringLiteral("COLLATE")));
            out.append(word(QString::fromLatin1(kCaseInsensitiveCollation)));
        }
        if (column->length > 0) {
            // SQL Server refuses a text longer than its column ("would be truncated");
            // trailing blanks do not count there either.
            Node columnName = def[0];
            columnName.space = false;
            const Node trimmed = call(QStringLiteral("rtrim"), {Seq{columnName}}, false, VT::String);
            const Node length = call(QStringLiteral("length"), {Seq{trimmed}}, false, VT::Number);
            out.append(word(QStringLiteral("CHECK")));
            out.append(group(Seq{length, op(QStringLiteral("<=")), number(column->length)}, true));
        }
        if (primaryKey) {
            out.append(word(QStringLiteral("PRIMARY")));
            out.append(word(QStringLiteral("KEY")));
        }
    }
    out += rest;
    return out;
}

QString identityColumn(const QVector<Seq>& defs) {
    for (const Seq& d : defs) {
        if (d.isEmpty() || isConstraintStart(d[0]))
            continue;
        for (const Node& n : d)
            if (isWord(n, QLatin1String("identity")))
                return lastNamePart(d[0]).toLower();
    }
    return {};
}

// Skips what SQLite has no use for after a key or index column list.
int skipStorageOptions(const Seq& s, int i) {
    for (;;) {
        const bool options =
            (isWordAt(s, i, QLatin1String("with")) || isWordAt(s, i, QLatin1String("include"))) &&
            isGroupAt(s, i + 1);
        const bool fileGroup =
            (isWordAt(s, i, QLatin1String("on")) || isWordAt(s, i, QLatin1String("textimage_on"))) &&
            i + 1 < s.size();
        if (options || fileGroup) {
            i += 2;
        } else {
            return i;
        }
    }
}

std::optional<Seq> tableConstraint(const Seq& def, const QString& identity) {
    Seq head;
    int k = 0;
    if (isWord(def[0], QLatin1String("constraint")) && def.size() > 2) {
        head = def.mid(0, 2);
        k = 2;
    }
    const bool primary =
        isWordAt(def, k, QLatin1String("primary")) && isWordAt(def, k + 1, QLatin1String("key"));
    if (!primary && !isWordAt(def, k, QLatin1String("unique"))) {
        Seq out = head;
        for (int i = k; i < def.size(); ++i) {
            if (isWord(def[i], QLatin1String("not")) && isWordAt(def, i + 1, QLatin1String("for"))) {
                i += 2;
                continue;
            }
            Node n = def[i];
            if (isGroup(n))
                n.kids = translateSeq(n.kids);
            out.append(n);
        }
        return out;
    }
    int i = k + (primary ? 2 : 1);
    while (isWordAt(def, i, QLatin1String("clustered")) || isWordAt(def, i, QLatin1String("nonclustered")))
        ++i;
    if (!isGroupAt(def, i))
        throw Failure{QStringLiteral("Chave sem colunas: %1").arg(renderSeq(def))};
    const Node& columns = def[i];
    if (primary && !identity.isEmpty()) {
        // The identity column already is the key.
        QStringList names;
        for (const Seq& c : splitArgs(columns.kids))
            if (!c.isEmpty())
                names << lastNamePart(c[0]).toLower();
        if (names == QStringList{identity})
            return std::nullopt;
    }
    Seq out = head;
    if (primary && identity.isEmpty()) {
        out.append(word(QStringLiteral("PRIMARY"), !head.isEmpty()));
        out.append(word(QStringLiteral("KEY")));
    } else {
        out.append(word(QStringLiteral("UNIQUE"), !head.isEmpty()));
    }
    out.append(group(columns.kids, false));
    return out;
}

QVector<Output> createTable(const Seq& stmt) {
    // create table NAME ( definitions ) [on filegroup] ...
    Seq defsOut;
    const QVector<Seq> defs = splitArgs(stmt[3].kids);
    const QString identity = identityColumn(defs);
    SqlCatalog::Columns columns;
    for (const Seq& def : defs) {
        if (def.isEmpty())
            throw Failure{QStringLiteral("Definição de coluna vazia em CREATE TABLE.")};
        std::optional<Seq> d;
        if (isConstraintStart(def[0])) {
            d = tableConstraint(def, identity);
        } else {
            columns.append(CatalogColumn());
            d = columnDefinition(def, &columns.last());
        }
        if (!d)
            continue;
        if (!defsOut.isEmpty())
            defsOut.append(comma());
        setSpace(*d, !defsOut.isEmpty() && def[0].space);
        defsOut += *d;
    }
    if (skipStorageOptions(stmt, 4) != stmt.size())
        throw Failure{
            QStringLiteral("Texto inesperado depois de CREATE TABLE: %1").arg(renderSeq(stmt.mid(4)))};
    noteChange({CatalogChange::SetTable, lastNamePart(stmt[2]), columns, {}});
    return {Output{Seq{stmt[0], stmt[1], stmt[2], group(defsOut, false)}}};
}

QVector<Output> alterTable(const Seq& stmt) {
    // alter table NAME add C1 type, C2 type | drop column C1, C2
    const Node& table = stmt[2];
    QVector<Output> out;
    auto head = [&](const char* action) {
        Seq s{word(QStringLiteral("ALTER"), false), word(QStringLiteral("TABLE")), table};
        s.last().space = true;
        s.append(word(QString::fromLatin1(action)));
        s.append(word(QStringLiteral("COLUMN")));
        return s;
    };
    if (isWordAt(stmt, 3, QLatin1String("add")) && stmt.size() > 4 && !isConstraintStart(stmt[4])) {
        const QString name = lastNamePart(table);
        for (const Seq& def : splitArgs(stmt.mid(4))) {
            Seq s = head("ADD");
            CatalogColumn column;
            Seq col = columnDefinition(def, &column);
            setSpace(col, true);
            out.append(Output{s + col});
            noteChange({CatalogChange::AddColumn, name, {column}, {}});
        }
        return out;
    }
    if (isWordAt(stmt, 3, QLatin1String("drop")) && isWordAt(stmt, 4, QLatin1String("column"))) {
        const QString name = lastNamePart(table);
        for (const Seq& col : splitArgs(stmt.mid(5))) {
            Seq s = head("DROP");
            Seq c = col;
            setSpace(c, true);
            out.append(Output{s + c});
            if (!c.isEmpty())
                noteChange({CatalogChange::DropColumn, name, {}, lastNamePart(c[0])});
        }
        return out;
    }
    return {Output{translateSeq(stmt)}};
}

QVector<Output> createIndex(const Seq& stmt) {
    Seq out;
    int i = 0;
    for (; i < stmt.size(); ++i) {
        const Node& n = stmt[i];
        if (isWord(n, QLatin1String("clustered")) || isWord(n, QLatin1String("nonclustered")))
            continue;
        out.append(n);
        if (isGroup(n))
            break;
    }
    if (i >= stmt.size())
        throw Failure{QStringLiteral("CREATE INDEX sem colunas.")};
    int j = skipStorageOptions(stmt, i + 1);
    if (isWordAt(stmt, j, QLatin1String("where"))) {
        int end = j + 1;
        while (end < stmt.size() && !isWord(stmt[end], QLatin1String("with")))
            ++end;
        out.append(stmt[j]);
        out += translateSeq(stmt.mid(j + 1, end - j - 1));
        j = skipStorageOptions(stmt, end);
    }
    if (j != stmt.size())
        throw Failure{QStringLiteral("Texto inesperado em CREATE INDEX: %1").arg(renderSeq(stmt.mid(j)))};
    return {Output{out}};
}

QVector<Output> dropIndex(const Seq& stmt) {
    // drop index NAME on TABLE | drop index TABLE.NAME
    if (stmt.size() != 3 && !(stmt.size() == 5 && isWord(stmt[3], QLatin1String("on"))))
        return {Output{stmt}};
    Node name = stmt[2];
    if (name.kind == Node::Compound)
        name = name.kids.last();
    name.space = true;
    return {Output{Seq{stmt[0], stmt[1], name}}};
}

QVector<Output> truncateTable(const Seq& stmt) {
    if (stmt.size() != 3)
        throw Failure{QStringLiteral("TRUNCATE TABLE inválido: %1").arg(renderSeq(stmt))};
    Node table = stmt[2];
    table.space = true;
    Output del{Seq{word(QStringLiteral("DELETE"), false), word(QStringLiteral("FROM")), table}};
    // Resets the identity; sqlite_sequence exists only once a table has an identity.
    Output reset{Seq{word(QStringLiteral("DELETE"), false), word(QStringLiteral("FROM")),
                     word(QStringLiteral("sqlite_sequence")), word(QStringLiteral("WHERE")),
                     word(QStringLiteral("name")), op(QStringLiteral("=")), stringLit(lastNamePart(stmt[2])),
                     word(QStringLiteral("COLLATE")), word(QStringLiteral("NOCASE"))},
                 true};
    return {del, reset};
}

// ---- values written into columns

// A value written into a column takes the column's type, as SQL Server converts it: a
// date column keeps the stored form bound dates have (text read day first, '' the zero
// date), and a text literal longer than its column is refused, not kept whole.
Seq asWritten(const Seq& value, const QString& table, const QString& column) {
    const Context& c = *t_context;
    if (value.isEmpty())
        return value;
    if (value.size() == 1 && isKind(value[0], TokenKind::String)) {
        const int length = c.catalog.length(table, column);
        QStringView text(value[0].tok.text);
        while (text.endsWith(' '))
            text.chop(1); // blanks beyond the length are dropped without complaint
        if (length > 0 && text.size() > length)
            throw Failure{QStringLiteral("Os dados da cadeia de caracteres ficariam truncados na coluna '%1' "
                                         "(tamanho %2).")
                              .arg(column)
                              .arg(length)};
    }
    const ColumnType type = c.catalog.column(table, column);
    if (!isDateType(type) || (value.size() == 1 && (isWord(value[0], QLatin1String("null")) ||
                                                    isWord(value[0], QLatin1String("default")))))
        return value;
    const bool dateOnly = type == ColumnType::Date;
    if (value.size() == 1 && isKind(value[0], TokenKind::String)) {
        if (const auto d = canonicalDateText(value[0].tok.text, dateOnly)) {
            Seq out = value;
            out[0].tok.text = *d;
            return out;
        }
    }
    Seq inner = value;
    setSpace(inner, false);
    inner.append(comma());
    inner.append(number(dateOnly ? 1 : 0));
    return {word(QStringLiteral("tsql_datecol"), value[0].space), group(inner, false)};
}

// The expression of a select-list item, without its alias.
int aliasStart(const Seq& item) {
    if (item.size() >= 3 && isWord(item[item.size() - 2], QLatin1String("as")))
        return int(item.size()) - 2;
    const Node& last = item.last();
    if (item.size() >= 2 && (isKind(last, TokenKind::QuotedName) || (isWord(last) && !isKeyword(last))) &&
        !isKind(item[item.size() - 2], TokenKind::Operator) && !isKind(item[item.size() - 2], TokenKind::Dot))
        return int(item.size()) - 1;
    return int(item.size());
}

bool endsSelectList(const Node& n) {
    return isWord(n, QLatin1String("from")) || isWord(n, QLatin1String("where")) ||
           isWord(n, QLatin1String("group")) || isWord(n, QLatin1String("order")) ||
           isWord(n, QLatin1String("having")) || isSetOperator(n);
}

// insert into T [(columns)] values (...), ... | select ...
void convertInsert(Seq& s) {
    const Context& c = *t_context;
    if (s.size() < 4 || !isWord(s[1], QLatin1String("into")) || !isTableName(s[2]))
        return;
    const QString table = lastNamePart(s[2]);
    if (!c.catalog.hasTable(table))
        return;
    QStringList columns;
    int i = 3;
    if (isGroupAt(s, 3)) {
        for (const Seq& a : splitArgs(s[3].kids)) {
            if (a.size() != 1)
                return;
            columns << lastNamePart(a[0]);
        }
        i = 4;
    } else {
        for (const CatalogColumn& col : c.catalog.columns(table))
            columns << col.name;
    }
    if (isWordAt(s, i, QLatin1String("values"))) {
        for (int j = i + 1; j < s.size(); ++j) {
            if (!isGroup(s[j]))
                continue;
            QVector<Seq> values = splitArgs(s[j].kids);
            if (values.size() != columns.size())
                continue; // SQLite tells of the mismatch
            for (int k = 0; k < values.size(); ++k)
                values[k] = asWritten(values[k], table, columns[k]);
            s[j].kids = joinArgs(values);
        }
        return;
    }
    // Each member of a compound select; from the last, so that positions hold.
    QVector<int> selects;
    for (int j = i; j < s.size(); ++j)
        if (isWord(s[j], QLatin1String("select")) &&
            (j == i || isSetOperator(s[j - 1]) ||
             (isWord(s[j - 1], QLatin1String("all")) && j - 2 >= i && isSetOperator(s[j - 2]))))
            selects.append(j);
    for (int m = int(selects.size()) - 1; m >= 0; --m) {
        int start = selects[m] + 1;
        if (isWordAt(s, start, QLatin1String("distinct")) || isWordAt(s, start, QLatin1String("all")))
            ++start;
        if (isWordAt(s, start, QLatin1String("top"))) {
            start += 2;
            if (isWordAt(s, start, QLatin1String("percent")))
                ++start;
            if (isWordAt(s, start, QLatin1String("with")) && isWordAt(s, start + 1, QLatin1String("ties")))
                start += 2;
        }
        int end = start;
        while (end < s.size() && !endsSelectList(s[end]))
            ++end;
        QVector<Seq> items = splitArgs(s.mid(start, end - start));
        if (items.size() != columns.size())
            continue;
        bool star = false;
        for (const Seq& item : items)
            star = star || item.isEmpty() || isOp(item.last(), QLatin1String("*")) ||
                   (item.last().kind == Node::Compound && isOp(item.last().kids.last(), QLatin1String("*")));
        if (star)
            continue;
        for (int k = 0; k < items.size(); ++k) {
            const int a = aliasStart(items[k]);
            items[k] = asWritten(items[k].mid(0, a), table, columns[k]) + items[k].mid(a);
        }
        Seq list = joinArgs(items);
        setSpace(list, start < s.size() && s[start].space);
        s = s.mid(0, start) + list + s.mid(end);
    }
}

// update T set a = x, b = y [from ...] [where ...]
void convertUpdate(Seq& s) {
    const Context& c = *t_context;
    if (s.size() < 4 || !isTableName(s[1]))
        return;
    QString table;
    const QString target = lastNamePart(s[1]);
    for (const QString& t : c.aliases.value(target.toLower(), QStringList{target}))
        if (table.isEmpty() && c.catalog.hasTable(t))
            table = t;
    if (table.isEmpty())
        return;
    int set = 2;
    while (set < s.size() && !isWord(s[set], QLatin1String("set")))
        ++set;
    int end = set + 1;
    while (end < s.size() && !isWord(s[end], QLatin1String("from")) &&
           !isWord(s[end], QLatin1String("where")))
        ++end;
    if (set >= s.size())
        return;
    QVector<Seq> items = splitArgs(s.mid(set + 1, end - set - 1));
    for (Seq& item : items)
        if (item.size() >= 3 && isOp(item[1], QLatin1String("=")) && isColumnRef(item[0]))
            item = item.mid(0, 2) + asWritten(item.mid(2), table, lastNamePart(item[0]));
    Seq list = joinArgs(items);
    setSpace(list, true);
    s = s.mid(0, set + 1) + list + s.mid(end);
}

// The columns a view shows, with the types the catalog gives their expressions.
SqlCatalog::Columns viewColumns(const Seq& select, const Node* names) {
    SqlCatalog::Columns out;
    if (!t_context || select.isEmpty() || !isWord(select[0], QLatin1String("select")))
        return out;
    int i = 1;
    if (isWordAt(select, i, QLatin1String("distinct")) || isWordAt(select, i, QLatin1String("all")))
        ++i;
    if (isWordAt(select, i, QLatin1String("top"))) {
        i += 2;
        if (isWordAt(select, i, QLatin1String("percent")))
            ++i;
    }
    int end = i;
    while (end < select.size() && !isWord(select[end], QLatin1String("from")))
        ++end;
    const Context& c = *t_context;
    for (const Seq& item : splitArgs(select.mid(i, end - i))) {
        if (item.isEmpty())
            continue;
        const Node& last = item.last();
        if (item.size() == 1 &&
            (isOp(last, QLatin1String("*")) ||
             (last.kind == Node::Compound && isOp(last.kids.last(), QLatin1String("*"))))) {
            QStringList tables = c.tables;
            if (last.kind == Node::Compound) {
                const QString q = last.kids[last.kids.size() - 3].tok.text;
                tables = c.aliases.value(q.toLower(), QStringList{q});
            }
            QStringList seen;
            for (const QString& t : std::as_const(tables)) {
                if (seen.contains(t, Qt::CaseInsensitive))
                    continue;
                seen << t;
                out += c.catalog.columns(t);
            }
            continue;
        }
        QString alias;
        Seq expr = item;
        const bool plainAlias = isKind(last, TokenKind::QuotedName) || (isWord(last) && !isKeyword(last)) ||
                                isKind(last, TokenKind::String);
        if (item.size() >= 3 && isWord(item[item.size() - 2], QLatin1String("as")) && plainAlias) {
            alias = last.tok.text;
            expr = item.mid(0, item.size() - 2);
        } else if (item.size() >= 2 && plainAlias && !isKind(item[item.size() - 2], TokenKind::Operator)) {
            alias = last.tok.text;
            expr = item.mid(0, item.size() - 1);
        } else if (item.size() >= 3 && isOp(item[1], QLatin1String("=")) && isTableName(item[0])) {
            alias = item[0].tok.text;
            expr = item.mid(2);
        } else if (item.size() == 1 && isColumnRef(item[0])) {
            alias = lastNamePart(item[0]);
        }
        out.append({alias, expr.size() == 1 ? columnType(expr[0]) : ColumnType::Unknown, 0});
    }
    if (names) {
        const QVector<Seq> given = splitArgs(names->kids);
        for (int k = 0; k < given.size() && k < out.size(); ++k)
            if (!given[k].isEmpty())
                out[k].name = lastNamePart(given[k][0]);
    }
    return out;
}

QVector<Output> translateStatement(const Seq& raw) {
    const Seq stmt = collapseNames(raw);
    if (stmt.isEmpty())
        return {};
    Seq s = stmt;
    // The dialect lets INTO and FROM be left out.
    if (s.size() > 1 && isWord(s[0], QLatin1String("insert")) && !isWord(s[1], QLatin1String("into")))
        s.insert(1, word(QStringLiteral("INTO")));
    else if (s.size() > 1 && isWord(s[0], QLatin1String("delete")) && !isWord(s[1], QLatin1String("from")))
        s.insert(1, word(QStringLiteral("FROM")));
    if (t_context) {
        t_context->aliases.clear();
        t_context->tables.clear();
        gatherTables(s, *t_context);
        if (isWord(s[0], QLatin1String("insert")))
            convertInsert(s);
        else if (isWord(s[0], QLatin1String("update")))
            convertUpdate(s);
    }
    if (isWord(stmt[0], QLatin1String("create"))) {
        if (isWordAt(stmt, 1, QLatin1String("table")) && isGroupAt(stmt, 3))
            return createTable(stmt);
        for (int i = 1; i < 4 && i < stmt.size(); ++i)
            if (isWord(stmt[i], QLatin1String("index")))
                return createIndex(stmt);
        if (isWordAt(stmt, 1, QLatin1String("view")) && stmt.size() > 3) {
            const bool named = isGroupAt(stmt, 3);
            const int as = named ? 4 : 3;
            QVector<Output> out{Output{translateSeq(s)}};
            if (isWordAt(stmt, as, QLatin1String("as")))
                noteChange({CatalogChange::SetTable,
                            lastNamePart(stmt[2]),
                            viewColumns(stmt.mid(as + 1), named ? &stmt[3] : nullptr),
                            {}});
            return out;
        }
    }
    if (isWord(stmt[0], QLatin1String("alter")) && isWordAt(stmt, 1, QLatin1String("table")) &&
        stmt.size() > 3)
        return alterTable(stmt);
    if (isWord(stmt[0], QLatin1String("truncate")) && isWordAt(stmt, 1, QLatin1String("table")))
        return truncateTable(stmt);
    if (isWord(stmt[0], QLatin1String("drop")) && isWordAt(stmt, 1, QLatin1String("index")))
        return dropIndex(stmt);
    if (isWord(stmt[0], QLatin1String("drop")) &&
        (isWordAt(stmt, 1, QLatin1String("table")) || isWordAt(stmt, 1, QLatin1String("view")))) {
        int from = 2;
        if (isWordAt(stmt, 2, QLatin1String("if")) && isWordAt(stmt, 3, QLatin1String("exists")))
            from = 4;
        for (const Seq& name : splitArgs(stmt.mid(from)))
            if (name.size() == 1)
                noteChange({CatalogChange::DropTable, lastNamePart(name[0]), {}, {}});
    }
    return {Output{translateSeq(s)}};
}

} // namespace

Translation TsqlTranslator::translate(const QString& tsql, const SqlCatalog* catalog) {
    SqlCatalog learnt;
    {
        QMutexLocker lock(&m_mutex);
        if (!catalog)
            learnt = m_learnt;
    }
    const SqlCatalog& used = catalog ? *catalog : learnt;
    const QPair<quint64, QString> key{used.generation(), tsql};
    Entry e;
    bool cached = false;
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd()) {
            e = *it;
            cached = true;
        }
    }
    if (!cached)
        e = translateUncached(tsql, used);
    QMutexLocker lock(&m_mutex);
    if (!cached) {
        // Statements with literals embedded are endless; a full cache starts over.
        if (m_cache.size() >= 20000)
            m_cache.clear();
        m_cache.insert(key, e);
    }
    if (!catalog && e.translation.ok())
        for (const CatalogChange& c : std::as_const(e.changes))
            applyChange(m_learnt, c);
    return e.translation;
}

SqlCatalog TsqlTranslator::learntCatalog() const {
    QMutexLocker lock(&m_mutex);
    return m_learnt;
}

void TsqlTranslator::forgetLearntCatalog() {
    QMutexLocker lock(&m_mutex);
    m_learnt = SqlCatalog();
}

TsqlTranslator::Entry TsqlTranslator::translateUncached(const QString& tsql, const SqlCatalog& catalog) {
    Entry e;
    Translation& t = e.translation;
    const tsql::LexResult lex = tsql::tokenize(tsql);
    if (!lex.error.isEmpty()) {
        t.error = lex.error;
        return e;
    }
    Context context;
    context.catalog = catalog;
    Context* const outer = t_context;
    t_context = &context;
    try {
        const Seq tree = buildTree(lex.tokens);
        // Statements end at ';' outside parentheses.
        QVector<Seq> statements{Seq()};
        for (const Node& n : tree) {
            if (isKind(n, TokenKind::Semicolon))
                statements.append(Seq());
            else
                statements.last().append(n);
        }
        for (const Seq& raw : statements) {
            for (const Output& o : translateStatement(raw)) {
                TranslatedStatement s;
                s.sql = renderSeq(o.seq, &s.parameterCount);
                s.optional = o.optional;
                t.statements.append(s);
            }
        }
    } catch (const Failure& f) {
        t.statements.clear();
        t.error = f.message;
    }
    t_context = outer;
    e.changes = context.changes;
    return e;
}

TsqlTranslator& TsqlTranslator::shared() {
    static TsqlTranslator t;
    return t;
}

} // namespace tarvio::db
