/*
 * Checks four text rules with table-driven Qt tests: naming a list item, cleaning control
 * characters, keeping a line edit within its limit, and building a group identifier from three
 * parts. A function ending in _data fills a table, and Qt Test then runs the function of the same
 * name once for each row, reading the columns by name. The matching, cleaning and identifier rules
 * are called directly. CleanText is driven through a real QLineEdit, by key events and by the
 * clipboard, so those rows need a running GUI application.
 */
#include "forms/groupidentifier.h"
#include "forms/listitem.h"
#include "platform/widgets/controls.h"

#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// The small rules the general data window applies to what the teacher types.
class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds tests among the private slots and pairs them by the _data suffix, so renaming
    // one of a pair means renaming the other.
    void listItemNamed_data();
    void listItemNamed();
    void cleanText_data();
    void cleanText();
    void paste_data();
    void paste();
    void byteLimitWithPadding_data();
    void byteLimitWithPadding();
    void groupIdentifier_data();
    void groupIdentifier();
};

// The addColumn and QFETCH calls for GroupPart go through Qt's metatype system, which is told of
// the type here, before its first use and outside any class.
Q_DECLARE_METATYPE(GroupPart)

void TestTextRules::listItemNamed_data()
{
    // Values in a row must follow the order of these columns. The item is a zero-based index, so
    // "4-Cuarto" is 3; -1 means that nothing matches, while 0 is a real match.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("item");

    QTest::newRow("the item itself") << "4-Cuarto" << 3;
    QTest::newRow("its number") << "4" << 3;
    QTest::newRow("its number with a zero") << "04" << 3;
    QTest::newRow("its word") << "cuarto" << 3;
    QTest::newRow("its word in capitals") << "CUARTO" << 3;
    QTest::newRow("number and word, any case") << "4-CUARTO" << 3;
    QTest::newRow("blanks around and inside") << "  4 - cuarto " << 3;
    // Accents count on neither side: "Cuártó" finds "4-Cuarto", and "tercero" finds the item
    // spelled "3-Tércero".
    QTest::newRow("an accent the item lacks") << "Cuártó" << 3;
    QTest::newRow("an accent the item has, left out") << "tercero" << 2;
    QTest::newRow("the layout text") << "PRIMERO" << 0;
    // A number is compared with the number written in the item, not with its index: 6 is the last
    // one that exists and 0 names nothing, though index 0 does.
    QTest::newRow("a number past the list") << "7" << -1;
    QTest::newRow("zero") << "0" << -1;
    QTest::newRow("part of a word") << "cuar" << -1;
    QTest::newRow("another word") << "séptimo" << -1;
    // Both halves must name the same item. Here 4 belongs to index 3 and quinto to index 4, so
    // neither wins.
    QTest::newRow("number of one item, word of another") << "4-quinto" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blanks") << "   " << -1;
}

void TestTextRules::listItemNamed()
{
    QFETCH(QString, text);
    const QStringList grades{"1-Primero", "2-Segundo", "3-Tércero",
                             "4-Cuarto",  "5-Quinto",  "6-Sexto"};
    // The leading :: is needed: inside this class the bare name would find the test slot, which
    // takes no arguments, instead of the function under test.
    QTEST(::listItemNamed(grades, text), "item");
}

void TestTextRules::cleanText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");

    QTest::newRow("nothing to clean") << "ESCUELA Ñ"
                                      << "ESCUELA Ñ";
    QTest::newRow("a tab") << "A\tB"
                           << "A B";
    // Four characters, a tab, CR, LF and a tab, give a single blank.
    QTest::newRow("a run of tabs and breaks is one blank") << "A\t\r\n\tB"
                                                           << "A B";
    QTest::newRow("line feeds") << "A\nB\nC"
                                << "A B C";
    // Only the break is turned into a blank; the two typed blanks stay beside it, which makes
    // three.
    QTest::newRow("blanks beside a break stay") << "A \n B"
                                                << "A   B";
    // The literal is split after \x1B because a hex escape takes every hex digit that follows, and
    // the letter B would be read as part of it.
    QTest::newRow("other control characters dropped") << "A\x01\x1B"
                                                         "B\x7F"
                                                      << "AB";
    QTest::newRow("a dropped one does not end a run") << "A\n\x01\nB"
                                                      << "A B";
    // cleanText itself keeps a blank for a final break. Pasting into an edit drops it, as the rows
    // of paste_data show.
    QTest::newRow("break at the end") << "AB\r\n"
                                      << "AB ";
}

