// An allowance file with nothing under its header, on a company the take-on run made and the pay
// run paid: "Remove Existing Amounts" (the default) must not clear the allowance from everyone
// when no line of the file replaces it. The file is refused by name and every table of the
// database is as it was; a file with old Macintosh line ends (CR alone) is read line by line. A
// refusal of many lines lists the first hundred and the count, the whole list in a file of the
// company's folder that the message names. A file that is not UTF-8 is read as Windows-1252
// throughout, and the operator is told so. The time clocks' files (EziTime, Baztech, Time Link) are
// refused the same way when they hold no line, their absent marking kept for a file that names an
// employee of the payroll, and a clock line cut short or holding a figure that is no number refuses
// its file with nothing written.
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "companytables.h"

#include "input/importrun.h"
#include "input/timeclock.h"

#include <QFile>
#include <QFileInfo>
#include "common/connect.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

// An import run on the file at a path: the allowance file of the fixture, or a time clock's.
using NoLineImport = std::function<import::ImportResult(const QString& path)>;

// The clocks with their absent marking, the run that would lose most from a file read wrongly.
NoLineImport noLineClock(import::ClockLayout layout)
{
    return [layout](const QString& path) {
        import::ClockOptions o;
        o.layout = layout;
        o.assumeAbsent = true;
        return import::runClockImport(o, path);
    };
}
import::ImportResult noLineTimeLink(const QString& path) { return import::runTimeLinkImport(true, path); }

// EziTime's eleven columns of one time: nine of hours, two of minutes.
QByteArray noLineClockTime(int hours, int minutes = 0)
{
    return QByteArray::number(hours).rightJustified(9, ' ') + QByteArray::number(minutes).rightJustified(2, '0');
}
// An EziTime line: the number in columns 6-10, normal time 14-24, overtime at 1.5 26-36 and at 2 38-48.
QByteArray noLineEziLine(const char* number, const QByteArray& normal)
{
    return "     " + QByteArray(number).rightJustified(5, ' ') + "   " + normal + " " + noLineClockTime(0) + " " + noLineClockTime(0);
}

class ImportNoLine : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir files;
    int code = 0;   // an allowance the take-on made that takes the file's value as its amount

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        for (const char* n : {"00010", "00011", "00012"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            setSalary(QString::fromLatin1(n), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        code = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1allow between 1 and 92 "
                                     "and coalesce(a1type, '') not in ('O', 'U', 'R', 'C', 'L') and coalesce(a1bigrate, 0) in (0, 1)"))
                   .toInt();
        ASSERT_GT(code, 0);
        // The employees' earlier input of the allowance, as the monetary screen keeps it.
        addEarning(QStringLiteral("00010"), 1, code, 500, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("00011"), 1, code, 700, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("00012"), 1, code, 900, 0, QStringLiteral("N"));
        dm().ibquorin.commit();
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    apptest::Rows database()
    {
        dm().ibquorin.commit();
        apptest::Rows out;
        for (const QString& t : apptest::allTables())
            out[t] = qvtest::tableRows(t, false);
        return out;
    }
    QString file(const QByteArray& bytes)
    {
        const QString path = files.filePath(QStringLiteral("ABC input.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // The run on the file with the scripted dialogs cleared, its work committed as a screen leaves it.
    import::ImportResult importWith(const NoLineImport& run, const QString& path)
    {
        if (!run) return importAllowance(path);
        dialogs->clear();
        const import::ImportResult r = run(path);
        dm().ibquorin.commit();
        return r;
    }
    import::ImportResult importAllowance(const QString& path)
    {
        import::ImportOptions o;   // "Remove Existing Amounts for other staff" stays "Yes"
        o.entry = QStringLiteral("Allowance");
        o.code = code;
        o.pptIncluded = false;
        dialogs->clear();
        const import::ImportResult r = import::runImport(o, path);
        dm().ibquorin.commit();
        return r;
    }
    QStringList amounts()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select e2number, e2amt from qvearn where e2comp = 'ABC' and e2allow = ? "
                                                        "order by e2number"),
                                         {code});
        while (q.next()) out << q.value(0).toString().trimmed() + QLatin1Char('=') + QString::number(q.value(1).toDouble());
        return out;
    }
};

