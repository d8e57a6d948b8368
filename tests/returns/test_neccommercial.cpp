// The commercial sector return: the 455 threshold (455 itself is "455 and more"), an employee with
// rows on both sides counted once below while each row's amounts go to its own group, sex codes
// other than "M" on the female lines, the council chosen, rows without dues left out, nothing of
// another company, and the printed figures.
#include "returns/nec/neccommercial.h"

#include "reports/reportrender.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::nec;

struct NecCommercialFixture {
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db() { return company.db(); }
    void exec(const QString& sql, const QVariantList& binds = {}) { db().exec(sql, binds); }
    void employee(const QString& comp, const QString& number, const QString& sex, const QString& council)
    {
        exec("insert into qvmaster (m1comp, m1number, m1sex, m1nec, m1absent) values (?, ?, ?, ?, 'Y')", {comp, number, sex, council});
    }
    void tran(const QString& comp, const QString& number, int p, double pay, double e, double c)
    {
        exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nece, t1necc) values (?, ?, 2025, ?, ?, ?, ?)",
             {comp, number, p, pay, e, c});
    }
    void books(const QString& comp)
    {
        employee(comp, "00001", "M", "CO");
        tran(comp, "00001", 1, 455, 4.55, 9.10);       // exactly 455: above
        employee(comp, "00002", "F", "CO");
        tran(comp, "00002", 1, 454.99, 4.5, 9);        // below
        employee(comp, "00003", "X", "CO");
        tran(comp, "00003", 1, 300, 3, 6);             // below ...
        tran(comp, "00003", 2, 600, 6, 12);            // ... and above: counted once, below
        employee(comp, "00004", "M", "OT");            // another council
        tran(comp, "00004", 1, 1000, 10, 20);
        employee(comp, "00005", "M", "CO");
        tran(comp, "00005", 1, 1000, 0, 0);            // no dues: never counted
    }
};

TEST(NecCommercial, GroupsAndThreshold)
{
    NecCommercialFixture f;
    f.books("A01");
    f.books("B01");
    struct Case {
        const char* council;
        int belowMale, belowOther, aboveMale, aboveOther;
        double belowGross, aboveGross, aboveNece;
    } cases[] = {{"", 0, 2, 2, 0, 754.99, 2055, 20.55}, {"CO", 0, 2, 1, 0, 754.99, 1055, 10.55}};
    for (const auto& c : cases) {
        const CommercialFigures r = runCommercial(f.db(), CommercialOptions{"A01", 2025, 1, 2, c.council});
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.below.male, c.belowMale) << c.council;
        EXPECT_EQ(r.below.other, c.belowOther) << c.council;
        EXPECT_EQ(r.above.male, c.aboveMale) << c.council;
        EXPECT_EQ(r.above.other, c.aboveOther) << c.council;
        EXPECT_DOUBLE_EQ(double(r.below.gross), c.belowGross) << c.council;
        EXPECT_DOUBLE_EQ(double(r.above.gross), c.aboveGross) << c.council;
        EXPECT_NEAR(double(r.above.nece), c.aboveNece, 1e-9) << c.council;
        EXPECT_EQ(r.taken, r.below.all() + r.above.all());
    }
    const CommercialFigures r = runCommercial(f.db(), CommercialOptions{"A01", 2025, 1, 1, "CO"});
    Tqvqgcommnecform form;
    CommercialCaptions cap;
    cap.necLine = "NEC Printed: CO - Commerce";
    form.build(r, cap);
    const QStringList lines = qv::rep::pageLines(qv::rep::render(*form.QuickRep1), 0);
    const QString text = lines.join('\n');
    EXPECT_TRUE(lines.contains("Total Staff 2 754.99 7.50 15.00 22.50")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Total Staff 1 455.00 4.55 9.10 13.65")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Totals 3 1,209.99 12.05 24.10 36.15")) << text.toStdString();
    EXPECT_TRUE(text.contains("NEC Printed: CO - Commerce"));
}

} // namespace
