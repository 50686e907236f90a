#include "core/db/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using tarvio::db::Recordset;

namespace {

// Rows handed over as values (the ODBC path) read back as exactly what was given,
// whichever of them the compact block keeps in place.
TEST(RecordsetTest, EveryKindOfValueReadsBackWithItsOwnType) {
    const QVariantList valores{
        QString("Ção"),
        QString(""),
        QVariant(QMetaType::fromType<QString>()),
        qlonglong(-9007199254740993),
        0.1,
        42,
        QDate(2016, 3, 5),
        QDateTime(QDate(2016, 3, 5), QTime(10, 30)),
        true,
        QByteArray("\x00\x01\xff", 3),
        QVariant(QMetaType::fromType<int>()),
        QVariant(QMetaType::fromType<qlonglong>()),
    };
    QStringList nomes;
    for (int i = 0; i < valores.size(); ++i)
        nomes << QStringLiteral("c%1").arg(i);
    QVector<QVector<QVariant>> linhas{QVector<QVariant>(valores.begin(), valores.end()), {QString("curta")}};
    Recordset rs(nomes, linhas);
    ASSERT_EQ(rs.recordCount(), 2);
    for (int i = 0; i < valores.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant lido = rs.field(i);
        EXPECT_EQ(lido.typeId(), valores.at(i).typeId());
        EXPECT_EQ(lido.isNull(), valores.at(i).isNull());
        EXPECT_EQ(lido, valores.at(i));
        EXPECT_EQ(rs.cell(0, i), valores.at(i));
    }
    EXPECT_FALSE(rs.field(1).toString().isNull()); // an empty text is no NULL
    // A short row is padded with values that are not there.
    rs.moveNext();
    EXPECT_EQ(rs.field(0), QVariant(QString("curta")));
    EXPECT_FALSE(rs.field(1).isValid());
}

TEST(RecordsetTest, CopiesShareTheRowsButNotThePositionOrTheirLife) {
    QVector<QVector<QVariant>> linhas;
    for (int i = 0; i < 3; ++i)
        linhas.append({qlonglong(i), QStringLiteral("linha %1").arg(i)});
    Recordset a({"Codigo", "Nome"}, linhas);
    Recordset b = a;
    a.moveNext();
    a.moveNext();
    EXPECT_EQ(a.field("nome").toString(), QStringLiteral("linha 2"));
    EXPECT_EQ(b.field("NOME").toString(), QStringLiteral("linha 0"));
    a.clear();
    EXPECT_TRUE(a.eof());
    EXPECT_EQ(b.recordCount(), 3);
    EXPECT_EQ(b.cell(2, 1).toString(), QStringLiteral("linha 2"));
}

} // namespace

// Texts copied in by the SQLite path, values handed over in between and a buffer
// that has to grow many times over: each text keeps its own bytes.
TEST(RecordsetTest, TextsBuiltAmongOtherValuesKeepTheirOwnBytes) {
    tarvio::db::RecordsetBuilder b;
    QVector<QVariant> esperado;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray t = QByteArray("texto ").repeated(i % 7) + QByteArray::number(i) + "ç";
        b.addUtf8(t.constData(), t.size());
        esperado << QString::fromUtf8(t);
        b.addUtf8("", 0);
        esperado << QString("");
        const QVariant outro = i % 3 == 0   ? QVariant(QStringLiteral("dado %1").arg(i))
                               : i % 3 == 1 ? QVariant(QByteArray("\x00\x02", 2))
                                            : QVariant(QDate(2020, 1, 1 + i % 28));
        b.addValue(outro);
        esperado << outro;
    }
    const Recordset rs = b.take({"a", "b", "c"});
    ASSERT_EQ(rs.recordCount(), 3000);
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(rs.cell(r, c), esperado.at(r * 3 + c)) << r << "/" << c;
    EXPECT_TRUE(b.take({"a"}).eof()); // the builder starts again empty
}
