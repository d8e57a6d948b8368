// "Control Totals Bfwd / Cfwd Totals" over what the pay run stored: a company made by the take-on
// run, two employees through their own routine, two periods paid by pay generation and closed by
// the pay update and a third generated, in local currency only and in both currencies. Each
// printed line is its period's company-total row as the run left it, the brought-forward figures
// of a period are the carried-forward ones of the period before, the sums are the sums of the
// stored rows, and the list printed twice gives the same text.
#include "reports/ytd/bfcftotals.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

struct BfcStored {
    int period = 0;
    std::map<QString, double> field;
};

class BfcRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool both() const { return mode() == QLatin1String("E"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 18000, both() ? 300 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 7000, both() ? 150 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    1"), 1, 14, 1250, 0, QStringLiteral("Y"));
        payHistory(2, {}, [this](int closed) {
            // A bonus in the second period only, so that the periods' figures differ.
            if (closed == 1)
                addEarning(QStringLiteral("    2"), 2, 4, 2300, 0, QStringLiteral("Y"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ctx().c2name = QStringLiteral("ABC Traders");
    }

    // The company-total rows of the year with a gross and a net, by period, as the run stored them.
    std::vector<BfcStored> stored(const QStringList& fields) const
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7period, ") + fields.join(QStringLiteral(", ")) +
                                             QStringLiteral(" from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                                            "and c7gross <> 0 and c7net <> 0 order by c7period"),
                                         {historyYear});
        std::vector<BfcStored> rows;
        while (q.next()) {
            BfcStored r;
            r.period = q.value(0).toInt();
            for (int i = 0; i < fields.size(); ++i)
                r.field[fields[i]] = q.value(1 + i).toDouble();
            rows.push_back(r);
        }
        return rows;
    }

    QStringList printed(bool usd, const QString& printmode = QStringLiteral("P")) const
    {
        auto rows = bfcfLines(historyYear);
        rep::LayoutPtr lay = bfcfLayout(historyYear, usd, printmode, rows.get());
        const rep::Document doc = rep::render(*lay, printmode != QLatin1String("E"));
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }

    // Each period's line and the sums line of the list whose columns are `fields` (brought
    // forward, current, carried forward gross, PAYE, allowances, standard and sundry deductions,
    // brought forward, current, carried forward net), the lines in `mask`.
    void expectList(bool usd, const QString& printmode, const QStringList& fields, const QString& mask)
    {
        const QStringList lines = printed(usd, printmode);
        const QString text = lines.join(QLatin1Char('\n'));
        const std::vector<BfcStored> rows = stored(fields);
        ASSERT_EQ(rows.size(), closedPeriods.size() + 1) << "the closed periods and the generated one";
        std::vector<double> sums(fields.size(), 0);
        for (const BfcStored& r : rows) {
            const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                          {historyYear, r.period})
                                       .toString()
                                       .trimmed();
            QStringList cells{scalar(QStringLiteral("select c7rel from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                                    "and c7period = ?"),
                                     {historyYear, r.period})
                                  .toString()
                                  .trimmed(),
                              QString::number(r.period), payday};
            for (int i = 0; i < fields.size(); ++i) {
                const double v = r.field.at(fields[i]);
                cells << rep::displayText(v, mask);
                sums[i] += v;
            }
            cells.removeAll(QString());
            EXPECT_TRUE(lines.contains(cells.join(QLatin1Char(' ')))) << cells.join(QLatin1Char(' ')).toStdString() << "\n" << text.toStdString();
        }
        // The summed columns: current gross, PAYE, allowances, the two deductions, current net.
        QStringList sumCells;
        for (int i : {1, 3, 4, 5, 6, 8})
            sumCells << rep::displayText(sums[i], QStringLiteral("###,##0.00"));
        EXPECT_TRUE(lines.contains(sumCells.join(QLatin1Char(' ')))) << sumCells.join(QLatin1Char(' ')).toStdString() << "\n" << text.toStdString();
        // Gross less PAYE and deductions plus allowances is the net, as the run stored it.
        EXPECT_EQ(cents(sums[1] - sums[3] - sums[5] - sums[6]), cents(sums[8])) << "gross - PAYE - deductions = net";
        EXPECT_EQ(qvtest::untimed(printed(usd, printmode)), qvtest::untimed(lines)) << "printed twice";
    }
};

TEST_P(BfcRun, EachLineIsItsPeriodsStoredCompanyTotalsAndTheSumsTheirs)
{
    expectList(false, QStringLiteral("P"),
               {QStringLiteral("c7zwlbfgross"), QStringLiteral("c7zgross"), QStringLiteral("c7zwlcfgross"), QStringLiteral("c7rtpaye"),
                QStringLiteral("c7rtallows"), QStringLiteral("c7rtdedns"), QStringLiteral("c7rtodedns"), QStringLiteral("c7zwlbfnet"),
                QStringLiteral("c7znet"), QStringLiteral("c7zwlcfnet")},
               QStringLiteral("###,##0"));
    expectList(false, QStringLiteral("E"),
               {QStringLiteral("c7bfgross"), QStringLiteral("c7gross"), QStringLiteral("c7cfgross"), QStringLiteral("c7payeamt"),
                QStringLiteral("c7allows"), QStringLiteral("c7dedns"), QStringLiteral("c7odedns"), QStringLiteral("c7bfnet"),
                QStringLiteral("c7net"), QStringLiteral("c7cfnet")},
               QStringLiteral("###,##0.00"));
    if (both())
        expectList(true, QStringLiteral("P"),
                   {QStringLiteral("c7nstbfgross"), QStringLiteral("c7nstgr"), QStringLiteral("c7nstcfgross"), QStringLiteral("c7nstpaye"),
                    QStringLiteral("c7nstallow"), QStringLiteral("c7nstdedns"), QStringLiteral("c7nstodedns"), QStringLiteral("c7nstbfnet"),
                    QStringLiteral("c7nstnet"), QStringLiteral("c7nstcfnet")},
                   QStringLiteral("###,##0"));
}

TEST_P(BfcRun, EachPeriodBringsForwardWhatThePeriodBeforeCarried)
{
    const QStringList fields{QStringLiteral("c7bfgross"), QStringLiteral("c7gross"), QStringLiteral("c7cfgross"), QStringLiteral("c7bfnet"),
                             QStringLiteral("c7net"), QStringLiteral("c7cfnet"), QStringLiteral("c7nstbfgross"), QStringLiteral("c7nstgr"),
                             QStringLiteral("c7nstcfgross")};
    const std::vector<BfcStored> rows = stored(fields);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(cents(rows[0].field.at(QStringLiteral("c7bfgross"))), 0) << "the first period of the year";
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& f = rows[i].field;
        EXPECT_EQ(cents(f.at(QStringLiteral("c7cfgross"))), cents(f.at(QStringLiteral("c7bfgross")) + f.at(QStringLiteral("c7gross"))));
        EXPECT_EQ(cents(f.at(QStringLiteral("c7cfnet"))), cents(f.at(QStringLiteral("c7bfnet")) + f.at(QStringLiteral("c7net"))));
        EXPECT_EQ(cents(f.at(QStringLiteral("c7nstcfgross"))), cents(f.at(QStringLiteral("c7nstbfgross")) + f.at(QStringLiteral("c7nstgr"))));
        if (i > 0) {
            const auto& before = rows[i - 1].field;
            EXPECT_EQ(cents(f.at(QStringLiteral("c7bfgross"))), cents(before.at(QStringLiteral("c7cfgross")))) << "period " << rows[i].period;
            EXPECT_EQ(cents(f.at(QStringLiteral("c7bfnet"))), cents(before.at(QStringLiteral("c7cfnet")))) << "period " << rows[i].period;
            EXPECT_EQ(cents(f.at(QStringLiteral("c7nstbfgross"))), cents(before.at(QStringLiteral("c7nstcfgross")))) << "period " << rows[i].period;
        }
    }
    // The year's gross carried forward is the sum of the employees' stored gross pay.
    const double gross = num(QStringLiteral("select sum(t1gross) from qvtran where t1comp = 'ABC' and t1year = ?"), {historyYear}) +
                         num(QStringLiteral("select sum(m3gross) from qvmtd where m3comp = 'ABC'"));
    EXPECT_EQ(cents(rows.back().field.at(QStringLiteral("c7cfgross"))), cents(gross));
    if (both())
        EXPECT_GT(rows.back().field.at(QStringLiteral("c7nstcfgross")), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, BfcRun, ::testing::Values("N", "E"));

} // namespace
