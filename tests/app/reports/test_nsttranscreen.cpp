// The two-currency transaction enquiry opened from its four items of the YTD Enquiries menu,
// offscreen, over the cases no pay run of this program makes: a 2024 year whose period 1 was paid
// in ZWL at its rate in ZWL per US$ and a period stored without a rate, another program's years,
// a bonus run's mark, and the screen's own boxes and switches. The views, prints and spreadsheet over the runs' own history are in
// test_payrunnsttran.cpp.
#include "inputmenufixture.h"
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"
#include "screens/reports/qvnsttranscr.h"
#include "app/previewviewers.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

using qv::ctx;

namespace {

const char* kBoth = "ytdenquiries_summarisedtransactionsbothcurrencies";
const char* kNssa = "ytdenquiries_othertransactions_nssanec";
const char* kMedAid = "ytdenquiries_othertransactions_medicalaid";
const char* kPension = "ytdenquiries_othertransactions_pensionunion";

using apptest::hasLine;

class NstTranEnquiry : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installNstTranScreen();
    }

    // A company paying in both currencies in 2024: period 1 paid in ZWL (its rate ZWL per US$),
    // periods 2 and 3 in ZiG (period 3 without a rate).
    void twoCurrency2024(const char* mode = "E")
    {
        sql(QStringLiteral("update qvcompany set c2taxyear = 2024, c2period = 4, c2paydate = '30/04/2024' where c2comp = 'ABC'"));
        sql(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {QString::fromLatin1(mode)});
        qv::Context& c = ctx();
        c.c2taxyear = c.viewyear = 2024;
        c.c2period = 4;
        c.c2paydate = QStringLiteral("30/04/2024");
        c.p7flag122 = c.periodmode = QString::fromLatin1(mode);
        c.yearupdates = 3;
        for (int p : {1, 2, 3}) {
            // The year's periods by hand: a ZWL period at its rate in ZWL per US$ (the pay run
            // refuses a rate above 4,000) and a period without a rate (the run refuses one of 0).
            sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2024, ?, ?)"),
                {p, QStringLiteral("28/0%1/2024").arg(p)});
            for (const char* comp : {"ABC", "XYZ"})
                // The company rows of those periods, and a second company's (two companies in one
                // file), by hand for the same reason.
                sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7actyear, c7usenostra, c7zigused, c7rel) "
                                   "values (?, '999', 2024, ?, 2024, ?, ?, ?)"),
                    {QString::fromLatin1(comp), p, QString::fromLatin1(mode), p == 1 ? QStringLiteral("N") : QStringLiteral("Y"),
                     QStringLiteral("R%1").arg(p)});
            // The calendar of those periods with their rates: 62,468.105 ZWL per US$, 25, none.
            sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values ('ABC', 2024, ?, ?, ?, ?)"),
                {p, QStringLiteral("28/0%1/2024").arg(p), QString::fromLatin1(mode), p == 3 ? 0.0 : p == 1 ? 62468.105 : 25.0});
        }
    }

    // A two-currency row of both companies (the second's amounts are its own).
    void row(const char* number, int period, double rtsalary, double rtpaye, double nstgross, const char* sem = "1")
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const double k = QLatin1String(comp) == QLatin1String("ABC") ? 1 : 3;
            // A row of those periods (no run pays them) for this company and a second one (two
            // companies in one file), with the union columns of both currencies and union B.
            sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1paydate, t1sem, t1zimorusd, t1netsal, "
                               "t1allows, t1gross, t1ben, t1net, t1paye, t1rtsalary, t1rtearn, t1rtgross, t1rtben, t1rtpaye, t1rtnet, "
                               "t1nstsalary, t1nstgross, t1nstben, t1nstpaye, t1nstnet, t1nssae, t1nssai, t1usdnssae, t1medaide, "
                               "t1medaiddep, t1nstmedaide, t1pensione, t1penue, t1union, t1usdunion, t1zunionb, t1amt1, t1amt13) "
                               "values (?, ?, 2024, 2024, ?, ?, ?, 'U', ?, 0, ?, 0, ?, ?, ?, 0, ?, 0, ?, ?, 10, ?, 0, 1, 9, 40, 800, 2, "
                               "60, 15, 3, 50, 4, 7, 0.5, 6, 123456, 654321)"),
                {QString::fromLatin1(comp), QString::fromLatin1(number), period, QStringLiteral("28/0%1/2024").arg(period),
                 QString::fromLatin1(sem), k * rtsalary, k * rtsalary, k * rtsalary * 0.9, k * rtpaye, k * rtsalary, k * rtsalary,
                 k * rtpaye, k * rtsalary * 0.9, k * nstgross});
        }
    }

    // Every stored history row, every field at full precision.
    QStringList history()
    {
        QStringList out;
        for (const char* table : {"qvtran", "qvxtran"}) {
            QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select * from ") + QString::fromLatin1(table));
            while (q.next()) {
                const QSqlRecord rec = q.record();
                QStringList cells;
                for (int i = 0; i < rec.count(); ++i)
                    cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
                out << cells.join(QLatin1Char('|'));
            }
        }
        out.sort();
        return out;
    }

    static qv::Tqvnsttran* enquiry(QDialog* d) { return static_cast<qv::Tqvnsttran*>(d); }
    static QString cell(QDialog* d, const char* grid, int r, int col)
    {
        auto* g = w<QTableWidget>(d, grid);
        return g && r < g->rowCount() && g->item(r, col) ? g->item(r, col)->text() : QStringLiteral("<none>");
    }

    qvtest::TempRoot root;
};