void TestTextRules::cleanText()
{
    QFETCH(QString, text);
    QTEST(::cleanText(text), "clean");
}

void TestTextRules::byteLimitWithPadding_data()
{
    // The limit is 10 bytes in all these rows. Blanks at the end of the text are padding that
    // gives way to typing once the edit is full.
    QTest::addColumn<QString>("before"); // what the edit holds
    QTest::addColumn<int>("cursor");     // where the typing starts
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    QTest::newRow("padding after the cursor shrinks") << "07DPR012  " << 8 << "3K"
                                                      << "07DPR0123K";
    QTest::newRow("padding before the cursor goes") << "07DPR012  " << 10 << "3K"
                                                    << "07DPR0123K";
    // Three of the eight blanks stand before the cursor and go, so C lands next to B; the five
    // behind the cursor stay, leaving 3 + 5 = 8 characters.
    QTest::newRow("cursor inside the padding") << "AB        " << 5 << "C"
                                               << "ABC     ";
    QTest::newRow("typing at the start") << "AB        " << 0 << "X"
                                         << "XAB       ";
    QTest::newRow("full without padding refuses") << "07DPR0123K" << 10 << "X"
                                                  << "07DPR0123K";
    QTest::newRow("inner blanks are no padding") << "07 DPR0123" << 10 << "X"
                                                 << "07 DPR0123";
    // X and Y use up the two blanks. Z finds none left and is refused, without undoing the first
    // two.
    QTest::newRow("more than the padding refuses the rest") << "ABCDEFGH  " << 8 << "XYZ"
                                                            << "ABCDEFGHXY";
    // Ñ is two bytes in UTF-8. The first takes two of the three blanks, giving 7 + 2 + 1 = 10
    // bytes; the second needs two and only one is left.
    QTest::newRow("a two-byte letter takes two blanks") << "ABCDEFG   " << 7 << "ÑÑ"
                                                        << "ABCDEFGÑ ";
    // All eight blanks before the cursor go first, then the typed one is put in, so three
    // characters remain.
    QTest::newRow("a blank typed behind full padding") << "AB        " << 10 << " "
                                                       << "AB ";
    // Five bytes leave room for C, so the blanks before it are kept as text.
    QTest::newRow("below the limit nothing gives way") << "AB   " << 5 << "C"
                                                       << "AB   C";
}

void TestTextRules::byteLimitWithPadding()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QLineEdit edit;
    new CleanText(&edit, 10);
    edit.setText(before);
    // Set after the text, because setText moves the cursor to the end.
    edit.setCursorPosition(cursor);
    // One key event per character, so each is judged against the text the one before it left. This
    // walks UTF-16 units, so a typed value must not hold an emoji, which would arrive in two
    // halves.
    for (QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTEST(edit.text(), "after");
}

void TestTextRules::paste_data()
{
    QTest::addColumn<QString>("before");   // what the edit holds, all of it selected
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("limit");        // 0: none
    QTest::addColumn<bool>("characters");  // the limit counts characters, not UTF-8 bytes
    QTest::addColumn<QString>("after");

    QTest::newRow("a spreadsheet cell's line feed")
        << "07DPR0123K" << "07DPR9999Z\n" << 10 << false << "07DPR9999Z";
    QTest::newRow("a spreadsheet cell's CR LF")
        << "07DPR0123K" << "07DPR9999Z\r\n" << 10 << false << "07DPR9999Z";
    // A line end at the close of a paste vanishes, while one between words becomes a blank, as in
    // the next row.
    QTest::newRow("a name's line end leaves no blank")
        << "" << "maría lópez\r\n" << 60 << false << "maría lópez";
    QTest::newRow("line ends inside stay one blank")
        << "" << "ana\r\npeña\n\n" << 0 << false << "ana peña";
    QTest::newRow("too long: cut at the limit")
        << "07DPR0123K" << "07DPR9999ZXYZ" << 10 << false << "07DPR9999Z";
    // Six letters need 12 bytes; five fill the 10 exactly.
    QTest::newRow("too long in bytes: no letter split")
        << "" << "ÑÑÑÑÑÑ" << 10 << false << "ÑÑÑÑÑ";
    // Eight letters leave two bytes, and the emoji needs four, so nothing of it goes in.
    QTest::newRow("an emoji is kept or dropped whole")
        << "" << "AAAAAAAA😀" << 10 << false << "AAAAAAAA";
    // Nine letters and the emoji count as 10, although QString holds the emoji as two units and
    // the whole as 11.
    QTest::newRow("an emoji is one character")
        << "" << "AAAAAAAAA😀" << 10 << true << "AAAAAAAAA😀";
    QTest::newRow("a decomposed letter is composed")
        << "" << "Ana Pen\u0303a" << 60 << false << "Ana Peña";
    // N and the combining tilde become one Ñ before counting, so 4 characters fit. Counting first
    // would find five and lose the final A.
    QTest::newRow("composed before the limit counts")
        << "" << "PEN\u0303A" << 4 << true << "PEÑA";
    // Longer than QLineEdit's own default maximum of 32767 characters as well as the limit given
    // here.
    QTest::newRow("a very long paste is cut, not refused")
        << "" << QString(100000, 'x') << 60 << false << QString(60, 'x');
}

