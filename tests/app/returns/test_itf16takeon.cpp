// The ITF16 screen and the P6 certificates on a company made by the take-on run (pay point "  1"), paid for period 1 by pay
// generation and closed by the pay update, its YTD totals completed: the full pay-point range is
// the company's (its TIN kept on and read from the settings row), a return of the whole company or
// of the one pay point writes every employee, with the surname the employee screens keep.
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/text.h"
#include "periods/payupdate.h"
#include "returns/zimra/zimraytdtotals.h"
#include "screens/common/rangehandlers.h"
#include "screens/returns/qvfdsdiscscr.h"
#include "screens/returns/qvqpp6scr.h"
#include "support/payruncompany.h"

#include "../reports/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using qv::ctx;
using qv::dm;

namespace {

// Ten digits, so it fills the ten-byte header fields that the tests compare with it whole.
const QString kTin = QStringLiteral("2000123456");

// Each test gets a new fixture, so the company, its paid period and the totals are built again
// every time. SetUp goes in payroll order: take-on, employees and salaries, pay generation, pay
// update, YTD totals. Each stage works on what the one before it stored, so the order can't be
// changed.
class Itf16TakenOn : public qvtest::PayRunCompany<> {
protected:
    // Holds the YTD totals file; the directory and its contents go when the fixture is destroyed.
    QTemporaryDir out;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal assertion inside takeOnCompany() returns only from that function, so SetUp has
        // to look for it and stop here.
        ASSERT_FALSE(HasFatalFailure());
        // The engine's min() gives the key padded to the column's bytes.
        ppt = qv::withoutTrailingBlanks(ppt);
        // Only trailing blanks were removed: the two leading ones belong to the stored key, and
        // the queries and the file lines below are matched with them.
        ASSERT_EQ(ppt, QStringLiteral("  1"));
        exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvcodates set c3usenostra = 'N' where c3comp = 'ABC'"));
        // Employee numbers are five characters, filled with blanks on the left. Both go to the one
        // pay point, so the whole-company and the one-pay-point returns must each give two
        // employees.
        for (const char* number : {"  123", "  124"}) {
            createEmployee(QString::fromLatin1(number), ppt);
            setSalary(QString::fromLatin1(number), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        qv::update::resetPayUpdate();
        // Cleared so that a failed pay update shows its own messages and not those of the
        // generation.
        dialogs->clear();
        ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());

        // Complete YTD Totals of period 1, as its screen runs it.
        qv::zimra::YtdTotalsOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = 2025;
        // Period 1 is the only one paid and closed, so the range starts and ends there.
        o.fromPeriod = 1;
        o.toPeriod = 1;
        o.companyMode = QStringLiteral("N");
        o.readyMark = QStringLiteral("A");
        o.spreadsheet = true;
        // TheYtdTotalsFileNamesTheSurname reads this same path, so the two names must stay alike.
        o.csvPath = out.filePath(QStringLiteral("ytd.csv"));
        const qv::zimra::YtdTotalsResult r = qv::zimra::runYtdTotals(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        ASSERT_TRUE(qv::a003startup());
        // Set after the last a003startup(), so that no later startup call can replace these two
        // values.
        ctx().accesslevel = QStringLiteral("Y");
        ctx().p7flag89 = QStringLiteral("N");
        // The tests look at the messages raised after this point; the first one expects none at
        // all after Update.
        dialogs->clear();
    }
    // Shows the screen and lets the pending events run before a test reads its boxes. The caller
    // owns the screen, so the end of the caller's scope destroys it.
    std::unique_ptr<qv::Tqvfdsdisc> open()
    {
        auto s = std::make_unique<qv::Tqvfdsdisc>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // The name must equal the widget's object name, case included, as in "Edtemail". A function
    // that returns a value can't use ASSERT, so a wrong name is recorded as a failure and null is
    // returned.
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The operator fills the details the return needs and presses Update.
    static void fillDetails(qv::Tqvfdsdisc* s, const QString& tin)
    {
        const std::pair<const char*, QString> boxes[] = {{"edttinnumber", tin},
                                                         {"edtpaddr1", QStringLiteral("1 Main Road")},
                                                         {"edtcontact", QStringLiteral("T Moyo")},
                                                         {"edtcell", QStringLiteral("0772000000")},
                                                         {"Edtemail", QStringLiteral("pay@acme.co.zw")}};
        for (const auto& [name, text] : boxes) {
            QLineEdit* e = child<QLineEdit>(s, name);
            e->setText(text);
            // setText() doesn't emit editingFinished, which a real edit does on Enter or on
            // leaving the box, so it is emitted by hand for the handlers to run.
            emit e->editingFinished();
        }
        child<QPushButton>(s, "btnupdate")->click();
    }
    // Gathers the non-empty lines of every .fds file directly in the folder. Files left by an
    // earlier run would be counted too, so callers empty the folder before they press Create.
    // Trimming drops line ends and outer blanks, so the fixed offsets used by the tests hold only
    // for lines that start with a non-blank.
    static QList<QByteArray> fdsLines(const QString& folder)
    {
        QList<QByteArray> lines;
        QDirIterator it(folder, {QStringLiteral("*.fds")});
        while (it.hasNext()) {
            QFile f(it.next());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty())
                    lines << l.trimmed();
        }
        return lines;
    }
};

TEST_F(Itf16TakenOn, TheWholeCompanyTakesItsTinFromTheSettingsAndWritesEveryone)
{
    {
        // The inner block destroys this screen, so the TIN found later by a second one can't be
        // text left in the box.
        auto s = open();
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromppt")->text().trimmed(), QStringLiteral("1"));
        EXPECT_EQ(child<QLineEdit>(s.get(), "edttoppt")->text().trimmed(), QStringLiteral("1"))
            << "the company's own pay points, not the total row";
        fillDetails(s.get(), kTin);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("select q1tinnumber from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(), kTin)
        << "the whole company's TIN is the company's";
    // The TIN typed for the whole company must not reach the pay point's own row, which stays
    // blank.
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(p1tinnumber, '') from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt})
                  .toString()
                  .trimmed(),
              QString());

