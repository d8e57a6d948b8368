// The medical-aid print of the single-currency transaction enquiry over the history the pay run
// made, offscreen: a company made by the take-on run paying in both currencies, employee "    9"
// made through his own routine with a medical aid of his own and of a dependant, two periods paid
// by pay generation and closed by the pay update (the second started at another cross rate) and a
// third generated. The print shows each period's medical aid in US$ at its period's rate and their
// total, works those figures out in memory (the stored history is the same before and after), and
// printed twice gives the same text.
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "input/ytdtranprint.h"
#include "reports/engine/reportheads.h"
#include "screens/common/screenregistry.h"
#include "screens/input/ytdtranscr.h"
#include "support/payruncompany.h"

#include <QDialog>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

using qv::ctx;
using qv::dm;

namespace {

const QString kNtrNumber = QStringLiteral("    9");

QString ntrAmount(double v)
{
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

// Every stored QVTRAN row, every field at full precision.
QStringList ntrHistory()
{
    QStringList out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvtran"));
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QStringList cells;
        for (int i = 0; i < rec.count(); ++i)
            cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

QStringList ntrWithoutRunTime(QStringList lines)
{
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QLatin1String("Run on ")); }),
                lines.end());
    return lines;
}

class NtrMedAidPrint : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(kNtrNumber, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(kNtrNumber, 20000, 800, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        // His medical aid by fixed amounts of his money record, for himself and a dependant, as
        // Monetary Details keeps it.
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medaid = 'CIM', m1mscheme = 'G', m1medaidno = 'CIM9', "
                            "m1medmember = 'Y', m1self = 'Y' where m1comp = 'ABC' and m1number = ?"),
             {kNtrNumber});
        exec(QStringLiteral("update qvmoney set m2medaide = 437.5, m2medaiddep = 62.25, m2medaidc = 300 where m2comp = 'ABC' and m2number = ?"),
             {kNtrNumber});
        // the second period started at 30 to the US$
        payHistory(2, {QStringLiteral("30")});
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        qv::installTranEnquiryScreen();
    }
    void TearDown() override
    {
        qv::screens().unregisterScreen(QStringLiteral("Tqvtran"));
        PayRunCompany::TearDown();
    }

    struct Row {
        int period;
        QString paydate;
        double medaid;      // employee + dependant, as stored
        double rate;        // the period's cross rate, as Start of Pay stored it
    };
    std::vector<Row> storedRows() const
    {
        std::vector<Row> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t.t1period, t.t1paydate, t.t1medaide + t.t1medaiddep, d.c3crossrate "
                                                        "from qvtran t join qvcodates d on d.c3comp = t.t1comp "
                                                        "and d.c3year = t.t1year and d.c3period = t.t1period where t.t1comp = 'ABC' "
                                                        "and t.t1number = ? and t.t1year = ? order by t.t1period"),
                                         {kNtrNumber, historyYear});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toDouble(), q.value(3).toDouble()});
        return out;
    }

    // The medical-aid print of the employee to PDF through the screen, its lines.
    QStringList printMedAid()
    {
        ctx().enquirykind = qv::kTranMedAid;
        ctx().calledfrom = QStringLiteral("N");
        ctx().m1number = kNtrNumber;
        std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvtran"), nullptr));
        EXPECT_TRUE(d);
        if (!d)
            return {};
        d->show();
        QApplication::processEvents();
        auto* t = static_cast<qv::Tqvtran*>(d.get());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Medical Aid Transactions"));
        dialogs->answer(qv::Answer::Yes);
        EXPECT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
        const QString pdf = qv::repvars().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        return qvtest::pdfLines(pdf);
    }
};

TEST_F(NtrMedAidPrint, ShowsEachPeriodsMedicalAidAtItsRateAndLeavesTheHistoryAsTheRunsWroteIt)
{
    const std::vector<Row> rows = storedRows();
    ASSERT_EQ(rows.size(), closedPeriods.size()) << "one stored row a closed period";
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::llround(rows[0].rate * 100), 2500);
    EXPECT_EQ(std::llround(rows[1].rate * 100), 3000);
    const QStringList before = ntrHistory();
    const QStringList lines = printMedAid();
    if (HasFailure())
        return;
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Medical Aid Transaction Enquiry"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Employee Number ") + kNtrNumber.trimmed())) << all.toStdString();
    long long total = 0;
    for (const Row& r : rows) {
        ASSERT_GT(r.medaid, 0) << "the run stored his medical aid in period " << r.period;
        const long long converted = std::llround(r.medaid / r.rate * 100);
        total += converted;
        // The period's line: its pay date, the employee's column and the line's total both the
        // converted figure (the company's and the dependant's working columns are 0).
        const QString start = QString::number(r.period) + QLatin1Char(' ') + r.paydate + QLatin1Char(' ');
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); });
        ASSERT_NE(line, lines.end()) << r.paydate.toStdString() << '\n' << all.toStdString();
        const QStringList cells = line->split(QLatin1Char(' '));
        EXPECT_EQ(cells.count(ntrAmount(converted / 100.0)), 2) << line->toStdString();
    }
    const auto totals = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QLatin1String("Totals")); });
    ASSERT_NE(totals, lines.end()) << all.toStdString();
    EXPECT_EQ(totals->split(QLatin1Char(' ')).count(ntrAmount(total / 100.0)), 2) << "the sum of the printed lines: " << totals->toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Transactions Printed 2"))) << all.toStdString();
    dm().ibquorin.commit();
    EXPECT_EQ(ntrHistory(), before) << "the print writes no stored row";
    EXPECT_EQ(ntrWithoutRunTime(printMedAid()), ntrWithoutRunTime(lines)) << "printed twice, the same text";
}

} // namespace
