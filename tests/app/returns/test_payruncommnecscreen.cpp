// The commercial NEC return's screen over what the pay run stored: a company made by the take-on
// run paying in the local currency, its own council and a second saved as the Councils screen
// saves it, an employee of each (his levy typed on his money record, the second one's from the
// second period only), two periods paid by pay generation and closed by the pay update and a third
// generated. The council clicked in the grid is the one named and counted; the range comes from
// the report engine's range dialog; F8 prints the return, not the preview; a year or a range
// without dues says so. Each total is the stored history of the employees counted.
#include "app/previewviewers.h"
#include "codes/councilsave.h"
#include "common/startup.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/rangehandlers.h"
#include "screens/returns/qvqgcommnecscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The employees: number, sex, whether of the second council, salary, and the levy typed each
// period (employee's, company's).
struct PexNecStaff {
    const char* number;
    const char* sex;
    bool otherCouncil;
    double salary;
    double nece[2], necc[2];
};
const PexNecStaff kPexNecStaff[] = {
    {"    1", "M", false, 900, {9, 9}, {18, 18}},
    {"    2", "F", true, 600, {0, 6}, {0, 12}},
};

struct PexPrinter : rep::ReportPrinter {
    QStringList* printed;
    explicit PexPrinter(QStringList* p) : printed(p) {}
    bool print(const rep::Document& doc, QString*) override
    {
        *printed = rep::pageLines(doc, 0);
        return true;
    }
};

void pexNecClick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
QString pexNecAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

class PexCommNecRun : public qvtest::PayRunCompany<> {
protected:
    QString council, other = QStringLiteral("OT");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString().trimmed();
        ASSERT_FALSE(council.isEmpty());
        CouncilValues t;
        t.code = other;
        t.name = QStringLiteral("Other Trade");
        writeCouncil(t, true);
        // The levy typed, not worked out, as System Settings saves it.
        exec(QStringLiteral("update qvcompany set c2autonec = 'N', c2f7 = 'N' where c2comp = 'ABC'"));
        for (const PexNecStaff& s : kPexNecStaff) {
            const QString n = QString::fromLatin1(s.number);
            createEmployee(n, ppt, QString(), QString::fromLatin1(s.sex));
            // His council as Financial Details saves it.
            setSalary(n, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nec = '%1'").arg(s.otherCouncil ? other : council));
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
            levy(s, 0);
        }
        payHistory(2, {}, [&](int closed) {
            if (closed == 1)
                for (const PexNecStaff& s : kPexNecStaff)
                    levy(s, 1);
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    void TearDown() override
    {
        rangeDialogs() = {};
        rep::setReportViewer(nullptr);
        rep::setReportPrinter(nullptr);
        PayRunCompany::TearDown();
    }
    // The levy of period `i` typed on the money record, as Monetary Details saves it.
    static void levy(const PexNecStaff& s, int i)
    {
        exec(QStringLiteral("update qvmoney set m2nece = ?, m2necc = ? where m2comp = 'ABC' and m2number = ?"),
             {s.nece[i], s.necc[i], QString::fromLatin1(s.number)});
    }
    // The return's totals line of the stored history: the employees of `only` (all when empty)
    // with dues in periods `from` to `to`, their net salaries and dues of those rows.
    QString storedTotals(const QString& only, int from, int to)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t.t1number, m.m1nec, t.t1netsal, t.t1nece, t.t1necc from qvtran t join qvmaster m "
                                                        "on m.m1comp = t.t1comp and m.m1number = t.t1number where t.t1comp = 'ABC' and t.t1year = ? "
                                                        "and t.t1period between ? and ? and (t.t1nece <> 0 or t.t1necc <> 0)"),
                                         {historyYear, from, to});
        QSet<QString> staff;
        double netsal = 0, nece = 0, necc = 0;
        while (q.next()) {
            if (!only.isEmpty() && q.value(1).toString().trimmed() != only)
                continue;
            staff.insert(q.value(0).toString());
            netsal += q.value(2).toDouble();
            nece += q.value(3).toDouble();
            necc += q.value(4).toDouble();
        }
        EXPECT_FALSE(staff.isEmpty()) << "the history holds dues of the range";
        return QStringLiteral("Totals %1 %2 %3 %4 %5")
            .arg(staff.size())
            .arg(pexNecAmount(netsal), pexNecAmount(nece), pexNecAmount(necc), pexNecAmount(nece + necc));
    }
    static std::unique_ptr<Tqvqgcommnec> openScreen()
    {
        auto s = std::make_unique<Tqvqgcommnec>();
        s->show();
        QApplication::processEvents();
        return s;
    }
};

