// Text: case folding, LIKE patterns, and the collations that compare as SQL Server's.
#include "core/db/SqliteFunctionsInternal.h"

#include "core/db/SqliteFunctions.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace tarvio::db::sqlite_functions {

// Simple case folding, one UTF-16 unit for one, so positions stay where they were.
QString fold(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        c = QChar(QChar::toCaseFolded(c.unicode()));
    return out;
}

// SQL Server's wildcards: % _ [abc] [a-c] [^a]; the escape character makes the next one literal.
Pattern compilePattern(const QString& p, QChar escape) {
    Pattern out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        PatternItem item;
        if (!escape.isNull() && c == escape && i + 1 < p.size()) {
            item.ch = p.at(++i);
        } else if (c == '%') {
            if (!out.isEmpty() && out.last().kind == PatternItem::Many)
                continue;
            item.kind = PatternItem::Many;
        } else if (c == '_') {
            item.kind = PatternItem::One;
        } else if (c == '[' && p.indexOf(']', i + 1) > i + 1) {
            const qsizetype close = p.indexOf(']', i + 1);
            QString body = p.mid(i + 1, close - i - 1);
            item.kind = PatternItem::Set;
            if (body.startsWith('^') && body.size() > 1) {
                item.negate = true;
                body.remove(0, 1);
            }
            for (int k = 0; k < body.size(); ++k) {
                if (k + 2 < body.size() && body.at(k + 1) == '-') {
                    item.ranges.append({body.at(k), body.at(k + 2)});
                    k += 2;
                } else {
                    item.ranges.append({body.at(k), body.at(k)});
                }
            }
            i = close;
        } else {
            item.ch = c;
        }
        out.append(item);
    }
    return out;
}

namespace {

bool matchesOne(const PatternItem& item, QChar c) {
    switch (item.kind) {
    case PatternItem::Literal:
        return item.ch == c;
    case PatternItem::One:
        return true;
    case PatternItem::Set: {
        bool in = false;
        for (const auto& r : item.ranges)
            in = in || (c >= r.first && c <= r.second);
        return in != item.negate;
    }
    case PatternItem::Many:
        break;
    }
    return false;
}

bool matchPattern(const Pattern& p, QStringView t) {
    int pi = 0, ti = 0, starP = -1, starT = -1;
    const int m = int(p.size()), n = int(t.size());
    while (ti < n) {
        if (pi < m && p[pi].kind == PatternItem::Many) {
            starP = pi++;
            starT = ti;
        } else if (pi < m && matchesOne(p[pi], t.at(ti))) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < m && p[pi].kind == PatternItem::Many)
        ++pi;
    return pi == m;
}

} // namespace

// The text's trailing blanks may be left out of the match, each or all: 'a  ' is like
// 'a ' and 'a ' is like 'a_', but 'a' is not like 'a '.
bool likeMatches(const Pattern& p, QStringView text) {
    for (;;) {
        if (matchPattern(p, text))
            return true;
        if (!text.endsWith(' '))
            return false;
        text.chop(1);
    }
}

// ---------------------------------------------------------------- collation

namespace {

class CaseInsensitiveCompare {
public:
    CaseInsensitiveCompare() : m_collator(QLocale(QLocale::Portuguese, QLocale::Brazil)) {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_collator.setNumericMode(false);
        // Without a collation library behind it, QCollator may not ignore case.
        m_usable = m_collator.compare(QStringLiteral("a"), QStringLiteral("A")) == 0 &&
                   m_collator.compare(QStringLiteral("e"), QString::fromUtf8("é")) != 0;
    }
    // Both texts as UTF-8 without their trailing blanks.
    int compare(const unsigned char* a, int na, const unsigned char* b, int nb) {
        // Fast path: a common prefix equal but for ASCII letter case decides alone when the
        // texts end there or differ in an ASCII letter or digit; those weigh in the locale's
        // order as they do folded to lower case (digits before letters, letters a to z).
        int i = 0;
        const int n = std::min(na, nb);
        while (i < n &&
               (a[i] == b[i] || (a[i] < 0x80 && b[i] < 0x80 && asciiLower(a[i]) == asciiLower(b[i]))))
            ++i;
        if (i == na || i == nb) // one is the other followed by more: it comes first
            return na == nb ? 0 : na < nb ? -1 : 1;
        if (isAsciiAlnum(a[i]) && isAsciiAlnum(b[i])) {
            return asciiLower(a[i]) < asciiLower(b[i]) ? -1 : 1;
        }
        decode(a, na, m_a);
        decode(b, nb, m_b);
        int c = m_usable ? m_collator.compare(m_a, m_b) : m_a.compare(m_b, Qt::CaseInsensitive);
        if (c == 0) {
            // The locale's order ignores control characters (NUL among them); two texts
            // that differ in one are not the same text.
            c = QStringView(m_a).compare(QStringView(m_b), Qt::CaseInsensitive);
            if (c == 0)
                c = na - nb;
        }
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }

private:
    // UTF-8 into a buffer kept between calls (an invalid byte reads as U+FFFD).
    static void decode(const unsigned char* t, int n, QString& out) {
        out.resize(n);
        QChar* o = out.data();
        int k = 0;
        for (int i = 0; i < n;) {
            const unsigned char c = t[i];
            char32_t cp = 0xFFFD;
            int len = 1;
            if (c < 0x80) {
                cp = c;
            } else if ((c & 0xE0) == 0xC0 && i + 1 < n && (t[i + 1] & 0xC0) == 0x80) {
                cp = (char32_t(c & 0x1F) << 6) | (t[i + 1] & 0x3F);
                len = 2;
            } else if ((c & 0xF0) == 0xE0 && i + 2 < n && (t[i + 1] & 0xC0) == 0x80 &&
                       (t[i + 2] & 0xC0) == 0x80) {
                cp = (char32_t(c & 0x0F) << 12) | (char32_t(t[i + 1] & 0x3F) << 6) | (t[i + 2] & 0x3F);
                len = 3;
            } else if ((c & 0xF8) == 0xF0 && i + 3 < n && (t[i + 1] & 0xC0) == 0x80 &&
                       (t[i + 2] & 0xC0) == 0x80 && (t[i + 3] & 0xC0) == 0x80) {
                cp = (char32_t(c & 0x07) << 18) | (char32_t(t[i + 1] & 0x3F) << 12) |
                     (char32_t(t[i + 2] & 0x3F) << 6) | (t[i + 3] & 0x3F);
                len = 4;
            }
            if (cp > 0xFFFF) {
                o[k++] = QChar(QChar::highSurrogate(cp));
                o[k++] = QChar(QChar::lowSurrogate(cp));
            } else {
                o[k++] = QChar(char16_t(cp));
            }
            i += len;
        }
        out.resize(k);
    }
    static unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
    static bool isAsciiAlnum(unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    QCollator m_collator;
    bool m_usable = false;
    QString m_a, m_b; // kept between calls: no allocation once they have grown
};

} // namespace

QStringView withoutTrailingBlanks(QStringView s) {
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    return s;
}

int collateCaseInsensitive(void*, int n1, const void* s1, int n2, const void* s2) {
    thread_local CaseInsensitiveCompare cmp;
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    return cmp.compare(a, n1, b, n2);
}

int collateCaseSensitive(void*, int n1, const void* s1, int n2, const void* s2) {
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    // UTF-8 bytes order as the code points they write.
    const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

} // namespace tarvio::db::sqlite_functions
