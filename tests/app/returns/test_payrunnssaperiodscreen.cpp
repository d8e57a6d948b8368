// The NSSA report by period screen over what the pay run stored: a company made by the take-on run
// paying in the local currency, two employees made through their own routine at two pay points and
// in two councils, two periods paid by pay generation and closed by the pay update (the second
// started at another cross rate) and a third generated. Each employee's line is his stored
// history of the range (WCIF salary, insurable earnings, his and the company's NSSA, their sum and
// the WCIF at his council's rate), the pay point's and the company's totals their sums; converted,
// each period at the rate it was started at; a year without pay updates refused; the range, the
// pay point and the council chosen on the screen count only those.
#include "app/previewviewers.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/rangehandlers.h"
#include "screens/returns/qvqgnssascr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace qv;

namespace {

struct PexNssaStaff {
    const char* number;
    const char* surname;
    const char* first;
    const char* ppt;
    const char* council;
    const char* nssano;
    double salary;
};
const PexNssaStaff kPexNssaStaff[] = {
    {"    1", "Moyo", "Rudo", "  1", "E01", "N55", 20000},
    {"    2", "Banda", "Tino", "  2", "T02", "N66", 9000},
};
// The councils' WCIF percentages.
double pexWcifPercent(const QString& council) { return council == QLatin1String("E01") ? 2 : 1; }

void pexClick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

QString pexGrouped(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

class PexNssaScreenRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // The councils with their WCIF rates, a second pay point, and the company's council and
        // NSSA number, as their code screens and Company Details save them.
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('E01', 'Engineering', 2) matching (n2nec)"));
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('T02', 'Transport', 1) matching (n2nec)"));
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Depot')"));
        exec(QStringLiteral("update qvcompany set c2nec = 'E01', c2nssano = '123' where c2comp = 'ABC'"));
        for (const PexNssaStaff& s : kPexNssaStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, QString::fromLatin1(s.ppt), QString::fromLatin1(s.first), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, 0,
                      QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nec = '%1', m1nssano = '%2'")
                          .arg(QLatin1String(s.council), QLatin1String(s.nssano)));
        }
        payHistory(2, {QStringLiteral("30")});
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
        PayRunCompany::TearDown();
    }

    double rateOf(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }
    // An employee's stored history over periods `from` to `to`, each period divided by `rate(period)`.
    struct Sums {
        double salary = 0, insurable = 0, own = 0, company = 0;
    };
    Sums stored(const QString& number, int from, int to, const std::function<double(int)>& rate = {})
    {
        Sums s;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, coalesce(t1netsal, 0) + coalesce(t1backpaysal, 0), t1nssai, t1nssae, t1nssac "
                                                        "from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?"),
                                         {number, historyYear, from, to});
        while (q.next()) {
            const double r = rate ? rate(q.value(0).toInt()) : 1;
            auto at = [&](int i) { return std::round(q.value(i).toDouble() / r * 100) / 100; };
            s.salary += at(1);
            s.insurable += at(2);
            s.own += at(3);
            s.company += at(4);
        }
        return s;
    }
    static QStringList cells(const Sums& s, const QString& council)
    {
        const double wcif = std::round(s.salary * pexWcifPercent(council) / 100 * 100) / 100;
        return {QString::number(s.salary, 'f', 2), QString::number(s.insurable, 'f', 2), QString::number(s.own, 'f', 2),
                QString::number(s.company, 'f', 2), QString::number(s.own + s.company, 'f', 2), QString::number(wcif, 'f', 2)};
    }
    static std::unique_ptr<Tqvqgnssa> openScreen()
    {
        auto s = std::make_unique<Tqvqgnssa>();
        s->show();
        QApplication::processEvents();
        return s;
    }
};

// F8 writes the range's spreadsheet after its question: each employee's line his stored history of
// the two closed periods, the pay point's and the company's totals the sums of their lines; the
// company's year-to-date totals, marked ready for the ITF16 file, are marked not ready, in memory
// as in the database.
TEST_F(PexNssaScreenRun, SpreadsheetLinesAreTheStoredHistoryOfTheRange)
{
    // Marked ready, as the year-to-date totals run marks them for the ITF16 file.
    exec(QStringLiteral("update qvquest set q1flag52 = 'A' where q1comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    auto s = openScreen();
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), QString::number(closedPeriods.back()));
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &f8);
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Are you sure you want to create this Excel File?"))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
    QFile f(s->lastFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    std::map<QString, QStringList> byNumber;
    QStringList totals;
    for (QString l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList c = l.mid(1, l.size() - 2).split(QStringLiteral("\",\""));
        // The file names each employee by his number without its leading blanks.
        if (c.size() == 12 && (c[2] == QLatin1String("1") || c[2] == QLatin1String("2")))
            byNumber[c[2]] = c.mid(6);
        if (c.size() == 12 && c[1] == QLatin1String("Company Totals"))
            totals = c.mid(6);
    }
    Sums company;
    for (const PexNssaStaff& e : kPexNssaStaff) {
        const QString number = QString::fromLatin1(e.number);
        const Sums mine = stored(number, closedPeriods.front(), closedPeriods.back());
        EXPECT_GT(cents(mine.own), 0) << number.toStdString();
        ASSERT_TRUE(byNumber.count(number.trimmed())) << text.toStdString();
        EXPECT_EQ(byNumber[number.trimmed()], cells(mine, QString::fromLatin1(e.council))) << text.toStdString();
        company.salary += mine.salary;
        company.insurable += mine.insurable;
        company.own += mine.own;
        company.company += mine.company;
    }
    ASSERT_EQ(totals.size(), 6) << text.toStdString();
    QStringList want = cells(company, QString());
    // The company's WCIF is each council's at its own rate.
    double wcif = 0;
    for (const auto& [number, c] : byNumber)
        wcif += c[5].toDouble();
    want[5] = QString::number(wcif, 'f', 2);
    EXPECT_EQ(totals, want) << text.toStdString();
    EXPECT_EQ(ctx().q1flag52, QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag52 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

// A year the company has no pay updates in, chosen in the year chooser, is refused: the screen
// says so and closes, and the report's work rows stay empty.
TEST_F(PexNssaScreenRun, YearWithoutUpdatesIsRefused)
{
    auto s = openScreen();
    rangeDialogs().showperiodrange = [this] {
        EXPECT_EQ(ctx().kindletter, QStringLiteral("G"));
        ctx().viewyear = historyYear - 1;
        return true;
    };
    pexClick(s->findChild<QLineEdit*>("edtscryear"));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtscryear")->text(), QString::number(historyYear - 1));
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), QStringLiteral("0"));
    dialogs->clear();
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("No Pay Updates Run this Year "))) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC'")), 0);
}