    auto s = open();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttinnumber")->text(), kTin) << "read from the settings row again";
    const QString folder = child<QLineEdit>(s.get(), "edtfolder")->text();
    // The folder is taken from the screen and emptied, so that only this run's files are read
    // back.
    QDir(folder).removeRecursively();
    child<QPushButton>(s.get(), "btncreate")->click();
    EXPECT_FALSE(dialogs->texts().join('|').contains(QStringLiteral("no records"))) << dialogs->texts().join('|').toStdString();
    // The files it made, named in one message at its end.
    QStringList made;
    // A listed file counts only if it is on disk. The list's order is kept, because the closing
    // message is compared as one text.
    for (const QString& f : s->lastFiles())
        if (QFileInfo::exists(f)) made << qv::writtenNotice(f);
    ASSERT_FALSE(made.isEmpty());
    EXPECT_TRUE(made.join('\n').contains(QStringLiteral(".fds"))) << made.join('|').toStdString();
    EXPECT_EQ(dialogs->last(), made.join('\n')) << dialogs->texts().join('|').toStdString();

    const QList<QByteArray> lines = fdsLines(folder);
    ASSERT_EQ(lines.size(), 4) << "header, two employees, trailer";
    EXPECT_EQ(lines[0].mid(11, 10), kTin.toLatin1());
    EXPECT_EQ(lines[0].mid(21, 10), kTin.toLatin1());
    // The surname field is 24 bytes with the name at its right end: 20 blanks and the 4 letters of
    // "Moyo".
    const QByteArray surname = QByteArray(20, ' ') + "Moyo";
    // An employee line has the pay point at offsets 13 to 15, the employee number at 16 to 20 and
    // the surname at 21 to 44.
    for (int i : {1, 2}) {
        EXPECT_TRUE(lines[i].startsWith("TAX")) << lines[i].constData();
        EXPECT_EQ(lines[i].mid(13, 3), QByteArray("  1"));
        EXPECT_EQ(lines[i].mid(21, 24), surname) << "the surname the employee keeps";
    }
    EXPECT_EQ(lines[1].mid(16, 5), QByteArray("  123"));
    EXPECT_EQ(lines[2].mid(16, 5), QByteArray("  124"));
    // The trailer counts employees in six digits filled with zeros: 2 here, not the 4 lines of the
    // file.
    EXPECT_EQ(lines[3].mid(3, 6), QByteArray("000002"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC' and p8name = 'Moyo' and p8ppt = ?"), {ppt}).toInt(), 2);
    // "N" after a return of the whole company; the one-pay-point test expects "Y" in the same
    // column.
    EXPECT_EQ(scalar(QStringLiteral("select p7flag70 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

TEST_F(Itf16TakenOn, OnePayPointTypedAsShownIsTheStoredPayPoint)
{
    {
        auto s = open();
        child<QComboBox>(s.get(), "cmbspecific")->setCurrentText(QStringLiteral("Yes"));
        QLineEdit* from = child<QLineEdit>(s.get(), "edtfromppt");
        // Typed without the leading blanks. The screen has to turn "1" into the key "  1", or the
        // query below finds no row with the new TIN.
        from->setText(QStringLiteral("1"));
        emit from->editingFinished();
        // Differs from kTin, so a company TIN shown or stored by mistake can't pass for the pay
        // point's.
        fillDetails(s.get(), QStringLiteral("2000999999"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select p1tinnumber from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed(),
              QStringLiteral("2000999999"))
        << "the pay point's own TIN, kept under its stored key";

    auto s = open();
    child<QComboBox>(s.get(), "cmbspecific")->setCurrentText(QStringLiteral("Yes"));
    QLineEdit* from = child<QLineEdit>(s.get(), "edtfromppt");
    from->setText(QStringLiteral("1"));
    emit from->editingFinished();
    // Checked before fillDetails() types the TIN again, so the value can only have come from what
    // the first screen stored.
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttinnumber")->text(), QStringLiteral("2000999999"));
    // The pay point's physical address is its own: the operator gives it.
    fillDetails(s.get(), QStringLiteral("2000999999"));
    const QString folder = child<QLineEdit>(s.get(), "edtfolder")->text();
    QDir(folder).removeRecursively();
    child<QPushButton>(s.get(), "btncreate")->click();
    const QList<QByteArray> lines = fdsLines(folder);
    ASSERT_EQ(lines.size(), 4) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(lines[3].mid(3, 6), QByteArray("000002"));
    // Trailing blanks alone are removed: the leading ones must have been stored, as ppt still has
    // them.
    EXPECT_EQ(qv::withoutTrailingBlanks(scalar(QStringLiteral("select p7ppt from qvparam where p7comp = 'ABC'")).toString()), ppt);
    EXPECT_EQ(scalar(QStringLiteral("select p7flag70 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
}

TEST_F(Itf16TakenOn, TheYtdTotalsFileNamesTheSurname)
{
    QFile f(out.filePath(QStringLiteral("ytd.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Counts the matching rows, so a file without either employee fails instead of passing with
    // nothing compared. Rows are accepted with or without the number's leading blanks.
    int named = 0;
    for (const QByteArray& l : lines)
        if (l.startsWith("  123,") || l.startsWith("  124,") || l.startsWith("123,") || l.startsWith("124,")) {
            // value(2) is the third column and gives an empty array when a row is too short, so
            // such a row fails the comparison instead of stopping the program.
            EXPECT_EQ(l.split(',').value(2), QByteArray("Moyo")) << l.constData();
            ++named;
        }
    EXPECT_EQ(named, 2) << f.fileName().toStdString();
}

} // namespace

// The P6 certificates of the ITF16 just run, from its screen: every employee's, one employee's
// again (the pay-point range narrowed to the one pay point offers its employees, typed as shown),
// and the year box's choice of another year, which prints that year's rows (none here) and comes
// back to the return's own.
namespace {

// Runs the whole-company return in SetUp so that qvp6 holds one row for each of the two employees,
// the rows the certificates are checked against.
class P6AfterTheItf16 : public Itf16TakenOn {
protected:
    void SetUp() override
    {
        Itf16TakenOn::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        auto s = open();
        fillDetails(s.get(), kTin);
        child<QPushButton>(s.get(), "btncreate")->click();
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC'")).toInt(), 2)
            << dialogs->texts().join('|').toStdString();
        dialogs->clear();
        // The test puts its own function in these shared hooks, and that function refers to the
        // test's local variables. The copy lets TearDown put the former hooks back before another
        // test runs.
        saved = qv::rangeDialogs();
    }
    void TearDown() override
    {
        qv::rangeDialogs() = saved;
        Itf16TakenOn::TearDown();
    }
    // The PDF of the screen as it stands: its number of pages (a certificate each and the totals).
    static int pdfPages(qv::Tqvqpp6* s)
    {
        // Emptied first so that the count belongs to the PDF made by this click. The result is the
        // number of certificates plus one: two employees give 3 pages.
        QDir(child<QLineEdit>(s, "edtpfolder")->text()).removeRecursively();
        child<QPushButton>(s, "btnpdf")->click();
        return qvtest::pdfPageCount(s->lastFile());
    }
    qv::RangeDialogs saved;
};

TEST_F(P6AfterTheItf16, EveryOneOnePersonAndAnotherYear)
{
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    auto s = std::make_unique<qv::Tqvqpp6>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtscryear")->text(), QStringLiteral("2025"));
    dialogs->clear();
    EXPECT_EQ(pdfPages(s.get()), 3) << "two certificates and the totals";
    const QString pdf = s->lastFile();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(pdf, false)) << "the certificates' file named: " << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(qvtest::pdfLines(pdf).join('\n').contains(QStringLiteral("Moyo"))) << pdf.toStdString();

    // One pay point, then one employee of it.
    QLineEdit* to = child<QLineEdit>(s.get(), "edttoppt");
    // Both ends get the same pay point, and each box is finished in turn, because the employee
    // boxes are offered only for a range of one pay point.
    for (QLineEdit* e : {child<QLineEdit>(s.get(), "edtfromppt"), to}) {
        e->setText(QStringLiteral("1"));
        emit e->editingFinished();
    }
    QLineEdit* fromEmp = child<QLineEdit>(s.get(), "edtfrommanno");
    QLineEdit* toEmp = child<QLineEdit>(s.get(), "edttomanno");
    ASSERT_TRUE(fromEmp->isVisible()) << child<QLineEdit>(s.get(), "edtfromppt")->text().toStdString() << "/" << to->text().toStdString() << "/" << fromEmp->text().toStdString();
    EXPECT_EQ(fromEmp->text(), QStringLiteral("123"));
    EXPECT_EQ(toEmp->text(), QStringLiteral("124"));
    // The upper end is already 124, so the range becomes 124 to 124: one certificate and the
    // totals page, 2 in all.
    fromEmp->setText(QStringLiteral("124"));
    EXPECT_EQ(pdfPages(s.get()), 2) << "his certificate again, and the totals";
    const QString one = qvtest::pdfLines(s->lastFile()).join('\n');
    // Text taken from a PDF may keep or close up the blanks before the number, so both spacings
    // are accepted.
    EXPECT_TRUE(one.contains(QStringLiteral("Tendai   124")) || one.contains(QStringLiteral("Tendai 124"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("Tendai 123"))) << one.toStdString();

    // Another year through the year box: its own rows, then back to the return's year.
    int chosen = 2024;
    // Stands in for the dialog: it checks that the year is what was asked for, hands the choice
    // back through viewyear and returns true as if accepted. It captures by reference, so changing
    // chosen later changes the next answer.
    qv::rangeDialogs().showperiodrange = [&] {
        EXPECT_EQ(ctx().kindletter, QStringLiteral("G"));
        ctx().viewyear = chosen;
        return true;
    };
    // Back to 123 to 124, so that the missing certificates below are due to the year and not to a
    // narrowed range.
    fromEmp->setText(QStringLiteral("123"));
    QLineEdit* year = child<QLineEdit>(s.get(), "edtscryear");
    // Sends the press straight to the year box. sendEvent() returns after the handlers have run,
    // so the new year can be checked on the next line.
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(year, &press);
    };
    click();
    EXPECT_EQ(year->text(), QStringLiteral("2024"));
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith(QStringLiteral("ABC P6s 2024")));
    EXPECT_EQ(pdfPages(s.get()), 1) << "no certificate of 2024: the totals page alone";
    chosen = 2025;
    click();
    // With 2025 chosen again both certificates return with the totals page, which shows that
    // viewing 2024 left the stored rows in place.
    EXPECT_EQ(pdfPages(s.get()), 3);
}

} // namespace
