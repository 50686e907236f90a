// Operators: '+' as addition or concatenation, text compared with a date column, the
// case-insensitive collation on comparisons.
#include "core/db/TsqlTranslatorInternal.h"

#include "core/db/SqliteFunctions.h"

#include <QSet>

namespace tarvio::db::tsql {

namespace {

// A node that is already folded, such as a group or a call, counts as a whole. For a leaf the
// token decides, so keywords, commas and operators end a term.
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

} // namespace

// Tests the sign, not its place: `-` also joins two terms, so the answer means something just
// where an operand is expected.
bool isUnary(const Node& n) {
    return isOp(n, QLatin1String("-")) || isOp(n, QLatin1String("+")) || isOp(n, QLatin1String("~"));
}

namespace {

// Once this holds, the signs from `i` on are followed by an operand, which is what lets parseTerm
// read past them without a bounds check.
bool canStartTerm(const Seq& s, int i) {
    while (i < s.size() && isUnary(s[i]))
        ++i;
    return i < s.size() && isOperand(s[i]);
}

// factor: unary* primary [COLLATE name]; term: factor ((* | / | %) factor)*
Term parseTerm(const Seq& s, int& i) {
    // Needs canStartTerm(s, i) to hold on entry, and leaves `i` on the first node that is not part
    // of the term.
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
        // The sign is taken only when another factor follows; otherwise it stays in the sequence
        // for the caller to copy.
        if (i < s.size() &&
            (isOp(s[i], QLatin1String("*")) || isOp(s[i], QLatin1String("/")) ||
             isOp(s[i], QLatin1String("%"))) &&
            canStartTerm(s, i + 1)) {
            t.nodes.append(s[i++]);
            continue;
        }
        break;
    }
    // A lone factor keeps its own type, while a sign or a product makes the term a number: `-a`
    // and `a * b` are numbers even if the columns' types are unknown.
    if (factors > 1 || unary)
        t.type = VT::Number;
    return t;
}

bool single(const Seq& nodes) {
    return nodes.size() == 1 && (nodes[0].kind != Node::Compound || nodes[0].atomic);
}

// NULL goes with the numbers because a plain `+` already yields NULL for it in SQLite, with no
// need for a run-time call.
bool numberLike(VT t) {
    return t == VT::Number || t == VT::Null;
}

Node chainNode(Seq nodes, VT type, bool concat) {
    // Read before the move below empties `nodes`.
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

    // Without a '+' or a date there is no meaning to settle, so `a - b - c` is copied as it
    // stands.
    if (!anyPlus && !anyDate) {
        Seq all = terms[0].nodes;
        for (int k = 0; k < ops.size(); ++k) {
            all.append(ops[k]);
            all += terms[k + 1].nodes;
        }
        return chainNode(all, VT::Number, false);
    }

    // `acc` holds what has been built so far and `accType` steers the next step. With x of unknown
    // type, `'a' + x + 1` first becomes `'a' || x`, typed as text, and then `tsql_add('a' || x,
    // 1)`, typed as a number.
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
            // A run already joined by `||` grows as it is; another value of several nodes, such as
            // `a collate X`, gets parentheses first.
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
            // With d a date, `d + 1 - 2` gives `tsql_add(d, 1)` typed as a date, so the minus goes
            // to tsql_sub as well. For a minus only a date on the left makes the result a date.
            // Two unknown operands of a plus stay unknown.
            const VT result = plus ? (dated    ? VT::Date
                                      : number ? VT::Number
                                               : VT::Unknown)
                                   : (accType == VT::Date ? VT::Date : VT::Number);
            acc = {call(plus ? QStringLiteral("tsql_add") : QStringLiteral("tsql_sub"), {acc, right}, false,
                        result)};
            accType = result;
            accConcat = false;
        } else {
            // Numbers, and a minus without dates, keep the plain operator. A `||` run on the left
            // needs no parentheses, since `||` binds tighter than `+` and `-` in SQLite.
            acc.append(ops[k]);
            acc += right;
            accType = VT::Number;
            accConcat = false;
        }
    }
    setSpace(acc, firstSpace);
    // A lone call is returned bare rather than wrapped, so later steps still see a call.
    if (acc.size() == 1 && acc[0].kind == Node::Call) {
        acc[0].space = firstSpace;
        return acc[0];
    }
    return chainNode(acc, accType, accConcat);
}

// Folds each run of terms into one node and copies the rest, so `a + b = c` comes out as three
// nodes. The collation steps rely on this when they look at the direct neighbours of a comparison.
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
        // A lone operand passes through unwrapped, which keeps a plain column recognizable as one.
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