TEST_F(ImportNoLine, AFileWithNoLineIsRefusedByNameAndNothingIsRemoved)
{
    if (HasFatalFailure()) return;
    struct Case {
        const char* what;
        QByteArray bytes;
        bool noLine;   // refused as holding no line (else: no line can be written)
        NoLineImport run = nullptr;   // the allowance import unless said
    };
    const NoLineImport ezi = noLineClock(import::ClockLayout::EziTime), baztech = noLineClock(import::ClockLayout::Baztech);
    const std::vector<Case> cases = {
        {"empty file", "", true},
        {"header alone", "No,Amount,Name\r\n", true},
        {"header alone, no line end", "No,Amount,Name", true},
        {"blank lines under the header", "No,Amount,Name\n\n\n", true},
        {"only employees not on the payroll", "No,Amount,Name\n00077,80,Moyo\n00078,40,Moyo\n", false},
        // The clocks: with no line the absent marking would leave every employee absent with no days.
        {"EziTime, empty file", "", true, ezi},
        {"EziTime, CR alone", "\r\r\r", true, ezi},
        {"EziTime, blank lines", "\r\n   \r\n\r\n", true, ezi},
        {"EziTime, only employees not on the payroll", noLineEziLine("00077", noLineClockTime(160)) + "\r\n", false, ezi},
        {"Baztech, empty file", "", true, baztech},
        {"Baztech, header alone", "x,No,Surname,First,Days,OT1,OT2,More,ST\r\n", true, baztech},
        {"Baztech, CR alone", "x,No,Surname,First,Days,OT1,OT2,More,ST\r\r\r", true, baztech},
        {"Baztech, lines with no number", "x,No,Surname,First,Days,OT1,OT2,More,ST\n,,,,,,,,\n", true, baztech},
        {"Baztech, only employees not on the payroll", "x,No,Surname,First,Days,OT1,OT2,More,ST\na,00077,Moyo,T,20,0,0,0,2\n", false, baztech},
        {"Time Link, empty file", "", true, noLineTimeLink},
        {"Time Link, header alone", "No,Name,x,Days,OT1,OT2\r\n", true, noLineTimeLink},
        {"Time Link, CR alone", "No,Name,x,Days,OT1,OT2\r\r", true, noLineTimeLink},
        {"Time Link, the clock's own line alone", "No,Name,x,Days,OT1,OT2\n999,Clock,x,1,1,1\n", true, noLineTimeLink},
        {"Time Link, only employees not on the payroll", "No,Name,x,Days,OT1,OT2\n00077,Moyo,x,20,0,0\n", false, noLineTimeLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(c.bytes);
        const apptest::Rows before = database();
        const import::ImportResult r = importWith(c.run, path);
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.written, 0);
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('\n').toStdString();
        const QString said = dialogs->texts().first();
        EXPECT_TRUE(said.startsWith(c.noLine ? import::noLineText(path) : import::nothingToReplaceText(path))) << said.toStdString();
        EXPECT_TRUE(said.contains(path)) << "the file is named";
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
        EXPECT_EQ(amounts(), (QStringList{"00010=500", "00011=700", "00012=900"}));
    }
}