TEST_F(NstTranEnquiry, NoEmployeesNoScreen)
{
    sql(QStringLiteral("delete from qvmaster where m1comp = 'ABC'"));
    for (const char* item : {kBoth, kNssa, kMedAid, kPension}) {
        SCOPED_TRACE(item);
        opened.clear();
        dialogs->clear();
        menu->click(QString::fromLatin1(item));
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please take on employees first")));
    }
}

TEST_F(NstTranEnquiry, Year2024RowsPaidInZwlAreShownInZwgAndConverted)
{
    twoCurrency2024();
    row("00010", 1, 2498724.20, 249872.42, 100);   // paid in ZWL
    row("00010", 2, 2500, 250, 100);               // paid in ZiG
    row("00010", 3, 1000, 100, 50, "2");           // no cross rate
    const QStringList before = history();
    QString grid, salary1, salary2, rate2, equiv2, equiv1, front, norate;
    bool semStored = false, semConverted = false;
    openFromMenu(kBoth, "qvnsttran", [&](QDialog* d) {
        auto* t = enquiry(d);
        EXPECT_TRUE(t->combined2024());
        grid = t->shownGrid();
        salary1 = cell(d, "dbgconvtran", 0, 9);
        salary2 = cell(d, "dbgconvtran", 1, 9);
        ASSERT_EQ(t->rows().size(), 3u);
        rate2 = QString::number(t->rows()[1].amt[13]);
        equiv2 = QString::number(t->rows()[1].amt[15]);
        equiv1 = QString::number(t->rows()[0].amt[14]);
        front = w<QPushButton>(d, "btnfront")->text();
        norate = w<QLabel>(d, "lblnorate")->isHidden() ? QString() : w<QLabel>(d, "lblnorate")->text();
        w<QPushButton>(d, "btnfront")->click();
        EXPECT_EQ(w<QPushButton>(d, "btnfront")->text(), QStringLiteral("Bring Grid to Front"));
        // a semester holding the ZWL period: still converted, the ZWG column summed in ZWG
        c(d, "cmbsem")->setCurrentText(QStringLiteral("1"));
        semConverted = t->shownGrid() == QLatin1String("dbgconvtran") && t->combined2024() && t->rows().size() == 2 &&
                       t->totals().totgrossben == 1000 + 2500;
        // a semester of ZiG periods only: the stored split
        c(d, "cmbsem")->setCurrentText(QStringLiteral("2"));
        semStored = t->shownGrid() == QLatin1String("dbgnsttran") && !t->combined2024() && t->rows().size() == 1;
    });
    EXPECT_EQ(grid, QStringLiteral("dbgconvtran"));
    EXPECT_EQ(salary1, QStringLiteral("1,000.00")) << "ZWL salary divided by 2498.7242";
    EXPECT_EQ(salary2, QStringLiteral("2,500.00")) << "a ZiG period's salary as stored";
    EXPECT_EQ(rate2, QStringLiteral("25"));
    EXPECT_EQ(equiv2, QStringLiteral("10")) << "ZWG PAYE 250 at 25";
    EXPECT_EQ(equiv1, QStringLiteral("40")) << "the ZWL gross at the ZWL period's own rate";
    EXPECT_EQ(front, QStringLiteral("Send Grid to Back"));
    EXPECT_EQ(norate, QStringLiteral("No cross rate for period 3: not converted"));
    EXPECT_TRUE(semConverted) << "semester 1 with a ZWL period: converted";
    EXPECT_TRUE(semStored) << "semester 2: the stored split";
    EXPECT_EQ(history(), before) << "browsing changes no stored row";
}