// Works by exclusion: an operator token outside the comparison set counts, so `&` and `|` do too.
bool isArithmetic(const Node& n) {
    return isKind(n, TokenKind::Operator) && !isComparison(n);
}

// Dates are handled before chains are folded, so neighbours are still separate nodes. In `d =
// '2024-01-01' + x` the text is followed by a `+` and is not the whole right side. An end of the
// sequence counts as free.
bool standsAlone(const Seq& s, int i) {
    return !(i > 0 && isArithmetic(s[i - 1])) && !(i + 1 < s.size() && isArithmetic(s[i + 1]));
}

// SQL Server converts the text to the column's type, so the comparison is between dates;
// the text takes the stored form and the column side stays plain for its index.
void asDateOf(Node& value, ColumnType column) {
    if (isKind(value, TokenKind::String)) {
        // Text that gives no canonical date is left as written.
        if (const auto d = canonicalDateText(value.tok.text, column == ColumnType::Date))
            value.tok.text = *d;
    } else if (isKind(value, TokenKind::Param)) {
        // The blank moves to the call, so the parameter inside the parentheses has none. Its value
        // is known only at run time, hence a function instead of a rewritten literal.
        Node p = value;
        p.space = false;
        value = call(QStringLiteral("tsql_datetime"), {Seq{p}}, value.space, VT::Date);
    }
}

bool isDateValue(const Node& n) {
    return isKind(n, TokenKind::String) || isKind(n, TokenKind::Param);
}

// Accepts an index outside the sequence, because callers pass computed positions such as `i - 2`,
// and answers Unknown for it.
ColumnType dateColumnAt(const Seq& s, int i) {
    if (i < 0 || i >= s.size() || !t_context)
        return ColumnType::Unknown;
    const ColumnType t = columnType(s[i]);
    return isDateType(t) ? t : ColumnType::Unknown;
}

void compareDates(Seq& s) {
    if (!t_context)
        return;
    // The bounds guarantee a node on both sides of `i`. Nodes are replaced in place, so positions
    // stay valid throughout.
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
        // In `d not in (...)` the column stands two places before `in`, in `d in (...)` one.
        const int c = isWord(s[i - 1], QLatin1String("not")) ? i - 2 : i - 1;
        const ColumnType t = dateColumnAt(s, c);
        // Arithmetic before the column, as in `x + d in (...)`, means that the tested value is not
        // the column itself.
        if (t == ColumnType::Unknown || (c > 0 && isArithmetic(s[c - 1])))
            continue;
        // Finding `and` at `i + 2` also proves that the lower bound is a single node; the upper
        // bound needs its own check.
        if (between && i + 3 < s.size() && isWord(s[i + 2], QLatin1String("and"))) {
            if (isDateValue(s[i + 1]))
                asDateOf(s[i + 1], t);
            if (isDateValue(s[i + 3]) && standsAlone(s, i + 3))
                asDateOf(s[i + 3], t);
        } else if (!between && isGroup(s[i + 1])) {
            Seq& kids = s[i + 1].kids;
            // An item is converted only if commas or the ends of the list enclose it: in
            // `('2024-01-01', '2024-02-01' + x)` just the first one changes.
            for (int k = 0; k < kids.size(); ++k)
                if (isDateValue(kids[k]) && (k == 0 || isKind(kids[k - 1], TokenKind::Comma)) &&
                    (k + 1 == kids.size() || isKind(kids[k + 1], TokenKind::Comma)))
                    asDateOf(kids[k], t);
        }
    }
}

// ---- the case-insensitive collation on expressions

// SQLite compares with a column's collation, but an expression has none and compares
// bytes; SQL Server compares every text with the database's collation.
bool isPlainColumn(const Node& n) {
    return isColumnRef(n);
}