// "Specific NEC": the grid starts at the company's council; the second council clicked is the one
// the heading names and the only one counted, over the range the screen opened at (the closed
// periods).
TEST_F(PexCommNecRun, ClickedCouncilIsTheOneCounted)
{
    QStringList seen;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    auto s = openScreen();
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromperiod")->text(), QString::number(closedPeriods.front()));
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), QString::number(closedPeriods.back()));
    s->findChild<QComboBox*>("cmbnec")->setCurrentText(QStringLiteral("Yes"));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), council);
    auto* grid = s->findChild<QTableWidget*>("dbgnec");
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1) && grid->item(r, 1)->text() == QLatin1String("Other Trade"))
            row = r;
    ASSERT_GE(row, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), other);
    EXPECT_EQ(s->findChild<QLineEdit*>("edtdesc")->text(), QStringLiteral("Other Trade"));
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("NEC Printed: OT - Other Trade"))) << text.toStdString();
    const QString want = storedTotals(other, closedPeriods.front(), closedPeriods.back());
    EXPECT_TRUE(seen.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    EXPECT_NE(want, storedTotals(QString(), closedPeriods.front(), closedPeriods.back()));
    EXPECT_FALSE(s->isVisible());
}

// A click on a period box opens the range dialog at the range shown ("F" or "T"); what it chooses
// is the range counted: the second period alone.
TEST_F(PexCommNecRun, RangeFromTheRangeDialog)
{
    const int from = closedPeriods.front(), to = closedPeriods.back();
    QStringList kinds;
    rangeDialogs().showperiodrange = [&] {
        kinds << ctx().kindletter + QString::number(ctx().fromperiod) + QLatin1Char('-') + QString::number(ctx().toperiod);
        ctx().fromperiod = to;
        ctx().toperiod = to;
        return true;
    };
    QStringList seen;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    auto s = openScreen();
    pexNecClick(s->findChild<QLineEdit*>("edtfromperiod"));
    pexNecClick(s->findChild<QLineEdit*>("edttodate"));
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("F%1-%2").arg(from).arg(to), QStringLiteral("T%1-%1").arg(to)}));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromperiod")->text(), QString::number(to));
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString want = storedTotals(QString(), to, to);
    EXPECT_TRUE(seen.contains(want)) << want.toStdString() << "\n" << seen.join('\n').toStdString();
    EXPECT_NE(want, storedTotals(QString(), from, to));
}

// The year chooser on a year without pay updates leaves no range: nothing to print.
TEST_F(PexCommNecRun, YearChooserWithoutUpdatesLeavesNoRange)
{
    rangeDialogs().showperiodrange = [&] {
        EXPECT_EQ(ctx().kindletter, QStringLiteral("G"));
        ctx().viewyear = historyYear - 1;
        return true;
    };
    auto s = openScreen();
    pexNecClick(s->findChild<QLineEdit*>("edtscryear"));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtscryear")->text(), QString::number(historyYear - 1));
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), QStringLiteral("0"));
    dialogs->clear();
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("There are no records to Print "))) << dialogs->texts().join('|').toStdString();
}

// F8 prints: the filled return of both councils goes to the printer, the preview shows nothing.
TEST_F(PexCommNecRun, PrintGoesToThePrinter)
{
    QStringList seen, printed;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    rep::setReportPrinter(std::make_unique<PexPrinter>(&printed));
    auto s = openScreen();
    QTest::keyClick(s.get(), Qt::Key_F8);
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
    EXPECT_TRUE(printed.contains(storedTotals(QString(), closedPeriods.front(), closedPeriods.back()))) << printed.join('\n').toStdString();
    EXPECT_FALSE(s->isVisible());
}

// Without a printer the operator is told; the report is not shown in its place.
TEST_F(PexCommNecRun, PrintWithoutAPrinterSaysSo)
{
    QStringList seen;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    auto s = openScreen();
    dialogs->clear();
    s->findChild<QPushButton*>("btnprint")->click();
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("There is no printer to print the report on"))) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(seen.isEmpty());
}

// The generated period has no history yet: a range of it alone has no dues, says so and closes.
TEST_F(PexCommNecRun, RangeWithoutDuesSaysSo)
{
    rangeDialogs().showperiodrange = [this] {
        ctx().fromperiod = openPeriod;
        ctx().toperiod = openPeriod;
        return true;
    };
    auto s = openScreen();
    pexNecClick(s->findChild<QLineEdit*>("edtfromperiod"));
    dialogs->clear();
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("There are no records to Print "))) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(s->isVisible());
}

} // namespace
