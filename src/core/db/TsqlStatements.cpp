// Statements: CREATE, ALTER, DROP and TRUNCATE; values written by INSERT and UPDATE.
#include "core/db/TsqlTranslatorInternal.h"

#include "core/db/SqliteFunctions.h"

namespace tarvio::db::tsql {

// Turns T-SQL schema statements into ones SQLite accepts, and converts the values an INSERT or
// UPDATE writes to suit the target column. translateStatement is the way in: it joins dotted names
// into single nodes, picks a handler by the leading words and returns the resulting statements,
// while a form a handler refuses throws Failure. The handlers share t_context, which holds the
// catalog, the tables and aliases of the current statement and the list of changes. Schema
// handlers pass their changes to noteChange, and convertInsert and convertUpdate later read
// lengths and types from the catalog, so statements must be translated in the order they will run.
void applyChange(SqlCatalog& catalog, const CatalogChange& change) {
    switch (change.kind) {
    // Serves views too: translateStatement stores the columns of a CREATE VIEW under the view's
    // name in the same way.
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

namespace {

// A change is seen by the statements after it in the same text, and reported.
void noteChange(CatalogChange change) {
    // Without a context there is no catalog to keep up to date, and the schema statements are
    // translated all the same.
    if (!t_context)
        return;
    // Must come before the append, which moves the change away.
    applyChange(t_context->catalog, change);
    t_context->changes.append(std::move(change));
}

// Judges by the first word alone. createTable uses it to tell a table constraint from a column,
// alterTable to leave ADD CONSTRAINT to the general translation.
bool isConstraintStart(const Node& n) {
    return isWord(n, QLatin1String("constraint")) || isWord(n, QLatin1String("primary")) ||
           isWord(n, QLatin1String("unique")) || isWord(n, QLatin1String("foreign")) ||
           isWord(n, QLatin1String("check"));
}

// A default value has no closing mark of its own, so it runs up to one of these words: in "default
// 0 not null" the value is 0 and NOT begins the next clause.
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
    // A name without a type is accepted and written as it is; its catalog type stays Unknown.
    if (def.size() == 1)
        return out;
    if (isWord(def[1], QLatin1String("as")))
        throw Failure{QStringLiteral("Coluna calculada não é suportada: %1").arg(renderSeq(def))};
    // The type may be quoted, as in [int]; a number, a group or an operator in this place is
    // refused.
    if (!(isWord(def[1]) || isKind(def[1], TokenKind::QuotedName)))
        throw Failure{QStringLiteral("Tipo de coluna inválido: %1").arg(renderSeq(def))};
    const Node& typeNode = def[1];
    const QString typeName = typeNode.tok.text.toLower();
    // From here on i is the next node to read. It starts behind the type, and behind the type's
    // arguments if there are any.
    int i = 2;
    const Node* typeArgs = nullptr;
    if (isGroupAt(def, i))
        typeArgs = &def[i++];

    bool identity = false, hasCollate = false, primaryKey = false;
    // Collects the clauses that are kept, in source order. They are appended last, after the parts
    // this function writes itself: type, collation, length check and key.
    Seq rest;
    while (i < def.size()) {
        const Node& n = def[i];
        if (isWord(n, QLatin1String("identity"))) {
            identity = true;
            // Steps over the seed and increment group as well, so "identity(1,1)" takes two nodes
            // and a bare "identity" one.
            i += isGroupAt(def, i + 1) ? 2 : 1;
        } else if (isWord(n, QLatin1String("collate")) && i + 1 < def.size()) {
            rest.append(n);
            // Setting hasCollate below keeps the default collation from being added beside this
            // one.
            rest.append(mapCollation(def[i + 1]));
            hasCollate = true;
            i += 2;
        } else if (isWord(n, QLatin1String("clustered")) || isWord(n, QLatin1String("nonclustered")) ||
                   isWord(n, QLatin1String("rowguidcol")) || isWord(n, QLatin1String("sparse"))) {
            // Words with no counterpart in SQLite are dropped.
            ++i;
        } else if (isWord(n, QLatin1String("not")) && isWordAt(def, i + 1, QLatin1String("for"))) {
            i += 3; // not for replication
        } else if (isWord(n, QLatin1String("primary")) && isWordAt(def, i + 1, QLatin1String("key"))) {
            // Remembered rather than copied into rest: an identity column gets PRIMARY KEY as part
            // of its fixed text, and a copy here would write it twice.
            primaryKey = true;
            i += 2;
        } else if (isWord(n, QLatin1String("default"))) {
            int j = i + 1;
            while (j < def.size() && !endsDefault(def[j]))
                ++j;
            Seq value = translateSeq(def.mid(i + 1, j - i - 1));
            rest.append(n);
            // SQLite takes a bare literal, a signed number or a parenthesised expression after
            // DEFAULT. So 0, 'x' and -1 (a compound of sign and number) go in as they are, while
            // something like a function call is wrapped in parentheses.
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
            // Goes on at the word that ended the value, so that the loop handles it as a clause of
            // its own.
            i = j;
        } else if (isGroup(n)) {
            // The contents of a CHECK or similar group are expressions in the source dialect and
            // need translating too. The node is copied because the definition is read only.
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
        // The declared type does not matter here: a bigint identity is catalogued as Integer too,
        // in line with the INTEGER written below.
        column->type = ColumnType::Integer;
    } else {
        // Name and arguments are put together again because catalogColumn works from the declared
        // text; the arguments of a decimal, for instance, are needed for its scale.
        const QString declared = typeName + (typeArgs ? renderSeq(Seq{*typeArgs}) : QString());
        const CatalogColumn declaredColumn = catalogColumn(column->name, declared);
        column->type = declaredColumn.type;
        column->scale = declaredColumn.scale;
        column->money = declaredColumn.money;
    }
    // Only a single numeric argument sets a length: nvarchar(50) gives 50, while nvarchar(max)
    // sets none. A length of 0 counts as no limit, both for the CHECK below and in asWritten.
    if (!identity && isCharType(typeName) && typeArgs && typeArgs->kids.size() == 1 &&
        isKind(typeArgs->kids[0], TokenKind::Number))
        column->length = qMax(0, typeArgs->kids[0].tok.text.toInt());
    // SQLite allows AUTOINCREMENT on nothing but an INTEGER PRIMARY KEY, so these four words
    // replace the declared type. tableConstraint relies on the key being here when it drops or
    // rewrites a separate primary key.
    if (identity) {
        for (const char* w : {"INTEGER", "PRIMARY", "KEY", "AUTOINCREMENT"})
            out.append(word(QString::fromLatin1(w)));
    } else {
        Node t = word(typeNode.tok.text);
        QString name = typeNode.tok.text;
        const bool isChar = isCharType(typeName);
        if (typeName == QLatin1String("sysname"))
            name = QStringLiteral("nvarchar(128)");
        // Only the written name changes; typeName keeps the declared one, lower-cased, for the
        // tests.
        t.tok.text = name;
        out.append(t);
        // "(max)" is left out, since SQLite accepts only numbers in the parentheses of a type;
        // nvarchar(max) becomes plain nvarchar.
        if (typeArgs && !(typeArgs->kids.size() == 1 && isWord(typeArgs->kids[0], QLatin1String("max"))))
            out.append(group(typeArgs->kids, false));
        // Without a collation SQLite would compare the column byte by byte, so 'ABC' and 'abc'
        // would differ. A collation given in the source takes precedence.
        if (isChar && !hasCollate) {
            out.append(word(QStringLiteral("COLLATE")));
            out.append(word(QString::fromLatin1(kCaseInsensitiveCollation)));
        }
        if (column->length > 0) {
            // SQL Server refuses a text longer than its column ("would be truncated");
            // trailing blanks do not count there either.
            Node columnName = def[0];
            // For a column c of nvarchar(5) the result is CHECK (length(rtrim(c)) <= 5). A NULL
            // makes the comparison NULL, which SQLite does not count as a violation, so nullable
            // columns still take NULL.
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

// Gives the first identity column's name in lower case, or an empty string if there is none.
// createTable needs it before it goes through the definitions, because tableConstraint decides by
// it what becomes of the primary key.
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
    // Loops because several clauses may follow one another: "with (fillfactor = 90) on [primary]"
    // is passed in two rounds of two nodes. Returns the first index that is not such a clause;
    // callers compare it with the size to find text they would otherwise lose.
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

// Returns nullopt when the constraint is to be left out altogether. The definition must not be
// empty; createTable checks that first.
std::optional<Seq> tableConstraint(const Seq& def, const QString& identity) {
    Seq head;
    int k = 0;
    // "constraint NAME" is kept as the head of the result, and k then points at the word that says
    // which kind of constraint it is.
    if (isWord(def[0], QLatin1String("constraint")) && def.size() > 2) {
        head = def.mid(0, 2);
        k = 2;
    }
    const bool primary =
        isWordAt(def, k, QLatin1String("primary")) && isWordAt(def, k + 1, QLatin1String("key"));
    // Foreign keys and checks are copied with their groups translated; just "not for replication"
    // is taken out.
    if (!primary && !isWordAt(def, k, QLatin1String("unique"))) {
        Seq out = head;
        for (int i = k; i < def.size(); ++i) {
            if (isWord(def[i], QLatin1String("not")) && isWordAt(def, i + 1, QLatin1String("for"))) {
                // Two here and one from the loop's own ++i pass the three words.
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
        // Takes the first node of each key column, so a sort direction after the name does not
        // count: "(ID desc)" still matches the identity column id.
        for (const Seq& c : splitArgs(columns.kids))
            if (!c.isEmpty())
                names << lastNamePart(c[0]).toLower();
        if (names == QStringList{identity})
            return std::nullopt;
    }
    Seq out = head;
    // A table can have only one PRIMARY KEY in SQLite, and an identity column has claimed it. With
    // identity id, "primary key (id, code)" therefore becomes "unique (id, code)".
    if (primary && identity.isEmpty()) {
        out.append(word(QStringLiteral("PRIMARY"), !head.isEmpty()));
        out.append(word(QStringLiteral("KEY")));
    } else {
        out.append(word(QStringLiteral("UNIQUE"), !head.isEmpty()));
    }
    // Copying stops at the column list, which leaves out storage options written after it.
    out.append(group(columns.kids, false));
    return out;
}

// The caller has made sure that stmt[3] is the group of definitions; stmt[2] is the name as one
// node.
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
            // The entry is appended first and filled through the pointer, which stays valid
            // because the list does not grow during the call.
            columns.append(CatalogColumn());
            d = columnDefinition(def, &columns.last());
        }
        // A primary key the identity column already covers yields nothing. Commas are put before
        // each kept definition but the first, so the gap leaves no stray comma.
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
    // Comes after the checks above, so a CREATE TABLE that throws leaves the catalog as it was.
    noteChange({CatalogChange::SetTable, lastNamePart(stmt[2]), columns, {}});
    // Built anew from the first three nodes and the definitions, which is what removes the file
    // group and storage options.
    return {Output{Seq{stmt[0], stmt[1], stmt[2], group(defsOut, false)}}};
}

// SQLite's ALTER TABLE handles one column at a time, so a list becomes several statements: "add A
// int, B int" gives two outputs, in source order, each with its own catalog change.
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
    // ADD CONSTRAINT does not enter here, since the word after ADD would be read as a column name;
    // it goes to the general translation at the end.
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
    // Other forms are translated as ordinary text and note no change in the catalog.
    return {Output{translateSeq(stmt)}};
}

QVector<Output> createIndex(const Seq& stmt) {
    Seq out;
    int i = 0;
    // Copies up to and including the first group, the column list, and leaves i on it. Running off
    // the end means there was no list.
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
        // The filter of a partial index ends at WITH or at the end of the statement. It is
        // translated as an expression, and the options after it are skipped afresh.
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
    // An SQLite index name belongs to the schema, not to a table, so "T.IX" is cut down to IX and
    // "IX on T" loses its last two nodes.
    if (name.kind == Node::Compound)
        name = name.kids.last();
    name.space = true;
    return {Output{Seq{stmt[0], stmt[1], name}}};
}

// SQLite has no TRUNCATE, so the rows are deleted and the counter is cleared by a second
// statement. That one looks for the last part of the name, as sqlite_sequence holds bare table
// names, and ignores case because the statement may spell the name differently from CREATE TABLE.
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
    // Needs a context: it is reached through convertInsert and convertUpdate, which
    // translateStatement calls only when there is one.
    const Context& c = *t_context;
    if (value.isEmpty())
        return value;
    // Only a lone literal can be measured at this point. The length of an expression shows when
    // the statement runs, where the CHECK written by columnDefinition applies.
    if (value.size() == 1 && isKind(value[0], TokenKind::String)) {
        const int length = c.catalog.length(table, column);
        QStringView text(value[0].tok.text);
        // Trims the view used for measuring, not the value: 'abc' with two trailing blanks counts
        // as 3 and fits a column of 3, while 'abcd' is refused.
        while (text.endsWith(' '))
            text.chop(1); // blanks beyond the length are dropped without complaint
        if (length > 0 && text.size() > length)
            throw Failure{QStringLiteral("Os dados da cadeia de caracteres ficariam truncados na coluna '%1' "
                                         "(tamanho %2).")
                              .arg(column)
                              .arg(length)};
    }
    // Values for columns that are not dates, or not known to the catalog as dates, pass unchanged.
    // So do NULL and DEFAULT; the latter is a keyword and could not stand as a function argument.
    const ColumnType type = c.catalog.column(table, column);
    if (!isDateType(type) || (value.size() == 1 && (isWord(value[0], QLatin1String("null")) ||
                                                    isWord(value[0], QLatin1String("default")))))
        return value;
    const bool dateOnly = type == ColumnType::Date;
    if (value.size() == 1 && isKind(value[0], TokenKind::String)) {
        // A literal that can be read as a date is converted now. If not, it falls through and is
        // left to the function call below, like an expression.
        if (const auto d = canonicalDateText(value[0].tok.text, dateOnly)) {
            Seq out = value;
            out[0].tok.text = *d;
            return out;
        }
    }
    // Wraps the value in a call whose second argument is 1 for a date-only column and 0 otherwise:
    // x becomes tsql_datecol(x, 0) for a date column with a time. The space before the value moves
    // to the function name.
    Seq inner = value;
    setSpace(inner, false);
    inner.append(comma());
    inner.append(number(dateOnly ? 1 : 0));
    return {word(QStringLiteral("tsql_datecol"), value[0].space), group(inner, false)};
}

} // namespace

// The expression of a select-list item, without its alias.
int aliasStart(const Seq& item) {
    // Returns the index where the alias begins, or the size if there is none: "a as b" gives 1.
    // The item must not be empty, as its last node is read below.
    if (item.size() >= 3 && isWord(item[item.size() - 2], QLatin1String("as")))
        return int(item.size()) - 2;
    const Node& last = item.last();
    // An alias without AS is a last name that does not complete an expression. In "a + b" the
    // operator before b rules it out; in "price p" the result is 1.
    if (item.size() >= 2 && (isKind(last, TokenKind::QuotedName) || (isWord(last) && !isKeyword(last))) &&
        !isKind(item[item.size() - 2], TokenKind::Operator) && !isKind(item[item.size() - 2], TokenKind::Dot))
        return int(item.size()) - 1;
    return int(item.size());
}

// A set operator also ends the list, so that the members of "select 1 union select 2", which have
// no FROM, are told apart.
bool endsSelectList(const Node& n) {
    return isWord(n, QLatin1String("from")) || isWord(n, QLatin1String("where")) ||
           isWord(n, QLatin1String("group")) || isWord(n, QLatin1String("order")) ||
           isWord(n, QLatin1String("having")) || isSetOperator(n);
}

namespace {

// insert into T [(columns)] values (...), ... | select ...
void convertInsert(Seq& s) {
    // Pairs values with columns by position and edits s in place. Where the pairing is unclear, as
    // with an unknown table or a different number of values, that part stays as it was and the
    // translation goes on.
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
        // With no column list, the values are matched to the catalog's column order, which
        // SetTable and AddColumn must therefore keep.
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
        // The list starts behind DISTINCT or ALL and the TOP clause. TOP and its count are two
        // nodes, so in "select top 10 percent a" start goes from 1 to 3 and then to 4.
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
        // A star stands for a number of columns not known here, so equal counts prove nothing and
        // the member is left alone.
        bool star = false;
        for (const Seq& item : items)
            star = star || item.isEmpty() || isOp(item.last(), QLatin1String("*")) ||
                   (item.last().kind == Node::Compound && isOp(item.last().kids.last(), QLatin1String("*")));
        if (star)
            continue;
        for (int k = 0; k < items.size(); ++k) {
            // Only the expression is converted and the alias put back behind it; otherwise "x as
            // d" would end up whole inside the function call.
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
    // The target may be an alias: in "update o set ... from Orders o" the name o leads to Orders.
    // Without an entry the name itself is tried, and the first table the catalog knows is taken.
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
    // If SET was not found, set equals the size and end lies past it, so both loops have stopped
    // and s is returned unchanged.
    if (set >= s.size())
        return;
    QVector<Seq> items = splitArgs(s.mid(set + 1, end - set - 1));
    // Applies to items of the form "column = value"; the rest are joined back as they were. The
    // first two nodes are kept and what follows is converted as one value.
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
    // A body that does not begin with SELECT, such as one with a leading WITH, yields no columns.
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
            // A plain star takes the columns of the tables gathered for this statement. For "o.*"
            // the qualifier is the third node from the end, before the dot and the star, and is
            // resolved through the aliases.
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
        // The name can come from "x as a", "x a", "a = x" or a bare column reference, tried in
        // that order. An expression with none of these keeps an empty name.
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
        // Only an expression of one node gets a type; the others are Unknown. Each is still
        // appended, even without a name, because the view's own column list is matched by
        // position.
        out.append({alias, expr.size() == 1 ? columnType(expr[0]) : ColumnType::Unknown, 0});
    }
    if (names) {
        const QVector<Seq> given = splitArgs(names->kids);
        // Names given after the view's name replace the derived ones, up to the shorter of the two
        // lists; the types stay.
        for (int k = 0; k < given.size() && k < out.size(); ++k)
            if (!given[k].isEmpty())
                out[k].name = lastNamePart(given[k][0]);
    }
    return out;
}

} // namespace

QVector<Output> translateStatement(const Seq& raw) {
    // The handlers address fixed positions, such as stmt[2] for the name and stmt[3] for the
    // group, which holds only once a dotted name is a single node.
    const Seq stmt = collapseNames(raw);
    if (stmt.isEmpty())
        return {};
    // s is the copy that gets INTO, FROM and converted values; the schema handlers below read the
    // untouched stmt.
    Seq s = stmt;
    // The dialect lets INTO and FROM be left out.
    if (s.size() > 1 && isWord(s[0], QLatin1String("insert")) && !isWord(s[1], QLatin1String("into")))
        s.insert(1, word(QStringLiteral("INTO")));
    else if (s.size() > 1 && isWord(s[0], QLatin1String("delete")) && !isWord(s[1], QLatin1String("from")))
        s.insert(1, word(QStringLiteral("FROM")));
    if (t_context) {
        // Names from the statement before must not linger, or its aliases would resolve here.
        // gatherTables has to run before the conversions and viewColumns, which look names up in
        // what it collects.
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
        // INDEX may follow other words: in "create unique nonclustered index" it is at position 3,
        // the last one tried.
        for (int i = 1; i < 4 && i < stmt.size(); ++i)
            if (isWord(stmt[i], QLatin1String("index")))
                return createIndex(stmt);
        if (isWordAt(stmt, 1, QLatin1String("view")) && stmt.size() > 3) {
            const bool named = isGroupAt(stmt, 3);
            const int as = named ? 4 : 3;
            // Translated before the change is noted, so a body that throws leaves no view in the
            // catalog.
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
        // Names start at 2, or at 4 behind IF EXISTS. A single DROP may list several, and each is
        // taken out of the catalog, while the statement itself goes on to the general translation.
        int from = 2;
        if (isWordAt(stmt, 2, QLatin1String("if")) && isWordAt(stmt, 3, QLatin1String("exists")))
            from = 4;
        for (const Seq& name : splitArgs(stmt.mid(from)))
            if (name.size() == 1)
                noteChange({CatalogChange::DropTable, lastNamePart(name[0]), {}, {}});
    }
    return {Output{translateSeq(s)}};
}

} // namespace tarvio::db::tsql