// The second period from the period dialog, the second pay point from the pay-point dialog (its
// employee range then shown) and its council clicked in the grid: the preview counts that
// employee's stored history of the period alone.
TEST_F(PexNssaScreenRun, RangesFromTheDialogsAndTheCouncilGridCountOnlyThose)
{
    const int second = closedPeriods.back();
    QStringList asked;
    rangeDialogs().showperiodrange = [&] {
        asked << ctx().kindletter;
        ctx().fromperiod = second;
        ctx().toperiod = second;
        return true;
    };
    rangeDialogs().showpprange = [&] {
        asked << ctx().kindletter;
        ctx().fromppt = QStringLiteral("  2");
        ctx().toppt = QStringLiteral("  2");
        vars().firstemp = QStringLiteral("    2");
        vars().lastemp = QStringLiteral("    2");
        return true;
    };
    QStringList seen;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    auto s = openScreen();
    EXPECT_FALSE(s->findChild<QLineEdit*>("edtfrommanno")->isVisible());
    pexClick(s->findChild<QLineEdit*>("edtfromperiod"));
    pexClick(s->findChild<QLineEdit*>("edtfromppt"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("F"), QStringLiteral("N")}));
    EXPECT_TRUE(s->findChild<QLineEdit*>("edtfrommanno")->isVisible());
    EXPECT_EQ(s->findChild<QLineEdit*>("edttomanno")->text().trimmed(), QStringLiteral("2"));
    auto* only = s->findChild<QComboBox*>("cmbneconly");
    ASSERT_TRUE(only->isVisible());
    only->setCurrentText(QStringLiteral("Yes"));
    auto* grid = s->findChild<QTableWidget*>("dbgnec");
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->item(r, c) && grid->item(r, c)->text().trimmed() == QLatin1String("T02"))
                row = r;
    ASSERT_GE(row, 0) << "council T02 in the grid";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtnec")->text(), QStringLiteral("T02"));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtwcif")->text(), QStringLiteral("1.00"));
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString text = seen.join('\n');
    const Sums his = stored(QStringLiteral("    2"), second, second);
    EXPECT_GT(cents(his.own), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("T02 Transport"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals %1 %2 %3 %4 %5")
                                  .arg(pexGrouped(his.salary), pexGrouped(his.insurable), pexGrouped(his.own), pexGrouped(his.company),
                                       pexGrouped(his.own + his.company))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo"))) << text.toStdString();
}

// "Convert Amts to US$": each period's stored figures at the cross rate that period was started at
// (25, then 30), the heading says so, and each pay point keeps its US$ WCIF salary.
TEST_F(PexNssaScreenRun, ConvertedAtTheRateEachPeriodWasStartedAt)
{
    ASSERT_NE(cents(rateOf(closedPeriods.front())), cents(rateOf(closedPeriods.back())));
    QStringList seen;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    auto s = openScreen();
    s->findChild<QComboBox*>("cmbusd")->setCurrentText(QStringLiteral("Yes"));
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Amounts in US$"))) << text.toStdString();
    Sums company;
    for (const PexNssaStaff& e : kPexNssaStaff) {
        const QString number = QString::fromLatin1(e.number);
        const Sums usd = stored(number, closedPeriods.front(), closedPeriods.back(), [this](int p) { return rateOf(p); });
        company.salary += usd.salary;
        company.insurable += usd.insurable;
        company.own += usd.own;
        company.company += usd.company;
        EXPECT_EQ(cents(num(QStringLiteral("select p1btotal1 from qvppt where p1comp = 'ABC' and p1ppt = ?"), {QString::fromLatin1(e.ppt)})),
                  cents(usd.salary))
            << e.ppt;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals %1 %2 %3 %4 %5")
                                  .arg(pexGrouped(company.salary), pexGrouped(company.insurable), pexGrouped(company.own),
                                       pexGrouped(company.company), pexGrouped(company.own + company.company))))
        << text.toStdString();
}

} // namespace
