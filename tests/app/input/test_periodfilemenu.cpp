// "Read Excel Period File", "Read Allowances and Deductions " and the bank files opened from their menu items,
// offscreen: the confirmation, the run and the screen closing after it; Cancel and the code kinds
// read nothing; F9 runs without the question.
#include "inputmenufixture.h"
#include "input/alldedimport.h"
#include "input/bankimport.h"
#include "screens/input/bankfilescr.h"
#include "screens/input/qvinalldedscr.h"
#include "screens/input/qvinperiodscr.h"
#include "screens/input/qvinputclientscr.h"
#include "screens/common/rangehandlers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using qv::ctx;

namespace {

// Opens the import screens from their menu items and checks what a file leaves in the database.
// SetUp seeds companies ABC and XYZ with an employee of the same number, sets the pay-generated
// flag to Y and writes one period file to a temporary folder. The tests queue answers on dialogs,
// drive the screen inside the callback given to openFromMenu, and compare rows afterwards. The
// flag is the common trace: N after an import, still Y after a cancelled one. An answer has to be
// queued before the click that raises its question.
class PeriodFileMenu : public InputMenuTest {
protected:
    // Removed together with its files when the fixture is destroyed, so one test's files do not
    // turn up in another's folder list.
    QTemporaryDir dir;
    QString path;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        // Both companies start at Y, so a change to ABC alone can be told from one that hits every
        // company. The context copies on the next line are set to agree with the table.
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp in ('ABC', 'XYZ')"));
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
        // Code 7 and amount 55 differ from the values in the files, so a row that still shows them
        // was left alone by the import.
        for (const char* n : {"00010", "00011"}) {
            sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2taxamt) values ('ABC', ?, 0)"), {QString::fromLatin1(n)});
            sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', ?, 1, 7, 0, 55)"),
                {QString::fromLatin1(n)});
        }
        // The same employee number in the other company: an import that matched on the number
        // without the company would change or remove this row.
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('XYZ', '00010', 1, 7, 0, 55)"));
        qv::installPeriodFileScreens();
        qv::installAllDedScreens();
        qv::installBankFileScreens();
        qv::installClientScreen();
        menu->FormActivate();
        path = dir.filePath(QStringLiteral("period.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Counting from 0, field 2 is the employee number, field 16 the 95.5 expected in m2taxamt,
        // and fields 20 to 22 the first group of three, whose 5 and 12 come back as earnings code
        // and amount.
        QByteArray line = "1,Head Office,10,Moyo,,,,,40,20,800,0,0,0,0,0,95.5,0,0,0,5,1,12";
        // The other nine groups are empty but keep their commas: 9 times 3 fills fields 23 to 49,
        // which puts the closing 7 in field 50, the value expected in m2lveallow. One comma fewer
        // would shift it.
        for (int g = 2; g <= 10; ++g) line += ",,,";
        // Two lines stand before the data, matching the 2 the screen offers in edtlines. The file
        // closes when f leaves scope at the end of SetUp, so the bytes are written out before a
        // screen reads them.
        f.write("Period\nheading\n" + line + ",7\n");
    }
    // Reads the stored flag, not the context's copy, so it shows what a run wrote to the database.
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
    // Lists both companies, so one comparison covers the rows imported into ABC and the row XYZ
    // must keep.
    QString earnRows() { return rows(QStringLiteral("select e2comp, e2number, e2seq, e2allow, e2amt from qvearn order by e2comp, e2number")); }
};

