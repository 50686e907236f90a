#pragma once

#include <QString>
#include <QVector>

namespace tarvio::db::tsql {

enum class TokenKind {
    Word,       // keyword or bare name (letters, digits, _ @ # $)
    QuotedName, // [name] or "name"; text holds the name itself
    Number,
    String,   // 'text' or N'text'; text holds the unescaped content
    Param,    // ?
    Operator, // + - * / % = <> != < > <= >= !< !> & | ^ ~ and anything unknown
    Comma,
    Dot,
    Semicolon,
    Open,
    Close,
};

struct Token {
    TokenKind kind = TokenKind::Word;
    QString text;
    int position = 0;         // offset in the statement text, for messages
    bool spaceBefore = false; // blank or comment before it in the source
    int end = 0;              // offset just past it in the statement text
};

struct LexResult {
    QVector<Token> tokens;
    QString error; // set when the text cannot be split into tokens
};

/// Splits a statement in SQL Server's dialect into tokens. Comments are dropped
/// (they count as blanks); literals and quoted names keep their exact content.
LexResult tokenize(const QString& sql);

} // namespace tarvio::db::tsql
