// Medical-aid societies and schemes: look-ups, the first scheme, the first society used this
// month, print marks and one medical-expense record, on a database that holds a second company.
#include "codes/medicalaid.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;
using codetest::OTHER;

// Society M with scheme A exists for two companies, so a look-up that forgets the company can land
// on "Theirs" or a self amount of 1 instead of Cimas and 40. The tests put codes into the shared
// context, call a routine and read its answer from the same context; what one call leaves there is
// still present at the next.
class MedicalAidTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        addSociety(OTHER, QStringLiteral("M"), QStringLiteral("Theirs"));
        addScheme(OTHER, QStringLiteral("M"), QStringLiteral("A"), 1);
        addSociety(ABC, QStringLiteral("M"), QStringLiteral("Cimas"));
        // Scheme A carries currency U, while B below leaves M6CURR out. The tests expect such a
        // scheme to read back as currency N.
        addScheme(ABC, QStringLiteral("M"), QStringLiteral("A"), 40, {{"M6CURR", QStringLiteral("U")}});
        addScheme(ABC, QStringLiteral("M"), QStringLiteral("B"), 60);
    }
    void addSociety(const QString& comp, const QString& code, const QString& name)
    {
        insertRow(QStringLiteral("QVMEDAID"), {{"M4COMP", comp}, {"M4MEDAID", code}, {"M4NAME", name},
                                               {"M4PRINT", QStringLiteral("Y")}});
    }
    // M6CSELF is derived as twice the self amount, so scheme B with 60 is stored with 120 and a
    // test can tell the two columns apart.
    void addScheme(const QString& comp, const QString& society, const QString& scheme, double self, const QVariantMap& extra = {})
    {
        QVariantMap cols{{"M6COMP", comp}, {"M6MEDAID", society}, {"M6SCHEME", scheme}, {"M6DESC", QStringLiteral("Plan ") + scheme},
                         {"M6SELF", self}, {"M6CSELF", self * 2}, {"M6PRINT", QStringLiteral("Y")}};
        // Assigning through the key replaces a default column of the same name as well as adding a
        // new one, so a caller can override any value set above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVMSCHEME"), cols);
    }
    // Trimming lets a mark be compared as a bare letter, whatever blanks the column adds.
    QString mark(const QString& sql, const QVariantList& binds) { return scalar(sql, binds).toString().trimmed(); }
};

TEST_F(MedicalAidTest, SocietyAndScheme)
{
    qv::Context& c = qv::ctx();
    c.medaidcode = QStringLiteral("M");
    c.m1mscheme = QStringLiteral("B");
    // One call is expected to fill both halves: the society from medaidcode and, with B already in
    // m1mscheme, that scheme's description and amounts.
    qv::f104locatemedaid();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.medaidcode, QStringLiteral("M"));   // looked up as "M  ", read back as stored
    EXPECT_EQ(c.medaidname, QStringLiteral("Cimas"));
    EXPECT_EQ(c.medaidusd, QStringLiteral("N"));
    EXPECT_EQ(c.schemedesc, QStringLiteral("Plan B"));
    EXPECT_DOUBLE_EQ(c.schemeself, 60);
    EXPECT_DOUBLE_EQ(c.schemecself, 120);
    EXPECT_EQ(c.schemecurr, QStringLiteral("N"));   // empty currency
    c.m1mscheme = QStringLiteral("A");
    qv::f108readmscheme();
    EXPECT_EQ(c.schemecurr, QStringLiteral("U"));
    // Z is no scheme of society M. The miss has to empty the description as well as turn the flag,
    // or "Plan A" from the call before would still be there.
    c.m1mscheme = QStringLiteral("Z");
    qv::f108readmscheme();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    EXPECT_TRUE(c.schemedesc.isEmpty());
    c.medaidcode = QStringLiteral("X");
    qv::f104locatemedaid();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    // After a miss the code stays in the three-character form used for the search, so X comes back
    // with two blanks; after a hit it is replaced by the stored value.
    EXPECT_EQ(c.medaidcode, QStringLiteral("X  "));
    EXPECT_TRUE(c.medaidname.isEmpty());
}