// No answer is queued here, so the question gets the dialogs' default reply, which lets the run go
// on. What the screen showed is copied into locals inside the callback and compared after it.
TEST_F(PeriodFileMenu, EarningsFileFromTheMenuReplacesThePeriodAndCloses)
{
    bool closed = false;
    QString asked;
    openFromMenu("ImportEarningsforGivenPeriod1", "qvinperiod", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtlines")->text(), QStringLiteral("2"));
        EXPECT_EQ(w<QComboBox>(d, "cmbearn")->currentText(), QStringLiteral("Earnings"));
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        // Calling first() on an empty list is not allowed; the empty string makes the comparison
        // below fail instead of crashing when no question was asked.
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        closed = !d->isVisible();
    });
    // Both spaces after "to" belong to the message, as the comparison is exact.
    EXPECT_EQ(asked, QStringLiteral("You are about to  Input Current Earnings from ") + path);
    EXPECT_TRUE(closed);
    // The import replaces ABC's earnings as a whole: 00010 goes from code 7 for 55 to code 5 for
    // 12, and 00011, who is not in the file, loses his row.
    EXPECT_EQ(earnRows(), QStringLiteral("ABC|00010|1|5|12;XYZ|00010|1|7|55"));
    // Being left out of the file is also what marks 00011 absent.
    EXPECT_EQ(text(QStringLiteral("select m1absent from qvmaster where m1comp = 'ABC' and m1number = '00011'")), QStringLiteral("Y"));
    EXPECT_EQ(text(QStringLiteral("select m2taxamt from qvmoney where m2comp = 'ABC' and m2number = '00010'")), QStringLiteral("95.5"));
    EXPECT_EQ(text(QStringLiteral("select m2lveallow from qvmoney where m2comp = 'ABC' and m2number = '00010'")), QStringLiteral("7"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

// Three visits to one screen: a cancelled question, a kind that closes the screen without
// importing, and a run by key. The queued Cancel serves one question, so the second visit gets the
// default reply.
TEST_F(PeriodFileMenu, CancelAndTheCodeKindsReadNothingAndF9Runs)
{
    const QString before = earnRows();
    dialogs->answer(qv::Answer::Cancel);
    openFromMenu("ImportEarningsforGivenPeriod1", "qvinperiod", [&](QDialog* d) {
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(d->isVisible());
    });
    openFromMenu("ImportEarningsforGivenPeriod1", "qvinperiod", [&](QDialog* d) {
        w<QComboBox>(d, "cmbearn")->setCurrentText(QStringLiteral("Allowance Codes"));
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("You are about to  Input Allowance Codes from ") + path));
    EXPECT_EQ(earnRows(), before);
    EXPECT_EQ(flag87(), QStringLiteral("Y"));   // left without an import, the pay stays generated
    // Empties the message list, so the loop further down looks at the texts of the F9 run alone.
    dialogs->clear();
    openFromMenu("ImportEarningsforGivenPeriod1", "qvinperiod", [&](QDialog* d) {
        e(d, "edtfilename")->setText(path);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("You are about to"))) << t.toStdString();
    EXPECT_EQ(earnRows(), QStringLiteral("ABC|00010|1|5|12;XYZ|00010|1|7|55"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

// The file names employee 808, who is not on file. Refusing to go on must drop the whole import,
// including the two good rows ahead of him; agreeing imports those two and passes him over.
TEST_F(PeriodFileMenu, AllowancesFileFromTheMenuAndF9)
{
    sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head')"));
    const QString adfile = dir.filePath(QStringLiteral("adallow.csv"));
    QFile f(adfile);
    f.open(QIODevice::WriteOnly);
    f.write("Ppt,No,Code,Desc,Qty,Amount\n1,10,5,x,1,30\n1,10,9,x,0,4\n1,808,5,x,1,9\n");
    // f lives until the end of the test, so it is closed by hand to flush its buffer before the
    // screen opens the same path.
    f.close();
    QString asked;
    // Answers are used in the order queued: Ok goes to the confirmation, No to the question about
    // 808.
    dialogs->answer(qv::Answer::Ok);
    dialogs->answer(qv::Answer::No);   // "not on file - do you want to continue?": the import is cancelled
    openFromMenu("excelfilesdiscio_otherimportfiles_earningsanddeductions", "qvinallded", [&](QDialog* d) {
        EXPECT_EQ(w<QComboBox>(d, "cmbad")->currentText(), QStringLiteral("Allowance"));
        e(d, "edtfilename")->setText(adfile);
        w<QPushButton>(d, "btnread")->click();
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(asked, QStringLiteral("You are about to Input old Allowance from ") + adfile);
    // The number is padded on the left to five characters, so 808 is shown with two spaces before
    // it.
    EXPECT_TRUE(dialogs->saw(qv::import::notOnFileQuestion(QStringLiteral("  808"))));
    EXPECT_EQ(earnRows(), QStringLiteral("ABC|00010|1|7|55;ABC|00011|1|7|55;XYZ|00010|1|7|55"));
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
    dialogs->clear();
    // One answer is enough this time, because F9 skips the confirmation and leaves just the
    // question about 808.
    dialogs->answer(qv::Answer::Yes);
    openFromMenu("excelfilesdiscio_otherimportfiles_earningsanddeductions", "qvinallded", [&](QDialog* d) {
        e(d, "edtfilename")->setText(adfile);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("You are about to"))) << t.toStdString();
    // The two rows for 00010 take sequence 1 and 2 in file order, and the row of 00011 is gone
    // because the file does not name him.
    EXPECT_EQ(earnRows(), QStringLiteral("ABC|00010|1|5|30;ABC|00010|2|9|4;XYZ|00010|1|7|55"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(PeriodFileMenu, BankDetailsAndAccountNumbersFromTheirMenuItems)
{
    const QString bankfile = dir.filePath(QStringLiteral("banks.csv")), acfile = dir.filePath(QStringLiteral("accounts.csv"));
    // Each pass closes its file at the end of the loop body. The accounts file has two heading
    // lines to suit the 2 its screen offers, the bank file has one.
    for (const auto& [p, bytes] : {std::pair{bankfile, QByteArray("No,Name,Bank,Branch\n10,Moyo,12,345\n")},
                                   std::pair{acfile, QByteArray("h\nh\n11,6200112233,Moyo,T\n")}}) {
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QString asked;
    dialogs->answer(qv::Answer::Cancel);
    openFromMenu("excelfilesdiscio_otherimportfiles_importbankaccounts", "qvbankinput", [&](QDialog* d) {
        e(d, "edtfilename")->setText(bankfile);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(d->isVisible());   // Cancel stays on the screen
        // The Cancel was used up by the first click, so the same button now runs the import and
        // closes the screen.
        w<QPushButton>(d, "btnread")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("You are about to Input Read Bank Account Details from ") + bankfile));
    EXPECT_EQ(text(QStringLiteral("select m1bank || '/' || m1branch from qvmaster where m1comp = 'ABC' and m1number = '00010'")),
              QStringLiteral("12/345"));
    dialogs->clear();
    openFromMenu("excelfilesdiscio_importaccountnumber", "qvinacnt", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtlines")->text(), QStringLiteral("2"));
        e(d, "edtfilename")->setText(acfile);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("You are about to"))) << t.toStdString();
    EXPECT_EQ(text(QStringLiteral("select m1acno from qvmaster where m1comp = 'ABC' and m1number = '00011'")), QStringLiteral("6200112233"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

TEST_F(PeriodFileMenu, ClientDataReadFromItsMenuItem)
{
    const QString ytdfile = dir.filePath(QStringLiteral("ytd.csv")), personalfile = dir.filePath(QStringLiteral("personal.csv"));
    // Fields are set by index and the rest stay empty, but join still writes their commas, which
    // keeps each value in its column.
    QStringList ytd(44), person(90);
    ytd[0] = QStringLiteral("10");
    ytd[1] = QStringLiteral("2500");
    ytd[38] = QStringLiteral("300");
    person[2] = QStringLiteral("11");
    person[3] = QStringLiteral("Banda");
    person[26] = QStringLiteral("1");
    for (const auto& [p, line] : {std::pair{ytdfile, ytd}, std::pair{personalfile, person}}) {
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("heading\n" + line.join(QLatin1Char(',')).toLatin1() + "\n");
    }
    QString asked;
    dialogs->answer(qv::Answer::Cancel);
    openFromMenu("ClientDataRead1", "qvinputclient", [&](QDialog* d) {
        auto* kind = w<QComboBox>(d, "cmbad");
        EXPECT_EQ(kind->currentText(), QStringLiteral("YTD"));
        QTest::mouseDClick(kind, Qt::LeftButton);
        EXPECT_EQ(kind->currentText(), QStringLiteral("Personal"));
        QTest::mouseDClick(kind, Qt::LeftButton);
        EXPECT_EQ(kind->currentText(), QStringLiteral("YTD"));
        e(d, "edtfilename")->setText(ytdfile);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(d->isVisible());   // Cancel stays on the screen
        w<QPushButton>(d, "btnread")->click();
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(asked, QStringLiteral("You are about to Input Personal Details  from ") + ytdfile);
    EXPECT_EQ(text(QStringLiteral("select cast(m1salary as integer) || m1taxind from qvmaster where m1comp = 'ABC' and m1number = '00010'")),
              QStringLiteral("2500D"));
    EXPECT_EQ(text(QStringLiteral("select cast(m2taxamt as integer) from qvmoney where m2comp = 'ABC' and m2number = '00010'")), QStringLiteral("300"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    // The first import turned the flag to N; without this the last check would pass even if the
    // second import left the flag alone.
    sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    dialogs->clear();
    openFromMenu("ClientDataRead1", "qvinputclient", [&](QDialog* d) {
        w<QComboBox>(d, "cmbad")->setCurrentText(QStringLiteral("Personal"));
        e(d, "edtfilename")->setText(personalfile);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("You are about to"))) << t.toStdString();
    EXPECT_EQ(text(QStringLiteral("select trim(m1name) from qvmaster where m1comp = 'ABC' and m1number = '00011'")), QStringLiteral("Banda"));
    // An empty result shows that the name was not written under the same number in XYZ.
    EXPECT_EQ(text(QStringLiteral("select trim(m1name) from qvmaster where m1comp = 'XYZ' and m1number = '00011'")), QString());
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

// Sends just the release, which is the event the boxes act on. sendEvent delivers it at once, so
// the handler has finished when this returns.
void release(QWidget* w)
{
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &click);
}

QStringList listed(QDialog* d)
{
    QStringList out;
    auto* list = d->findChild<QListWidget*>(QStringLiteral("flbcurrent"));
    // The test on list gives an empty result, not a crash, when the screen has no such list.
    for (int i = 0; list && i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The option boxes step on a double-click and take back their default from a text of their own;
// the header boxes take only numbers and go back to 2 on a click; the folder boxes open the shared
// folder dialog; leaving the period file and account number screens marks the pay not generated.
TEST_F(PeriodFileMenu, OptionBoxesKeyFiltersFoldersAndLeaving)
{
    qv::RangeDialogs& rd = qv::rangeDialogs();
    // A copy of the shared hook. It has to be put back at the end, because the replacement
    // captures this and would outlive the fixture.
    const auto savedFolder = rd.showexfolder;
    rd.showexfolder = [this] {
        ctx().csvfolder = dir.path();
        return true;
    };
    QStringList steps, kinds, files;
    QString typed, lines, lineAfterClick;
    openFromMenu("ImportEarningsforGivenPeriod1", "qvinperiod", [&](QDialog* d) {
        QComboBox* earn = w<QComboBox>(d, "cmbearn");
        // Four steps go once round the choices, from Earnings back to Earnings.
        for (int i = 0; i < 4; ++i) {
            QTest::mouseDClick(earn, Qt::LeftButton);
            steps << earn->currentText();
        }
        QComboBox* kind = w<QComboBox>(d, "cmbad");
        QTest::mouseDClick(kind, Qt::LeftButton);
        kinds << kind->currentText();
        kind->lineEdit()->setText(QStringLiteral("Whatever"));
        // Setting the text from code does not emit editingFinished, so the signal is raised by
        // hand to make the screen check the text.
        emit kind->lineEdit()->editingFinished();
        kinds << kind->currentText();
        QLineEdit* header = e(d, "edtlines");
        // A value other than the default separates two results: a refused letter leaves 5, while
        // the click puts back 2.
        header->setText(QStringLiteral("5"));
        qvtest::press(header, Qt::Key_A, QStringLiteral("a"));
        lines = header->text();
        release(header);
        lineAfterClick = header->text();
        release(e(d, "edtfolder"));
        files = listed(d);
        qvtest::press(e(d, "edtfilename"), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(steps, QStringList({"Deductions", "Allowance Codes", "Deduction Codes", "Earnings"}));
    EXPECT_EQ(kinds, QStringList({"YTD", "Current"}));
    EXPECT_EQ(lines, QStringLiteral("5"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
    EXPECT_EQ(lineAfterClick, QStringLiteral("2"));
    EXPECT_EQ(files, QStringList{QStringLiteral("period.csv")});
    EXPECT_EQ(flag87(), QStringLiteral("Y"));   // left without a run, the pay stays generated
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("Y"));

    sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
    QStringList ad;
    openFromMenu("excelfilesdiscio_otherimportfiles_earningsanddeductions", "qvinallded", [&](QDialog* d) {
        QComboBox* kind = w<QComboBox>(d, "cmbad");
        QTest::mouseDClick(kind, Qt::LeftButton);
        ad << kind->currentText();
        QTest::mouseDClick(kind, Qt::LeftButton);
        ad << kind->currentText();
        // Starting from Deduction shows that the unknown text goes back to the default, Allowance,
        // and not to the choice before it.
        kind->setCurrentText(QStringLiteral("Deduction"));
        emit kind->textActivated(QStringLiteral("Salary"));
        kind->setCurrentText(QStringLiteral("Salary"));
        emit kind->lineEdit()->editingFinished();
        ad << kind->currentText();
        release(e(d, "edtfolder"));
        ad << listed(d);
    });
    EXPECT_EQ(ad, QStringList({"Deduction", "Allowance", "Allowance", "period.csv"}));
    EXPECT_EQ(flag87(), QStringLiteral("Y"));   // this screen leaves the flag alone
    openFromMenu("excelfilesdiscio_otherimportfiles_importbankaccounts", "qvbankinput", [&](QDialog* d) {
        release(e(d, "edtfolder"));
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("period.csv")});
    });
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
    openFromMenu("excelfilesdiscio_importaccountnumber", "qvinacnt", [&](QDialog* d) {
        QLineEdit* header = e(d, "edtlines");
        qvtest::press(header, Qt::Key_X, QStringLiteral("x"));
        EXPECT_EQ(header->text(), QStringLiteral("2"));
        release(e(d, "edtfolder"));
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("period.csv")});
        w<QPushButton>(d, "btnexit")->click();
    });
    EXPECT_EQ(flag87(), QStringLiteral("Y"));   // left without an import
    rd.showexfolder = savedFolder;
}

} // namespace
