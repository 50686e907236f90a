// The pieces every rewrite works with: building nodes, rendering them back to text,
// the parenthesis tree and the names in it.
#include "core/db/TsqlTranslatorInternal.h"

#include <QSet>

namespace tarvio::db::tsql {

// A quoted name has its own token kind, so [from] or "from" is never a word here and cannot match
// a keyword.
bool isWord(const Node& n) {
    return n.kind == Node::Leaf && n.tok.kind == TokenKind::Word;
}
bool isWord(const Node& n, QLatin1String w) {
    return isWord(n) && n.tok.text.compare(w, Qt::CaseInsensitive) == 0;
}
// The range check lets a rewrite look ahead or behind (i + 1, i - 1) without testing the ends of
// the sequence itself.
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
// A node made by compound() has no token text of its own, so this gives an empty string for it;
// lastNamePart() reads dotted names.
QString lowerText(const Node& n) {
    return n.tok.text.toLower();
}

namespace {

// Words that cannot be an unquoted part of a name. Entries must be lower case, because isKeyword()
// lowers the word before looking it up. A word missing here is taken for a table, column or alias
// by collapseNames() and dropHints().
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

} // namespace

bool isKeyword(const Node& n) {
    return isWord(n) && keywords().contains(lowerText(n));
}

// Sets the value type and number kind from the text. The order of the tests matters: '$' marks
// money before anything else, and an exponent wins over a point, so 1.5e3 is a float and not a
// decimal. A plain 12 keeps NoNumKind.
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
            // The sign goes from the text and survives only as MoneyNum: $12.50 is rendered as
            // 12.50.
            n.tok.text.remove(0, 1);
            n.num = MoneyNum;
        } else if (n.tok.text.contains('e', Qt::CaseInsensitive)) {
            n.num = FloatNum;
        } else if (const qsizetype dot = n.tok.text.indexOf('.'); dot >= 0) {
            n.num = DecimalNum;
            // For 12.50 the size is 5 and the point is at 2, so the scale is 5 - 2 - 1 = 2.
            n.scale = int(n.tok.text.size() - dot - 1);
        }
    }
    return n;
}
Node word(const QString& text, bool space) {
    return leaf(TokenKind::Word, text, space);
}
Node stringLit(const QString& text, bool space) {
    return leaf(TokenKind::String, text, space);
}
Node number(int value, bool space) {
    return leaf(TokenKind::Number, QString::number(value), space);
}
Node op(const QString& text, bool space) {
    return leaf(TokenKind::Operator, text, space);
}
Node comma() {
    return leaf(TokenKind::Comma, QStringLiteral(","), false);
}

// Only the first node decides whether a blank precedes the sequence; the blanks between the others
// stay as they are.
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

// The flags concat and name stay false and are for the caller to set, as collapseNames() does. The
// blank before the whole is kept in space; the renderer ignores the first part's own.
Node compound(Seq parts, bool space, VT type, bool atomic) {
    Node c;
    c.kind = Node::Compound;
    c.kids = std::move(parts);
    c.space = space;
    c.type = type;
    c.atomic = atomic;
    return c;
}

// The reverse of splitArgs(): the first argument loses its leading blank and the later ones get
// one after the comma, which gives "a, b".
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

// Commas inside nested parentheses belong to the kids of another node and do not split. An empty
// list gives no arguments at all, while "a," gives two, the second empty.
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

// Searches at every depth. A leaf has no kids, which ends the recursion.
bool containsParam(const Seq& s) {
    for (const Node& n : s)
        if (isKind(n, TokenKind::Param) || containsParam(n.kids))
            return true;
    return false;
}

// ---------------------------------------------------------------- rendering

namespace {

bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$';
}

// Two pieces written side by side must not fuse into another token.
bool needsSpace(QChar a, QChar b) {
    // The quotes count because a word touching a literal can change it: x'41' is a blob in SQLite,
    // not a name and a text.
    if (wordChar(a) && (wordChar(b) || b == '\'' || b == '"'))
        return true;
    // Two literals that touch would read as one with an escaped quote: 'a''b' is the text a'b.
    if ((a == '\'' && b == '\'') || (a == '"' && b == '"'))
        return true;
    // A minus before a negative operand would open a "--" comment and swallow the rest of the
    // line; "/" and "*" would likewise open or close a block comment.
    if ((a == '-' && b == '-') || (a == '/' && b == '*') || (a == '*' && b == '/'))
        return true;
    // SQLite reads ?1 as a numbered parameter, which would change how values are bound.
    if (a == '?' && b.isDigit())
        return true;
    static const QString joiners = QStringLiteral("<>=!|");
    return joiners.contains(a) && joiners.contains(b);
}

// Writes nodes into one growing text. Every piece goes through piece(), which compares it with the
// last character written, so separation holds across node borders too.
class Renderer {
public:
    QString text;
    int params = 0;

    // The first node's own blank is replaced by firstSpace, because the enclosing node decides
    // what stands before it.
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
            // A compound brings no parentheses of its own, whatever its atomic flag says; where it
            // needs them as an operand, a group must be put into the tree.
            break;
        }
    }

