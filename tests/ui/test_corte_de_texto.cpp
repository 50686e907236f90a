// A length limit never keeps half of a character: an emoji is two UTF-16 units, a
// letter may carry a separate accent, and half an emoji is no UTF-8 at all.
#include "TestSupport.h"

#include "core/TextCut.h"
#include "ui/FormBuilder.h"
#include "ui/LimitedTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTest>

namespace {

// Takes two QChar units, so left(1) gives a lone high surrogate and right(1) a lone low one; both
// halves serve as broken input below.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");                    // one pair
// Four units that read as one character. A cut that only respected surrogate pairs would still
// split it in the middle, leaving one whole pair of the two.
const QString kBandeira = QString::fromUtf8("\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7"); // two pairs, one flag
// Two units and no surrogates, so inteiro() cannot notice this one being split; the tests that use
// it compare the exact text instead.
const QString kAcento = QString::fromUtf8("e\xCC\x81");                          // e + combining acute

// Tells whether surrogates occur only as high-then-low pairs. An empty string passes, and so does
// a split flag or a letter parted from its accent.
bool inteiro(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The size test has to come before at(i + 1), which must not be asked past the end. A high
        // surrogate in last place therefore falls to the next branch and fails.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (s.at(i).isSurrogate())
            return false;
    }
    return true;
}

// Types the text as one key press, as a keyboard or an input method gives an emoji.
void digitar(QWidget* w, const QString& texto) {
    // Key code 0 names no key, so the widget has only the text to go by. sendEvent delivers at
    // once, which lets the event live on the stack and the caller read the result right after.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}

class CorteDeTextoTest : public tarvio::test::TempProgramTest {};

TEST(CutAtCharacter, KeepsWholeCharactersOnly) {
    struct Caso {
        QString texto;
        qsizetype limite;
        QString esperado;
    };
    // Limits count UTF-16 units. "ab" plus the flag is 2 + 4 = 6: at limit 5 the first pair would
    // fit, ending at 4, but it is only part of the flag, so "ab" is left.
    const Caso casos[] = {
        {"abc" + kEmoji, 4, "abc"},
        {"abc" + kEmoji, 5, "abc" + kEmoji},
        {"abc" + kEmoji + "d", 5, "abc" + kEmoji},
        {kEmoji + kEmoji, 3, kEmoji},
        {"ab" + kBandeira, 5, "ab"},
        {"ab" + kBandeira, 6, "ab" + kBandeira},
        {"ab" + kAcento, 3, "ab"},
        {"abc", 0, ""},
        {"abc", 10, "abc"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " " + std::to_string(c.limite));
        EXPECT_EQ(tarvio::cutAtCharacter(c.texto, c.limite), c.esperado);
    }
    // A lone half is dropped at the end of a text and, in the next check, at its start, while the
    // complete emoji there stays.
    EXPECT_EQ(tarvio::withoutHalfCharacters("abc" + kEmoji.left(1)), "abc");
    EXPECT_EQ(tarvio::withoutHalfCharacters(kEmoji.right(1) + "a" + kEmoji), "a" + kEmoji);
}

TEST_F(CorteDeTextoTest, ALineBoxAtItsLimitTakesAnEmojiWholeOrNotAtAll) {
    QWidget form;
    tarvio::ui::FormBuilder f(&form);
    QLineEdit* caixa = f.text("txtNome", "Nome:", false, 4);
    // A box with a validator of its own keeps it.
    QLineEdit* dias = new QLineEdit(&form);
    // Set before limitLength(), so the box already has its own rule when the limit is added. The
    // pattern admits digits and lowercase letters, which the last checks rely on.
    dias->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9a-z]*"), dias));
    tarvio::ui::limitLength(dias, 4);
    form.show();
    EXPECT_EQ(caixa->maxLength(), 4);

    // Set by code (a record loaded), typed, pasted.
    caixa->setText("abc" + kEmoji);
    EXPECT_EQ(caixa->text(), "abc");
    caixa->setText("ab" + kEmoji);
    EXPECT_EQ(caixa->text(), "ab" + kEmoji);

    caixa->setText("abc");
    caixa->setFocus();
    caixa->end(false);
    // Three units are used and one is free, but the emoji needs two: the box must stay as it was.
    // With "ab" below, the same key press fills it to exactly 4.
    digitar(caixa, kEmoji);
    EXPECT_EQ(caixa->text(), "abc");
    caixa->setText("ab");
    caixa->end(false);
    digitar(caixa, kEmoji);
    EXPECT_EQ(caixa->text(), "ab" + kEmoji);

    caixa->setText("abc");
    caixa->end(false);
    // The "x" alone would fit in the free unit. The paste is cut at the first character that does
    // not fit, so nothing after the emoji slips in.
    QApplication::clipboard()->setText(kEmoji + "x");
    caixa->paste();
    EXPECT_TRUE(inteiro(caixa->text()));
    EXPECT_EQ(caixa->text(), "abc");

    // Only wholeness is checked here, since the emoji fits the limit (2 + 2 = 4) but not the box's
    // own pattern.
    dias->setText("12" + kEmoji);
    EXPECT_TRUE(inteiro(dias->text()));
    dias->setText("12");
    dias->setFocus();
    dias->end(false);
    digitar(dias, "3");
    EXPECT_EQ(dias->text(), "123");
    digitar(dias, "-");
    EXPECT_EQ(dias->text(), "123") << "the box's own validator still refuses";
}

TEST_F(CorteDeTextoTest, AMultiLineBoxAtItsLimitTakesAnEmojiWholeOrNotAtAll) {
    tarvio::ui::LimitedTextBox caixa("txtObs", 5, nullptr);
    caixa.show();
    caixa.setFocus();
    // Each row holds the text before, the text pasted and the text expected, with a limit of 5. In
    // "abcd" the plain "e" would fit without its accent, yet nothing is taken; in "abc" the
    // accented letter fills units 4 and 5 and the "x" is dropped.
    for (const auto& [antes, colado, depois] : {std::tuple{QString("abcd"), kEmoji, QString("abcd")},
                                                std::tuple{QString("abc"), kEmoji + kEmoji, "abc" + kEmoji},
                                                std::tuple{QString("ab"), kBandeira, QString("ab")},
                                                std::tuple{QString("abcd"), kAcento + "x", QString("abcd")},
                                                std::tuple{QString("abc"), kAcento + "x", "abc" + kAcento}}) {
        SCOPED_TRACE(colado.toStdString());
        caixa.setPlainText(antes);
        caixa.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(colado);
        caixa.paste();
        EXPECT_EQ(caixa.toPlainText(), depois);
    }
    caixa.setPlainText("abcd");
    caixa.moveCursor(QTextCursor::End);
    // Typing reaches the box as a key event and not through paste(), so the limit is checked on
    // that way in as well.
    digitar(&caixa, kEmoji);
    EXPECT_EQ(caixa.toPlainText(), "abcd");
}

} // namespace