// A file saved with CR alone at each line's end is three lines, not one header: its two
// employees get the file's amounts and the third, not in the file, loses the allowance.
TEST_F(ImportNoLine, CarriageReturnsAloneEndLines)
{
    if (HasFatalFailure()) return;
    const import::ImportResult r = importAllowance(file("No,Amount,Name\r00010,80.25,Moyo\r00011,40,Moyo\r"));
    EXPECT_TRUE(r.committed) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(amounts(), (QStringList{"00010=80.25", "00011=40"}));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

// Lines whose employee number is too long are refused; the message lists at most 100 of them.
TEST_F(ImportNoLine, ALongRefusalListsItsFirstHundredLinesAndWritesTheWholeListToAFile)
{
    if (HasFatalFailure()) return;
    const QString listFile = QFileInfo(companyDatabaseFile(QStringLiteral("ABC"))).absolutePath() + QLatin1Char('/') + import::kRefusedLinesFile;
    for (const int refused : {1, 100, 101, 20000}) {
        SCOPED_TRACE(refused);
        QFile::remove(listFile);
        QByteArray bytes = "No,Amount,Name\n00010,80,Moyo\n";
        for (int i = 0; i < refused; ++i) bytes += QByteArray::number(1000000 + i) + ",5,Moyo\n";
        const QString path = file(bytes);
        const apptest::Rows before = database();
        const import::ImportResult r = importAllowance(path);
        EXPECT_FALSE(r.committed);
        ASSERT_EQ(r.refused.size(), refused);
        ASSERT_EQ(dialogs->texts().size(), 1);
        const QString said = dialogs->texts().first();
        const int listed = std::min(refused, import::kListedLines);
        for (const int i : {0, listed - 1})
            EXPECT_TRUE(said.contains(QStringLiteral("Line %1, employee %2: ").arg(i + 3).arg(1000000 + i))) << i;
        EXPECT_FALSE(said.contains(QStringLiteral("Line %1,").arg(listed + 3))) << "no more than the first 100 lines";
        EXPECT_EQ(said.count(QLatin1Char('\n')) < listed + 4, true) << said.count(QLatin1Char('\n'));
        if (refused <= import::kListedLines) {
            EXPECT_FALSE(QFile::exists(listFile));
            EXPECT_FALSE(said.contains(QStringLiteral("more line")));
        } else {
            EXPECT_TRUE(said.contains(QStringLiteral("... and %1 more line(s), %2 in all.").arg(refused - 100).arg(refused)))
                << said.right(300).toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("The whole list is in the file ") + listFile)) << said.right(300).toStdString();
            QFile f(listFile);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList whole = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            EXPECT_EQ(whole, r.refused);
        }
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
    }
    QFile::remove(listFile);
}