private:
    void piece(const QString& p, bool space) {
        // The emptiness tests come first because back() and front() need a character to read. They
        // also keep the text from starting with a blank.
        if (!text.isEmpty() && !p.isEmpty() && (space || needsSpace(text.back(), p.front())))
            text += ' ';
        text += p;
    }

    void leafNode(const Node& n, bool space) {
        QString t = n.tok.text;
        switch (n.tok.kind) {
        case TokenKind::QuotedName:
            // The node holds the bare name, so quotes are added here and inner ones doubled: a"b
            // becomes "a""b".
            t = '"' + t.replace('"', QStringLiteral("\"\"")) + '"';
            break;
        case TokenKind::String:
            t = '\'' + t.replace('\'', QStringLiteral("''")) + '\'';
            break;
        case TokenKind::Param:
            // Counted while writing, so a placeholder that a rewrite has copied to two places
            // counts twice, matching the '?' in the text.
            ++params;
            break;
        default:
            break;
        }
        piece(t, space);
    }
};

} // namespace

// The count replaces the value behind params; it is not added to it.
QString renderSeq(const Seq& s, int* params) {
    Renderer r;
    r.seq(s, false);
    if (params)
        *params = r.params;
    return r.text;
}

// ---------------------------------------------------------------- tree

Seq buildTree(const QVector<Token>& tokens) {
    // The stack holds one sequence more than there are open parentheses; the bottom one is the top
    // level and is what gets returned.
    QVector<Seq> stack{Seq()};
    QVector<Node> opens;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Open) {
            Node g;
            g.kind = Node::Group;
            // The opening token stays with the group so that an unclosed parenthesis can be
            // reported by its position.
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
            // A group joins its parent only when it closes, with its content complete. The parent
            // is the sequence left on top once the group's own has been taken off.
            Node g = opens.takeLast();
            g.kids = stack.takeLast();
            stack.last().append(g);
        } else {
            // leaf() works out type and number kind but knows no position, so that is copied
            // afterwards.
            Node n = leaf(t.kind, t.text, t.spaceBefore);
            n.tok.position = t.position;
            if (t.kind == TokenKind::Word && t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
                n.type = VT::Null;
            stack.last().append(n);
        }
    }
    // The last open entry is the innermost parenthesis still unclosed. Positions count from 0 in
    // the tokens and from 1 in the messages.
    if (!opens.isEmpty())
        throw Failure{QStringLiteral("Parêntese '(' sem ')' correspondente na posição %1.")
                          .arg(opens.last().tok.position + 1)};
    return stack.first();
}

// ---------------------------------------------------------------- names and hints

namespace {

bool isNamePart(const Node& n) {
    return isKind(n, TokenKind::QuotedName) || (isWord(n) && !isKeyword(n));
}

} // namespace

// a.b, [a].[b], t.* become one node; a leading dbo. is dropped (SQLite has no schemas of that name).
Seq collapseNames(const Seq& in) {
    // Works on one level: groups pass through with their content as it is, so names inside
    // parentheses need a call of their own.
    Seq out;
    for (int i = 0; i < in.size(); ++i) {
        if (!(isNamePart(in[i]) && i + 1 < in.size() && isKind(in[i + 1], TokenKind::Dot))) {
            out.append(in[i]);
            continue;
        }
        Seq parts{in[i]};
        int j = i + 1;
        // Takes a dot and the part after it together, so a dot with nothing usable behind it stays
        // outside the name. For a.b.c, j ends five places after i.
        while (j + 1 < in.size() && isKind(in[j], TokenKind::Dot) &&
               (isNamePart(in[j + 1]) || isOp(in[j + 1], QLatin1String("*")))) {
            parts.append(in[j]);
            parts.append(in[j + 1]);
            j += 2;
            if (isOp(parts.last(), QLatin1String("*")))
                break;
        }
        // The dot led nowhere: the name goes out alone and the dot follows in the next round.
        if (parts.size() == 1) {
            out.append(in[i]);
            continue;
        }
        const bool space = in[i].space;
        // Just the first part is compared: dbo.t.c becomes t.c and dbo.t becomes t. Removing two
        // nodes takes the dot along.
        if (parts.size() >= 3 && parts[0].tok.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            parts.remove(0, 2);
        for (Node& p : parts)
            p.space = false;
        // A name with one part left stays a plain leaf, so that tests such as isKind() still
        // recognise it. It takes over the blank that stood before dbo.
        if (parts.size() == 1) {
            parts[0].space = space;
            out.append(parts[0]);
        } else {
            Node c = compound(parts, space, VT::Unknown, true);
            c.name = true;
            out.append(c);
        }
        // The loop adds one, so the next round starts at the first node after the name.
        i = j - 1;
    }
    return out;
}

// For t.c this is c and for t.* it is *. A compound must have at least one part.
QString lastNamePart(const Node& n) {
    return n.kind == Node::Compound ? n.kids.last().tok.text : n.tok.text;
}

namespace {

// Every word must be a known hint, so a list with anything else in it is kept whole. Empty
// parentheses are no hint, which keeps calls without arguments.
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

} // namespace

// Table hints (locking) mean nothing to SQLite: "with (nolock)" and "(nolock)" go.
Seq dropHints(const Seq& in) {
    Seq out;
    for (int i = 0; i < in.size(); ++i) {
        // Stepping over the group here and over "with" by the loop removes both. A common table
        // expression is left alone, as a name follows its "with".
        if (isWord(in[i], QLatin1String("with")) && isGroupAt(in, i + 1) && isTableHint(in[i + 1].kids)) {
            ++i;
            continue;
        }
        // A name must stand directly before the group: after a keyword, as in "in (nolock)", the
        // group is kept. The name has to be a single leaf, since a compound does not count as a
        // name part.
        if (isGroup(in[i]) && i > 0 && isNamePart(in[i - 1]) && isTableHint(in[i].kids))
            continue;
        out.append(in[i]);
    }
    return out;
}

} // namespace tarvio::db::tsql