// What she pastes is taken as typing would take it: the line end a copied cell carries
// goes, and what does not fit is cut where the field is full, never refused whole.
void TestTextRules::paste()
{
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(int, limit);
    QFETCH(bool, characters);
    QLineEdit edit;
    new CleanText(&edit, limit, characters ? CleanText::Unit::Characters : CleanText::Unit::Utf8Bytes);
    edit.setText(before);
    // With everything selected the paste replaces the old text, so a full edit of 10 bytes can
    // still take 10 new ones.
    edit.selectAll();
    // Must come before paste(), which reads the clipboard. Whatever the clipboard held is
    // replaced.
    QGuiApplication::clipboard()->setText(pasted);
    edit.paste();
    QTEST(edit.text(), "after");
}

void TestTextRules::groupIdentifier_data()
{
    QTest::addColumn<GroupPart>("grado");
    QTest::addColumn<GroupPart>("grupo");
    QTest::addColumn<GroupPart>("turno");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("asHeld"); // the record's own goes back

    // The second value of a part is set in the kept ones and the third in the picked or typed
    // ones; loaded parts have neither.
    const GroupPart picked3{"3", false, true}, loaded3{"3", false, false};
    const GroupPart keptGrade{"7", true, false}, keptShift{"0", true, false};
    const GroupPart b{"B", false, false}, typedC{"C", false, true};
    const GroupPart picked2{"2", false, true}, loaded1{"1", false, false};
    QTest::newRow("items picked") << picked3 << b << picked2 << "3B2" << false;
    // Nothing was changed here, yet the answer is false: the record's own identifier goes back
    // only if a part is kept and none is picked or typed.
    QTest::newRow("items as loaded: made anew from them")
        << loaded3 << b << loaded1 << "3B1" << false;
    // With no grade selected the "0" still takes its place, so the identifier keeps three
    // characters.
    QTest::newRow("no grade selected")
        << GroupPart{"0", false, true} << b << loaded1 << "0B1" << false;
    QTest::newRow("a kept grade left alone") << keptGrade << b << loaded1 << "7B1" << true;
    QTest::newRow("a kept shift left alone") << loaded3 << b << keptShift << "3B0" << true;
    QTest::newRow("both kept, both left alone") << keptGrade << b << keptShift << "7B0" << true;
    // The kept 7 still goes into the new identifier, but the typed C means the old one no longer
    // holds.
    QTest::newRow("a kept grade, the group changed")
        << keptGrade << typedC << loaded1 << "7C1" << false;
    QTest::newRow("a kept grade, the shift picked") << keptGrade << b << picked2 << "7B2" << false;
    QTest::newRow("a kept shift, the grade picked") << picked3 << b << keptShift << "3B0" << false;
}

void TestTextRules::groupIdentifier()
{
    QFETCH(GroupPart, grado);
    QFETCH(GroupPart, grupo);
    QFETCH(GroupPart, turno);
    // The same three parts go to both functions. A failed QTEST leaves the function, so the second
    // comparison runs only when the first holds.
    QTEST(::groupIdentifier(grado, grupo, turno), "identifier");
    QTEST(identifierAsHeld(grado, grupo, turno), "asHeld");
}

// Makes the application object that QLineEdit and the clipboard need, then runs the slots. The moc
// file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTextRules)
#include "tst_textrules.moc"
