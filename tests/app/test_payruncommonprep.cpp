// The membership lists of the medical-aid reports (32 by employee, 43 by medical-aid number) from
// the month-to-date rows the pay generation wrote: a company made by the take-on run paying in both
// currencies, one member contributing in the local currency, one in US$, one member contributing
// nothing this month, the period generated. By currency, by chosen society, this company only, and
// a society and scheme list longer than eighty pairs kept whole.
#include "reports/commonprep.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kCmrLocal = QStringLiteral("    1");   // Cimas, scheme B, local contributions
const QString kCmrUsd = QStringLiteral("    2");     // Premier Service, scheme A, US$ contributions
const QString kCmrIdle = QStringLiteral("    3");    // Cimas, scheme A, nothing this month

class CmrMedaidLists : public qvtest::PayRunCompany<> {
protected:
    int pairs = 0;   // the society and scheme pairs on file

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // The societies and their schemes as the Medical Aid screen saves them (code table rows):
        // Cimas and Premier Service with schemes A and B, and 39 more of two schemes each, 82
        // pairs in all.
        exec(QStringLiteral("delete from qvmscheme where m6comp = 'ABC'"));
        exec(QStringLiteral("delete from qvmedaid where m4comp = 'ABC'"));
        for (int i = 0; i < 41; ++i) {
            const QString code = i == 0 ? QStringLiteral("CIM") : i == 1 ? QStringLiteral("PSM") : QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
            exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', ?, ?)"), {code, code});
            for (const QString& scheme : {QStringLiteral("A"), QStringLiteral("B")})
                exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme) values ('ABC', ?, ?)"), {code, scheme});
        }
        pairs = num(QStringLiteral("select count(*) from qvmscheme where m6comp = 'ABC'"));
        for (const QString& n : {kCmrLocal, kCmrUsd, kCmrIdle}) {
            createEmployee(n, ppt);
            setSalary(n, 20000, 800, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
        }
        // The medical aids as Monetary Details keeps them, by amount.
        const auto member = [&](const QString& number, const char* society, const char* scheme, const char* no) {
            exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medaid = ?, m1mscheme = ?, m1self = 'Y', m1medaidno = ? "
                                "where m1comp = 'ABC' and m1number = ?"),
                 {QLatin1String(society), QLatin1String(scheme), QLatin1String(no), number});
        };
        member(kCmrLocal, "CIM", "B", "111");
        exec(QStringLiteral("update qvmoney set m2medaide = 40, m2medaidc = 60 where m2comp = 'ABC' and m2number = ?"), {kCmrLocal});
        member(kCmrUsd, "PSM", "A", "222");
        exec(QStringLiteral("update qvmoney set m2nstmedaide = 5, m2nstmedaidc = 7 where m2comp = 'ABC' and m2number = ?"), {kCmrUsd});
        member(kCmrIdle, "CIM", "A", "333");
        generatePeriod();
        if (HasFatalFailure())
            return;
        // The other company's society and member: two companies in one file, which no run makes
        // (the take-on gives each company a database file of its own).
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('XYZ', 'CIM', 'Cimas')"));
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme) values ('XYZ', 'CIM', 'A')"));
        // The other company's month-to-date row of its member, under this company's number, by
        // hand for the same reason.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3medaide, m3medaidc, m3medaiddep, m3nstmedaide, m3nstmedaidc, "
                            "m3umedaiddep, m3empmedaid, m3scheme, m3medaidno) values ('XYZ', ?, 10, 0, 0, 5, 0, 0, 'CIM', 'A', '999')"),
             {kCmrLocal});
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            // A list row of a society no longer on file ("OLD"), as an earlier list left it before
            // the society was removed: the lists are built from the societies on file, so no run
            // of them writes it now. The other company's is its own.
            exec(QStringLiteral("insert into qvmedmaster (m7comp, m7medaid, m7mscheme, m7number) values (?, 'OLD', 'A', '    9')"), {comp});
            exec(QStringLiteral("insert into qvmsmmaster (m8comp, m8medaid, m8mscheme, m8medaidno, m8number) values (?, 'OLD', 'A', 'x9', '    9')"),
                 {comp});
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static QStringList rows(const char* sql, const QString& comp)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql), {comp});
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString().trimmed();
            out << cols.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_F(CmrMedaidLists, ListsByCurrencyAndSociety)
{
    if (HasFatalFailure())
        return;
    // The run stored each member's contributions in his own currency, and none for the idle one.
    const auto mtd = [](const QString& number, const char* cols) {
        return cents(num(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(cols)), {number}));
    };
    ASSERT_NE(mtd(kCmrLocal, "m3medaide + m3medaidc"), 0);
    ASSERT_EQ(mtd(kCmrLocal, "m3nstmedaide + m3nstmedaidc + m3umedaiddep"), 0);
    ASSERT_NE(mtd(kCmrUsd, "m3nstmedaide + m3nstmedaidc"), 0);
    ASSERT_EQ(mtd(kCmrUsd, "m3medaide + m3medaidc + m3medaiddep"), 0);
    ASSERT_EQ(mtd(kCmrIdle, "abs(m3medaide) + abs(m3medaidc) + abs(m3medaiddep) + abs(m3nstmedaide) + abs(m3nstmedaidc) + abs(m3umedaiddep)"), 0);
    ASSERT_EQ(scalar(QStringLiteral("select trim(m3empmedaid) || trim(m3scheme) || trim(m3medaidno) from qvmtd where m3comp = 'ABC' and m3number = ?"),
                     {kCmrIdle})
                  .toString(),
              QStringLiteral("CIMA333"));
    ASSERT_GT(pairs, 80);

    struct Case {
        int reportno;
        const char* mode;   // the currency mode the list is made under
        const char* box;
        const char* chosen;
        QStringList expected;
    };
    const Case cases[] = {
        // Two currencies: a ZWG run counts both currencies' members; a US$ run only US$ amounts.
        {32, "E", "ZWG", "", {"CIM B 1", "PSM A 2"}},
        {32, "E", "US$", "", {"PSM A 2"}},
        // Under one currency only the ZWG amounts count (the same rows read as a company paying
        // one currency reads them: the rule takes the mode from the company's context).
        {32, "N", "ZWG", "", {"CIM B 1"}},
        {32, "E", "ZWG", "CIM", {"CIM B 1"}},
        // By medical-aid number, under scheme "A".
        {43, "E", "ZWG", "", {"CIM A 111 1", "PSM A 222 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.reportno).arg(QLatin1String(c.mode), QLatin1String(c.box), QLatin1String(c.chosen)).toStdString());
        ctx().p7flag122 = QString::fromLatin1(c.mode);
        ctx().reportno = c.reportno;
        std::vector<MedaidScheme> list;
        ASSERT_TRUE(rebuildmedaidmaster(c.reportno, QString::fromLatin1(c.box), QString::fromLatin1(c.chosen), list));
        const QStringList medmaster = rows("select m7medaid, m7mscheme, m7number from qvmedmaster where m7comp = ? order by 1, 2, 3",
                                           QStringLiteral("ABC"));
        const QStringList msm = rows("select m8medaid, m8mscheme, m8medaidno, m8number from qvmsmmaster where m8comp = ? order by 1, 3",
                                     QStringLiteral("ABC"));
        EXPECT_EQ((c.reportno == 43 ? msm : medmaster).join(QStringLiteral(", ")).toStdString(), c.expected.join(QStringLiteral(", ")).toStdString());
        EXPECT_TRUE((c.reportno == 43 ? medmaster : msm).isEmpty());
        // Every pair of the company, none of the other's.
        EXPECT_EQ(int(list.size()), pairs);
        EXPECT_EQ(rows("select m7number from qvmedmaster where m7comp = ?", QStringLiteral("XYZ")), QStringList{QStringLiteral("9")});
        EXPECT_EQ(rows("select m8number from qvmsmmaster where m8comp = ?", QStringLiteral("XYZ")), QStringList{QStringLiteral("9")});
    }
}

} // namespace