// Builds `expr COLLATE name`. An unfolded compound gets parentheses because COLLATE binds tighter
// than the operators: in `a || b COLLATE c` it would apply to b alone.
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
    // Descends into compounds and groups but not into calls, so a collation named inside a
    // function's arguments does not count for the result.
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
            // One plain column is enough to leave the comparison alone, since SQLite then takes
            // the collation from that column.
            if (!isOperand(l) || !isOperand(r) || isPlainColumn(l) || isPlainColumn(r))
                continue;
            // A text compared with a number becomes the number (int outranks varchar).
            const VT lt = exprType(l), rt = exprType(r);
            // `'10' = 9 + 1` becomes `tsql_float('10') = 9 + 1`; unchanged, SQLite would find a
            // text and an integer unequal.
            if (lt == VT::String && rt == VT::Number) {
                l = call(QStringLiteral("tsql_float"), {Seq{l}}, l.space, VT::Number);
                continue;
            }
            if (rt == VT::String && lt == VT::Number) {
                r = call(QStringLiteral("tsql_float"), {Seq{r}}, r.space, VT::Number);
                continue;
            }
            // Wrapping the left side is enough, as an explicit COLLATE on one operand governs the
            // whole comparison in SQLite.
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
            // One number in a written list makes the whole test numeric. A subquery is left out,
            // since its nodes are not a list of values.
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
            // SQLite takes the collation of IN and BETWEEN from the left operand, so the list or
            // the bounds need no wrapping.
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
    // The value returned is the position just after the list, counted in the new `s` when the list
    // was rebuilt, so the caller can go on from there.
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
        // `a` becomes the length of the expression within the item: for `x desc` in a sort list it
        // drops from 2 to 1.
        int a = select ? aliasStart(item) : int(item.size());
        if (!select && a > 1 &&
            (isWord(item[a - 1], QLatin1String("asc")) || isWord(item[a - 1], QLatin1String("desc"))))
            --a;
        // A number in ORDER BY or GROUP BY is a column position; with COLLATE added it would turn
        // into an ordinary expression.
        if (a != 1 || !wantsCollation(item[0]) || (!select && isKind(item[0], TokenKind::Number)))
            continue;
        const Node expr = item[0];
        item[0] = withCollation(expr);
        if (select && a == int(item.size())) {
            // The column keeps the name SQLite would give the expression.
            Node e = expr;
            // Otherwise the blank before the expression would become part of the column's name.
            e.space = false;
            item.append(word(QStringLiteral("AS")));
            item.append(leaf(TokenKind::QuotedName, renderSeq({e}), true));
        }
        changed = true;
    }
    if (!changed)
        return end;
    Seq list = joinArgs(items);
    // Gives the rebuilt list the blank that stood before its first item.
    setSpace(list, s[from].space);
    s = s.mid(0, from) + list + s.mid(end);
    return from + int(list.size());
}

// Whether a select's result columns are compared: DISTINCT, a member of a UNION, a derived
// table, subquery or view, or sorted and grouped by position or alias.
bool resultsCompared(const Seq& s, int select, bool distinct) {
    if (!s.isEmpty() && isWord(s[0], QLatin1String("insert")))
        return false; // values only stored
    // translateSeq raises `t_depth` on entry, so it is 1 for the outermost sequence and more for a
    // select nested in another.
    if (distinct || t_depth > 1)
        return true;
    for (int k = 0; k < s.size(); ++k) {
        if (isSetOperator(s[k]) || isWord(s[k], QLatin1String("view")))
            return true;
        // Set operators and `view` count anywhere in the sequence, but a sort or group list only
        // if it comes after this select.
        if (k < select || !(isWord(s[k], QLatin1String("order")) || isWord(s[k], QLatin1String("group"))) ||
            !isWordAt(s, k + 1, QLatin1String("by")))
            continue;
        // In `order by 2` or `order by total` the item may refer to a result column, so that
        // column's own collation decides the order.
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
            // Steps over DISTINCT or ALL, which would otherwise be read as part of the first item.
            int j = i + 1;
            const bool distinct = isWordAt(s, j, QLatin1String("distinct"));
            if (distinct || isWordAt(s, j, QLatin1String("all")))
                ++j;
            // Minus one because the loop's own increment follows. The list ends at `j` or later,
            // so the scan cannot move backwards.
            if (resultsCompared(s, i, distinct))
                i = collateList(s, j, true) - 1;
        } else if ((isWord(s[i], QLatin1String("order")) || isWord(s[i], QLatin1String("group"))) &&
                   isWordAt(s, i + 1, QLatin1String("by"))) {
            i = collateList(s, i + 2, false) - 1;
        }
    }
}

} // namespace

// The order of the steps matters. Date comparisons need operators and operands still separate, the
// chains are folded next, and the collation steps then expect each side of a comparison and each
// list item to be a single node where possible.
Seq translateSeq(const Seq& in) {
    // Counts nesting for as long as this call runs. The constructor throws before it increments,
    // and no destructor runs for an object that was never built, so a refused level leaves the
    // counter balanced. A failure in a later step unwinds through the destructor.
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

} // namespace tarvio::db::tsql