// The scheme is the company's scheme of the society asked for, wherever the society table stands
// and whatever filter the scheme table has: on that society, on the other company's society of the
// same code, on another society of the company, or the scheme table filtered to other rows.
TEST_F(MedicalAidTest, SchemeWhereverTheSocietyTableStands)
{
    addSociety(ABC, QStringLiteral("N"), QStringLiteral("Psmas"));
    // This scheme shares the code A with society M's scheme but has a self amount of 7. Reading
    // the scheme through the society table's current row would give 7 in the "on another society"
    // case, where 40 is expected.
    addScheme(ABC, QStringLiteral("N"), QStringLiteral("A"), 7);
    qv::Context& c = qv::ctx();
    qv::Tqvdtm& d = qv::dm();
    // The first fields describe the state the tables are left in before the call, the later ones
    // the answer. For a case with found N, self and curr are fillers that the loop does not
    // compare.
    struct Case {
        const char* what;
        QString standComp, standAid;   // the society row the society table stands on
        QString filter;                // of the scheme table, "" for none
        QString scheme;
        QString found, desc;
        double self;
        QString curr;
    };
    const Case cases[] = {
        {"on the society", ABC, QStringLiteral("M"), {}, QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("Plan A"), 40, QStringLiteral("U")},
        {"on the society, second scheme", ABC, QStringLiteral("M"), {}, QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("Plan B"), 60, QStringLiteral("N")},
        {"on the society, no such scheme", ABC, QStringLiteral("M"), {}, QStringLiteral("Z"), QStringLiteral("N"), {}, 0, {}},
        {"on the other company's society", OTHER, QStringLiteral("M"), {}, QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("Plan A"), 40, QStringLiteral("U")},
        {"on another society", ABC, QStringLiteral("N"), {}, QStringLiteral("A"), QStringLiteral("Y"), QStringLiteral("Plan A"), 40, QStringLiteral("U")},
        {"scheme table filtered", ABC, QStringLiteral("M"), QStringLiteral("m6print = 'N'"), QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("Plan B"), 60, QStringLiteral("N")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        qv::Table& aid = d.qvmedaidtbl.ensureOpen();
        // If the society table cannot be put on the wanted row the case would prove nothing, so
        // the test stops here.
        ASSERT_TRUE(aid.locate(QStringLiteral("m4comp;m4medaid"), {k.standComp, k.standAid}));
        qv::Table& schemes = d.qvmschemetbl.ensureOpen();
        // Schemes are inserted with print mark Y, so the filter m6print = 'N' hides every one of
        // them. Scheme B can then be found only if the look-up does not depend on the filter.
        schemes.setFilter(k.filter);
        schemes.setFiltered(!k.filter.isEmpty());
        c.medaidcode = QStringLiteral("M  ");
        c.m1mscheme = k.scheme;
        // The currency is emptied and the self amount set to -1 so that values left by the
        // previous case cannot pass for a fresh read.
        c.schemecurr.clear();
        c.schemeself = -1;
        qv::f108readmscheme();
        EXPECT_EQ(c.foundflag, k.found);
        EXPECT_EQ(c.schemedesc, k.desc);
        if (k.found == QLatin1String("Y")) {
            EXPECT_DOUBLE_EQ(c.schemeself, k.self);
            EXPECT_EQ(c.schemecurr, k.curr);
            EXPECT_EQ(c.m1mscheme, k.scheme);
        }
        EXPECT_EQ(schemes.filtered(), !k.filter.isEmpty());   // left as it was
        // The filter is switched off again so that neither the next case nor code after the loop
        // works on hidden rows.
        schemes.setFiltered(false);
    }
}

TEST_F(MedicalAidTest, FirstScheme)
{
    qv::Context& c = qv::ctx();
    // The test gives no society or scheme code beforehand; the routine has to choose A, the lower
    // of A and B, and make it current.
    qv::f107firstmscheme();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    EXPECT_EQ(c.m1mscheme, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(c.schemeself, 40);   // this company's, not the other's
}

// The default societies: the company's first four in key order whatever filter a report left on
// the table (which is kept), the first one also read, and its first scheme current.
TEST_F(MedicalAidTest, DefaultSocietiesAndFirstScheme)
{
    qv::Context& c = qv::ctx();
    // F is inserted after M but sorts before it, so the expected order F, M, P follows the key and
    // not the order of insertion.
    addSociety(ABC, QStringLiteral("F"), QStringLiteral("First Mutual"));
    addSociety(ABC, QStringLiteral("P"), QStringLiteral("Psmas"));
    addScheme(ABC, QStringLiteral("F"), QStringLiteral("C"), 70);
    addScheme(ABC, QStringLiteral("P"), QStringLiteral("A"), 90);
    // With F unmarked, the report filter set next would leave just M and P of this company. F
    // coming out first shows that the filter plays no part in the choice.
    exec(QStringLiteral("update QVMEDAID set M4PRINT = 'N' where M4COMP = 'ABC' and M4MEDAID = 'F'"));
    qv::f113filtermedaid();   // a report's filter: marked societies only
    const QString reportFilter = qv::dm().qvmedaidtbl.filter();
    // Z is a leftover scheme code that exists for no society here; it must give way to C, the
    // scheme of society F.
    c.m1mscheme = QStringLiteral("Z");
    qv::f102firstmedaid();
    EXPECT_EQ(c.medaidinuse, QStringLiteral("Y"));
    const QStringList societies{c.firstmedaid, c.firstmedaidname, c.medaid2, c.medaid2name, c.medaid3, c.medaid3name,
                            c.medaid4, c.medaid4name};
    // Three societies fill three of the four slots, and the fourth gets the filler pair "None" and
    // "Invalid Medaid".
    EXPECT_EQ(societies, QStringList({"F", "First Mutual", "M", "Cimas", "P", "Psmas", "None", "Invalid Medaid"}));
    EXPECT_EQ(c.medaidcode, QStringLiteral("F"));
    EXPECT_EQ(c.medaidname, QStringLiteral("First Mutual"));
    EXPECT_EQ(c.m1mscheme, QStringLiteral("C"));   // the first scheme of the first society
    EXPECT_EQ(c.schemedesc, QStringLiteral("Plan C"));
    EXPECT_DOUBLE_EQ(c.schemeself, 70);
    EXPECT_EQ(c.schemecurr, QStringLiteral("N"));
    EXPECT_EQ(qv::dm().qvmedaidtbl.filter(), reportFilter);
    EXPECT_TRUE(qv::dm().qvmedaidtbl.filtered());

    // A company without societies: nothing in use, every slot empty or "None".
    c.c2comp = QStringLiteral("NON");
    // The leftover code is planted again: with no society to take a scheme from, it must come back
    // empty instead of keeping Z.
    c.m1mscheme = QStringLiteral("Z");
    qv::f102firstmedaid();
    EXPECT_EQ(c.medaidinuse, QStringLiteral("N"));
    EXPECT_TRUE(c.firstmedaid.isEmpty());
    EXPECT_TRUE(c.firstmedaidname.isEmpty());
    EXPECT_EQ(c.medaid2, QStringLiteral("None"));
    EXPECT_EQ(c.medaid3name, QStringLiteral("Invalid Medaid"));
    EXPECT_TRUE(c.m1mscheme.isEmpty());
}

TEST_F(MedicalAidTest, PrintMarks)
{
    qv::Context& c = qv::ctx();
    qv::f110clmedaidprint();
    qv::f111clmschemeprint();
    // list() joins the marks with commas, so one society gives "N" and the two schemes below give
    // "N,N".
    EXPECT_EQ(mark(QStringLiteral("select list(m4print) from qvmedaid where m4comp = ?"), {ABC}), QStringLiteral("N"));
    EXPECT_EQ(mark(QStringLiteral("select list(m6print) from qvmscheme where m6comp = ?"), {ABC}), QStringLiteral("N,N"));
    EXPECT_EQ(mark(QStringLiteral("select list(m6print) from qvmscheme where m6comp = ?"), {OTHER}), QStringLiteral("Y"));
    c.medaidcode = QStringLiteral("M  ");
    c.m1mscheme = QStringLiteral("B");
    // Both the society and the scheme named in the context are marked by this one call; scheme A
    // of the same society has to stay at N.
    qv::f115setmedaid();
    EXPECT_EQ(mark(QStringLiteral("select m4print from qvmedaid where m4comp = ?"), {ABC}), QStringLiteral("Y"));
    EXPECT_EQ(mark(QStringLiteral("select m6print from qvmscheme where m6comp = ? and m6scheme = 'B'"), {ABC}), QStringLiteral("Y"));
    EXPECT_EQ(mark(QStringLiteral("select m6print from qvmscheme where m6comp = ? and m6scheme = 'A'"), {ABC}), QStringLiteral("N"));
    qv::f113filtermedaid();
    qv::Table& t = qv::dm().qvmedaidtbl;
    QStringList shown;
    // The company is joined to the name because the other company's society was also inserted with
    // mark Y and would show up here if the filter missed the company.
    for (t.first(); !t.eof(); t.next())
        shown << t.field("m4comp").asString() + t.field("m4name").asString();
    EXPECT_EQ(shown, QStringList{"ABCCimas"});
}

TEST_F(MedicalAidTest, FirstSocietyUsedThisMonth)
{
    qv::Context& c = qv::ctx();
    // The only medical amount so far belongs to the other company, so this company must still
    // report no society in use.
    insertRow(QStringLiteral("QVMTD"), {{"M3COMP", OTHER}, {"M3NUMBER", QStringLiteral("    1")}, {"M3MEDAIDE", 5.0},
                                        {"M3EMPMEDAID", QStringLiteral("M")}});
    c.callmode = QStringLiteral("C");
    qv::f102firstmedused();
    EXPECT_EQ(c.medaidinuse, QStringLiteral("N"));
    EXPECT_TRUE(c.firstmedaid.isEmpty());
    EXPECT_EQ(c.medaid2, QStringLiteral("None"));
    EXPECT_EQ(c.medaid4name, QStringLiteral("Invalid Medaid"));
    // The amount now sits in M3NSTMEDAIDC, with M3MEDAIDE left out, and the society still has to
    // count as used.
    insertRow(QStringLiteral("QVMTD"), {{"M3COMP", ABC}, {"M3NUMBER", QStringLiteral("    2")}, {"M3NSTMEDAIDC", 3.0},
                                        {"M3EMPMEDAID", QStringLiteral("M")}});
    // The row was inserted beside the data module, so the table is closed to make the next call
    // read it afresh.
    qv::dm().qvmtdctbl.close();
    qv::f102firstmedused();
    EXPECT_EQ(c.medaidinuse, QStringLiteral("Y"));
    EXPECT_EQ(c.firstmedaid, QStringLiteral("M"));
}

TEST_F(MedicalAidTest, MedicalExpenseRecord)
{
    qv::Context& c = qv::ctx();
    insertRow(QStringLiteral("QVMEDEXP"), {{"M5COMP", ABC}, {"M5NUMBER", QStringLiteral("   12")}, {"M5YEAR", 2024},
                                           {"M5PERIOD", 3}, {"M5DATE", QStringLiteral("2024/03/15")},
                                           {"M5REFER", QStringLiteral("INV1")}, {"M5AMT", 10.0}});
    c.m1number = QStringLiteral("   12");
    c.m5period = 3;
    c.m5refer = QStringLiteral("INV1");
    // The date is asked for with the day first, while the row holds 2024/03/15; both name the same
    // day and must match.
    c.checkdate = QStringLiteral("15/03/2024");
    qv::f118rdmexp();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    // Nothing but the reference changes, so the second call shows that it is part of the key and
    // that an earlier Y does not linger.
    c.m5refer = QStringLiteral("INV2");
    qv::f118rdmexp();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
}

} // namespace