TEST_F(NstTranEnquiry, WorksUnderEnquiryAccessAndKeepsTheSharedRate)
{
    twoCurrency2024();
    row("00010", 1, 2498724.20, 249872.42, 100);
    row("00010", 2, 2500, 250, 100);
    // Another program's year (2023) before the take-on company's first: no run of this file pays it.
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1netsal, t1rtsalary) "
                       "values ('ABC', '00010', 2023, 5, '28/05/2023', 777, 777)"));
    ctx().accesslevel = QStringLiteral("E");
    ctx().c3zigrate = 13.56;
    const QStringList before = history();
    QString other;
    openFromMenu(kBoth, "qvnsttran", [&](QDialog* d) {
        auto* t = enquiry(d);
        EXPECT_EQ(t->rows().size(), 2u);
        dialogs->answer(qv::Answer::Yes);
        EXPECT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        t->changeYear(2023);
        other = QString::number(t->rows().size()) + QLatin1Char(':') + (t->rows().empty() ? QString() : QString::number(t->rows()[0].amt[1]));
    });
    EXPECT_EQ(other, QStringLiteral("1:777")) << "another year: its own rows, nothing converted";
    EXPECT_DOUBLE_EQ(ctx().c3zigrate, 13.56) << "the context's ZiG rate stays as loaded";
    EXPECT_EQ(history(), before);
}

TEST_F(NstTranEnquiry, TheEmployeeListHoldsTheEmployeesOfTheViewedYear)
{
    twoCurrency2024();
    // 00012 left in 2023, 00013 during 2024; 00014 is another company's
    for (const auto& [comp, number, endyr, enddm] : {std::tuple{"ABC", "00012", 2023, 200}, {"ABC", "00013", 2024, 100}, {"XYZ", "00014", 0, 0}})
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1exemp, m1rate, m1endyr, "
                           "m1enddm) values (?, ?, '  1', ?, 'Tendai', 'Y', 'N', 'N', 40, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), QStringLiteral("Moyo") + QString::fromLatin1(number), endyr, enddm});
    auto listed = [](QDialog* d) {
        QStringList out;
        auto* g = w<QTableWidget>(d, "dbgmaster");
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, 1)->text();
        return out;
    };
    QStringList year2024, last2024, year2023, sorted2023;
    openFromMenu(kBoth, "qvnsttran", [&](QDialog* d) {
        year2024 = listed(d);
        w<QPushButton>(d, "dbnlast")->click();
        last2024 = QStringList{enquiry(d)->shownEmployee()};
        enquiry(d)->changeYear(2023);
        year2023 = listed(d);
        c(d, "cmbsort")->setCurrentText(QStringLiteral("Surname"));
        sorted2023 = listed(d);
    });
    EXPECT_EQ(year2024, (QStringList{"00010", "00011", "00013"})) << "a leaver of an earlier year and another company's employee are not listed";
    EXPECT_EQ(last2024, QStringList{"00013"}) << "the navigator walks the list";
    EXPECT_EQ(year2023, (QStringList{"00010", "00011", "00012", "00013"})) << "2023 lists its own leaver";
    EXPECT_EQ(sorted2023, year2023) << "a new order keeps the year's employees";
}

