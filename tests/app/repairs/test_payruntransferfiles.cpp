// The period transfer files over what the pay run stored: a company made by the take-on run paying
// in the local currency only or in both currencies, employees made through their own routine (a
// surname with a comma), salaries, a housing allowance and a sundry deduction, two periods paid by
// pay generation and closed by the pay update and a third generated. The first closed period's
// rows written to the four files, deleted and read back, are the rows the update wrote, in every
// column the files carry; the history rows take the period's pay date again; the other closed
// period's rows are not touched; read twice, the same rows.
#include "common/startup.h"
#include "repairs/repairrun.h"
#include "repairs/transferfiles.h"
#include "reports/ytd/transferlayout.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using QrpSection = TransferSectionId;
const QrpSection kQrpSections[] = {QrpSection::Allowances, QrpSection::Deductions, QrpSection::MissingTransactions, QrpSection::ExtraTransactions};

class PayRunTransferFiles : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Smith, Jr"));
        setSalary(QStringLiteral("    1"), 20000, mode() == QLatin1String("E") ? 300 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    1"), 1, 14, 1234.50, 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("    1"), 1, 4, 250, QStringLiteral("N"));
        createEmployee(QStringLiteral("   12"), ppt);
        setSalary(QStringLiteral("   12"), 12000, mode() == QLatin1String("E") ? 150 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().viewyear = historyYear;
    }

    // The columns a section's file carries and reads back, of the section's table, and their kinds.
    static std::vector<const TransferColumn*> carriedColumns(QrpSection id)
    {
        std::vector<const TransferColumn*> out;
        for (const TransferColumn& c : transferSection(id).columns)
            if (c.kind != TransferKind::Shown && QString::fromLatin1(c.field).compare(QLatin1String("M1NAME"), Qt::CaseInsensitive) != 0)
                out.push_back(&c);
        return out;
    }
    static QStringList carried(QrpSection id)
    {
        QStringList out;
        for (const TransferColumn* c : carriedColumns(id))
            out << QString::fromLatin1(c->field);
        return out;
    }
    // A section's rows of one period, its carried columns (amounts to the cent), in key order.
    QStringList sectionRows(QrpSection id, int period)
    {
        const TransferSection& s = transferSection(id);
        const QString p = QString::fromLatin1(s.prefix).toLower();
        const QStringList cols = carried(id);
        const QString key = p == QLatin1String("t1") ? QStringLiteral("r.t1number") : QStringLiteral("r.%1number, r.%1seq").arg(p);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %2 from %3 r where r.%1comp = 'ABC' and r.%1year = ? and r.%1period = ? order by %4")
                                             .arg(p, cols.join(QStringLiteral(", ")), QString::fromLatin1(s.table), key),
                                         {historyYear, period});
        QStringList out;
        while (q.next()) {
            QStringList cells;
            const std::vector<const TransferColumn*> kinds = carriedColumns(id);
            for (int i = 0; i < cols.size(); ++i) {
                const QVariant v = q.value(i);
                // An amount the update left empty is written as 0.00 and read back as 0: the same money.
                const bool amount = kinds[size_t(i)]->kind == TransferKind::Amount;
                cells << cols[i] + QLatin1Char('=') +
                             (v.isNull() && !amount ? QStringLiteral("-")
                              : amount || v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                                                          : v.toString().trimmed());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList allRows(int period)
    {
        QStringList out;
        for (QrpSection id : kQrpSections)
            out << sectionRows(id, period);
        return out;
    }
};

TEST_P(PayRunTransferFiles, ThePeriodsRowsWrittenDeletedAndReadBackAreThoseTheUpdateWrote)
{
    if (HasFatalFailure())
        return;
    const int period = closedPeriods.front(), other = closedPeriods.back();
    const QStringList before = allRows(period), otherBefore = allRows(other);
    ASSERT_EQ(sectionRows(QrpSection::MissingTransactions, period).size(), 2);
    ASSERT_FALSE(sectionRows(QrpSection::Allowances, period).isEmpty());
    ASSERT_FALSE(sectionRows(QrpSection::Deductions, period).isEmpty());
    const QString payday =
        scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period}).toString().trimmed();
    ASSERT_FALSE(payday.isEmpty());

    dialogs->clear();
    dialogs->answer(Answer::Yes);
    TransferExport written;
    ASSERT_TRUE(exportsections(7, period, &written)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(written.written.size(), 4) << written.failed.join('\n').toStdString();
    EXPECT_TRUE(written.failed.isEmpty()) << written.failed.join('\n').toStdString();

    // The period's rows lost (deleted by hand: no run loses them).
    for (const char* sql : {"delete from qvytdallow where y1comp = 'ABC' and y1year = ? and y1period = ?",
                            "delete from qvytddedn where y2comp = 'ABC' and y2year = ? and y2period = ?",
                            "delete from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?"})
        exec(QString::fromLatin1(sql), {historyYear, period});
    dm().ibquorin.commit();
    ASSERT_TRUE(allRows(period).isEmpty());

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        TransferImport read;
        ASSERT_EQ(importsections(8, period, &read), RepairOutcome::Done) << dialogs->texts().join('\n').toStdString();
        EXPECT_TRUE(read.passedOver.isEmpty()) << read.passedOver.join('\n').toStdString();
        EXPECT_EQ(allRows(period), before);
        EXPECT_EQ(allRows(other), otherBefore) << "the other period is not touched";
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ? and t1paydate = ?"),
                      {historyYear, period, payday}),
                  2)
            << "the history rows carry the period's pay date";
    }
}

INSTANTIATE_TEST_SUITE_P(CurrencyModes, PayRunTransferFiles, ::testing::Values("N", "E"));

} // namespace