// The name column carries "Zo\u00eb": in UTF-8 the file is read as it is and nothing is said;
// a file with one line in Windows-1252 is read as Windows-1252 throughout and the message says
// so, naming that line and the first line of UTF-8 characters that it reads otherwise.
TEST_F(ImportNoLine, AFileThatIsNotUtf8IsReadAsWindows1252AndTheMessageSaysSo)
{
    if (HasFatalFailure()) return;
    struct Case {
        const char* what;
        QByteArray bytes;
        QString note;   // "" nothing said
    };
    const QByteArray head = "No,Amount,Name\n";
    const std::vector<Case> cases = {
        {"UTF-8", head + "00010,80,Zo\xC3\xAB\n00011,40,Moyo\n", QString()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + head + "00010,80,Zo\xC3\xAB\n00011,40,Moyo\n", QString()},
        {"Windows-1252", head + "00010,80,Moyo\n00011,40,Zo\xEB\n",
         QStringLiteral("The file is not UTF-8 text (line 3 is not): it was read as Windows-1252 throughout.")},
        {"UTF-8 with one Windows-1252 line", head + "00010,80,Zo\xC3\xAB\n00011,40,Zo\xEB\n",
         QStringLiteral("The file is not UTF-8 text (line 3 is not): it was read as Windows-1252 throughout. Line 2 holds UTF-8 "
                        "characters, which Windows-1252 reads as other characters: please save the file again in one encoding "
                        "and check the names imported.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const import::ImportResult r = importAllowance(file(c.bytes));
        EXPECT_TRUE(r.committed) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(amounts(), (QStringList{"00010=80", "00011=40"}));
        if (c.note.isEmpty()) {
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(dialogs->texts().size(), 1);
            EXPECT_EQ(dialogs->texts().first(), QStringLiteral("2 line(s) imported.\n") + c.note);
            EXPECT_EQ(r.message, dialogs->texts().first());
        }
    }
    // With a line refused, the refusal carries the note too.
    const import::ImportResult r = importAllowance(file(head + "00010,80,Zo\xEB\n1234567,40,Moyo\n"));
    EXPECT_FALSE(r.committed);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().endsWith(
        QStringLiteral("The file is not UTF-8 text (line 2 is not): it was read as Windows-1252 throughout.")))
        << dialogs->texts().first().toStdString();
}

// A clock line cut short (its missing figures would read as 0 and make the employee present for the
// whole period) or holding a figure that is no number refuses the file with that line, whatever the
// good lines around it, and every table stays as it was: the absent marking, the overtime codes kept
// on the company, the days and the earnings. The clocks' layouts carry no date.
TEST_F(ImportNoLine, AClockLineCutShortOrNotANumberIsRefusedWithNothingWritten)
{
    if (HasFatalFailure()) return;
    struct Case {
        const char* what;
        NoLineImport run;
        QByteArray bytes;
        QString refused;
    };
    const NoLineImport ezi = noLineClock(import::ClockLayout::EziTime), baztech = noLineClock(import::ClockLayout::Baztech);
    const QByteArray good = noLineEziLine("00010", noLineClockTime(160)) + "\r\n";
    const QByteArray bazHead = "x,No,Surname,First,Days,OT1,OT2,More,ST\n", linkHead = "No,Name,x,Days,OT1,OT2\n";
    const std::vector<Case> cases = {
        {"EziTime cut in its normal time", ezi, good + noLineEziLine("00011", noLineClockTime(150)).left(20) + "\r\n",
         QStringLiteral("Line 2, employee 00011: the line has 20 of the 48 columns of an EziTime line (it is cut short)")},
        {"EziTime cut in its overtime at 2", ezi, good + noLineEziLine("00011", noLineClockTime(150)).left(44) + "\r\n",
         QStringLiteral("Line 2, employee 00011: the line has 44 of the 48 columns of an EziTime line (it is cut short)")},
        {"EziTime time not hours and minutes", ezi, good + noLineEziLine("00011", "      150.5") + "\r\n",
         QStringLiteral("Line 2, employee 00011: normal time \"150.5\" is not hours and minutes")},
        {"Baztech cut after the days", baztech, bazHead + "a,00010,Moyo,T,20,0,0,0,2\na,00011,Moyo,T,20\n",
         QStringLiteral("Line 3, employee 00011: the line holds 5 of the 9 fields of a Baztech line (it is cut short)")},
        {"Baztech short time not a number", baztech, bazHead + "a,00010,Moyo,T,20,0,0,0,2\na,00011,Moyo,T,20,0,0,0,1O\n",
         QStringLiteral("Line 3, employee 00011: short time \"1O\" is not a plain number")},
        {"Time Link cut after the days", noLineTimeLink, linkHead + "00010,Moyo,x,20,0,0\n00011,Moyo,x,20\n",
         QStringLiteral("Line 3, employee 00011: the line holds 4 of the 6 fields of a Time Link line (it is cut short)")},
        {"Time Link overtime not a number", noLineTimeLink, linkHead + "00010,Moyo,x,20,0,0\n00011,Moyo,x,20,2h,0\n",
         QStringLiteral("Line 3, employee 00011: overtime at 1.5 \"2h\" is not a plain number")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const apptest::Rows before = database();
        const import::ImportResult r = importWith(c.run, file(c.bytes));
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(r.refused, QStringList{c.refused}) << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(dialogs->texts().first().contains(c.refused)) << dialogs->texts().first().toStdString();
        const apptest::Rows after = database();
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
    }
    // The good line alone is read: the employee present with the period's days, the others absent.
    const import::ImportResult r = importWith(ezi, file(good));
    EXPECT_TRUE(r.committed) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(scalar(QStringLiteral("select m1absent || '|' || cast(m1days as numeric(9, 2)) from qvmaster where m1comp = 'ABC' and m1number = '00010'"))
                  .toString(),
              QStringLiteral("N|22.00"));
    EXPECT_EQ(scalar(QStringLiteral("select m1absent || '|' || cast(m1days as numeric(9, 2)) from qvmaster where m1comp = 'ABC' and m1number = '00011'"))
                  .toString(),
              QStringLiteral("Y|0.00"));
}

} // namespace