TEST_F(NstTranEnquiry, APeriodStoredWithoutARateTakesTheCalendarsRate)
{
    // The calendar gives a period stored without a rate the current period's rate (26); a period
    // paid in ZWL does not take a ZiG rate, and another year takes none: those are named.
    twoCurrency2024();
    // The calendar row of the current period at 26, beside the hand-made year above.
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values ('ABC', 2024, 4, "
                       "'30/04/2024', 'E', 26)"));
    // 2023: five updates, period 5 paid in both currencies, stored without a rate
    for (int p = 1; p <= 5; ++p)
        // Another program's year: no run of this file pays 2023.
        sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2023, ?, ?)"),
            {p, QStringLiteral("28/0%1/2023").arg(p)});
    // Its period 5 stored without a rate: the pay run refuses a rate of 0.
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) values ('ABC', 2023, 5, "
                       "'28/05/2023', 'E', 0)"));
    // The company row of that period of another program's year.
    sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7actyear, c7usenostra) values ('ABC', '999', 2023, 5, "
                       "2023, 'E')"));
    // And its history row, of another program's year.
    sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1paydate, t1sem, t1zimorusd, t1gross, "
                       "t1rtsalary, t1rtgross, t1rtpaye) values ('ABC', '00010', 2023, 2023, 5, '28/05/2023', '1', 'U', 5200, 5200, "
                       "5200, 520)"));
    row("00010", 1, 2498724.20, 249872.42, 100);
    row("00010", 3, 1300, 130, 50, "2");
    const QStringList before = history();
    struct Seen {
        QString named;
        double rate3 = -1, paye3 = -1;
        bool converted3 = false;
    };
    auto look = [](QDialog* d) {
        Seen s;
        auto* label = w<QLabel>(d, "lblnorate");
        s.named = label->isHidden() ? QString() : label->text();
        for (const qv::NstRow& r : enquiry(d)->rows())
            if (r.period == 3) {
                s.rate3 = r.amt[13];
                s.paye3 = r.amt[15];
                s.converted3 = r.converted;
            }
        return s;
    };
    Seen with, other, zwl;
    openFromMenu(kBoth, "qvnsttran", [&](QDialog* d) {
        with = look(d);
        enquiry(d)->changeYear(2023);
        other = look(d);
    });
    sql(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = 2024 and c3period = 1"));
    openFromMenu(kBoth, "qvnsttran", [&](QDialog* d) { zwl = look(d); });

    EXPECT_TRUE(with.named.isEmpty()) << with.named.toStdString();
    EXPECT_TRUE(with.converted3);
    EXPECT_DOUBLE_EQ(with.rate3, 26) << "period 3, stored at 0, at the current period's rate";
    EXPECT_DOUBLE_EQ(with.paye3, 5) << "ZWG PAYE 130 at 26";
    EXPECT_EQ(other.named, QStringLiteral("No cross rate for period 5: not converted")) << "2023 does not take 2024's current rate";
    EXPECT_EQ(zwl.named, QStringLiteral("No cross rate for period 1: not converted")) << "a ZWL period is not given a ZiG rate";
    EXPECT_DOUBLE_EQ(zwl.rate3, 26);
    EXPECT_EQ(history(), before);
}

// A bonus run's period carries the bonus-run mark of its company-total row into the year's table.
// The per-code currency marks, the allowance captions and the year-to-date allowances' filter are
// tested over the runs' own history (test_payrunnsttran.cpp); the bonus mark stays here because
// the runs those tests drive pay ordinary periods only (the pay update clears the company's
// bonus-run switch), so no run there stores a "Y".
TEST_F(NstTranEnquiry, ABonusRunsPeriodIsMarkedFromItsCompanyRow)
{
    twoCurrency2024();
    // The bonus-run mark of period 2 of the hand-made year above: no run pays that year.
    sql(QStringLiteral("update qvcotots set c7bonusrun = 'Y' where c7comp = 'ABC' and c7period = 2"));
    ctx().periodbonusrun[2] = QStringLiteral("Q");
    QString bonus;
    openFromMenu(kMedAid, "qvnsttran", [&](QDialog*) { bonus = ctx().periodbonusrun[2]; });
    EXPECT_EQ(bonus, QStringLiteral("Y")) << "period 2 was a bonus run";
}

TEST_F(NstTranEnquiry, SeveralStationsSeeWhatTheOthersWroteBeforeTheNextEmployee)
{
    // Another station renames employee 00011 while the enquiry shows 00010.
    auto otherStation = [&](const QString& first) {
        qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("station2")));
        other.setDatabaseName(qv::dm().ibquorin.databaseName());
        other.open();
        other.exec(QStringLiteral("update qvmaster set m1first = ? where m1comp = 'ABC' and m1number = '00011'"), {first});
        other.commit();
        other.close();
    };
    // Multi-user: the open transaction is committed before the next employee is read; one station
    // alone reads on in its own.
    for (const auto& [flag89, shown] : {std::pair{"Y", "Rudo"}, {"N", "Tendai"}}) {
        SCOPED_TRACE(flag89);
        sql(QStringLiteral("update qvmaster set m1first = 'Tendai' where m1number = '00011'"));
        sql(QStringLiteral("update qvparam set p7flag89 = ? where p7comp = 'ABC'"), {QString::fromLatin1(flag89)});
        ctx().m1number = QStringLiteral("00010");   // the screen starts on the company's current employee
        ctx().p7flag89 = QString::fromLatin1(flag89);   // the station's multi-user switch
        QString first, number;
        int maxLength = 0;
        openFromMenu(kBoth, "qvnsttran", [&](QDialog* d) {
            EXPECT_EQ(enquiry(d)->shownEmployee(), QStringLiteral("00010"));
            otherStation(QStringLiteral("Rudo"));
            w<QPushButton>(d, "dbnnext")->click();
            number = enquiry(d)->shownEmployee();
            first = e(d, "edtfirst")->text();
            maxLength = e(d, "edtempno")->maxLength();
        });
        EXPECT_EQ(number, QStringLiteral("00011"));
        EXPECT_EQ(first, QString::fromLatin1(shown));
        EXPECT_EQ(maxLength, 5) << "an employee number of five characters";
        qv::dm().closeAll();
    }
}

TEST_F(NstTranEnquiry, ATypedNumberIsReadAsEveryNumberBoxReadsIt)
{
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1exemp, m1rate, m1endyr, "
                       "m1enddm) values ('ABC', '   12', '  1', 'Dube', 'Rudo', 'Y', 'N', 'N', 40, 0, 0)"));
    const struct {
        const char* typed;
        const char* shown;
        const char* message;
    } cases[] = {{"12", "   12", ""}, {"00011", "00011", ""}, {"77777", "00010", "Employee Number 77777 was not an Employee in 2025"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        ctx().m1number = QStringLiteral("00010");
        QString shown, box;
        openFromMenu(kNssa, "qvnsttran", [&](QDialog* d) {
            dialogs->clear();
            e(d, "edtempno")->setText(QString::fromLatin1(k.typed));
            emit e(d, "edtempno")->editingFinished();
            shown = enquiry(d)->shownEmployee();
            box = e(d, "edtempno")->text();
        });
        EXPECT_EQ(shown, QString::fromLatin1(k.shown)) << "a short number right-justified; an unknown one leaves the employee shown";
        EXPECT_EQ(box, QString::fromLatin1(k.shown));
        if (*k.message)
            EXPECT_TRUE(dialogs->saw(QString::fromLatin1(k.message))) << dialogs->last().toStdString();
        else
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
    }
}

TEST_F(NstTranEnquiry, TheYearAndSemesterBoxesTakeDigitsOnly)
{
    bool refused = false;
    QString year;
    openFromMenu(kMedAid, "qvnsttran", [&](QDialog* d) {
        dialogs->clear();
        QTest::keyClick(e(d, "edtscryear"), Qt::Key_A);
        refused = dialogs->saw(QStringLiteral("Non Numeric Field"));
        year = e(d, "edtscryear")->text();
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(year, QStringLiteral("2025"));
}

} // namespace
