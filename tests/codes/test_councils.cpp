// Industry councils on a real company database: the council read with its dated farm levies and
// sector rules, the default council of an empty table, the employee's council with its repair,
// the councils in use, the council list and the gratuity parameters. A second company in the
// same file keeps its rows.
#include "codes/councils.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

// Checks the reading, creation and repair of industry councils, and the choice among them, for
// company ABC. Settings such as pay date, sector, cross rate and council code go into the shared
// context, a function is called, and its results are read from the context or from the tables.
// Several functions write back what they decide, to the council, company or employee row, so the
// tests look at both places. Company XYZ has rows of its own, which must stay as they are. The
// levy and gratuity tests need no database and stand outside the class.
class CouncilTest : public EmployeeTest {
protected:

    // A statement beside the data module: its tables read the rows afresh afterwards.
    void change(const QString& sql)
    {
        exec(sql);
        for (qv::Table* t : {&qv::dm().qvnectbl, &qv::dm().qvgradetbl, &qv::dm().qvmastertbl})
            t->close();
    }
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // The starting point the tests build on: a commercial company with council Com. A cross
        // rate of 1 leaves the NSSA ceiling unchanged when it is converted, so just the ceiling
        // test has to think about it.
        qv::Context& c = qv::ctx();
        c.neccaption = QStringLiteral("NEC");
        c.c2nec = QStringLiteral("Com");
        c.p7sector = QStringLiteral("Com");
        c.p7flag85 = QStringLiteral("N");
        c.c3crossrate = 1;
        addCompanyRow(QStringLiteral("ABC"), QStringLiteral("Com"));
        addCompanyRow(QStringLiteral("XYZ"), QStringLiteral("Eng"));
    }

    void addCompanyRow(const QString& comp, const QString& nec)
    {
        insertRow(QStringLiteral("QVCOMPANY"), {{"C2COMP", comp}, {"C2NAME", QStringLiteral("Company ") + comp},
                                                {"C2NEC", nec}, {"C2PAYDATE", QStringLiteral("31/03/2024")}});
    }

    // Adds a council with percentages that no dated farm levy has, 0.5 and 0.75, so stored values
    // can be told from dated ones. An entry in extra replaces a default, and an empty QVariant
    // makes the column null. The table is closed so that the next read sees the row.
    void addCouncil(const QString& code, const QVariantMap& extra = {})
    {
        QVariantMap cols{{"N2NEC", code}, {"N2NAME", code + QStringLiteral(" council")}, {"N2WCIF", 1.0},
                         {"N2EPCENT", 0.5}, {"N2CPCENT", 0.75}, {"N2ALLCOMPANY", QStringLiteral("N")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            cols[it.key()] = it.value();
        insertRow(QStringLiteral("QVNEC"), cols);
        qv::dm().qvnectbl.close();
    }

    // Reads the stored code, not the one in the context. It is trimmed so that padding in the
    // column does not matter.
    QString companyNec(const QString& comp)
    {
        return scalar(QStringLiteral("select C2NEC from QVCOMPANY where C2COMP = ?"), {comp}).toString().trimmed();
    }
    // A column name cannot be bound as a parameter, so it is put into the text; the council code
    // is bound.
    QString councilText(const QString& column, const QString& code)
    {
        return scalar(QStringLiteral("select %1 from QVNEC where N2NEC = ?").arg(column), {code}).toString().trimmed();
    }
    double councilNumber(const QString& column, const QString& code)
    {
        return scalar(QStringLiteral("select %1 from QVNEC where N2NEC = ?").arg(column), {code}).toDouble();
    }
};

TEST(FarmLevy, DatedPercentages)
{
    // The months lie around the changes. The levy is 2.5 in January and February 2019, 1.4 from
    // March to November, 2.5 from December to March 2020, 1.5 to June and 2.5 again from July to
    // December. April to September 2022 has 2.0, and 1.5 follows from October.
    struct Case {
        int year, month;
        double p;
    } cases[] = {
        {2018, 12, 1.4}, {2019, 1, 2.5}, {2019, 2, 2.5}, {2019, 3, 1.4},  {2019, 11, 1.4}, {2019, 12, 2.5},
        {2020, 3, 2.5},  {2020, 4, 1.5}, {2020, 6, 1.5}, {2020, 7, 2.5},  {2020, 12, 2.5}, {2021, 6, 1.5},
        {2022, 3, 1.5},  {2022, 4, 2.0}, {2022, 9, 2.0}, {2022, 10, 1.5}, {2023, 1, 1.5},  {2026, 5, 1.5},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(qv::farmLevyPercent(k.year, k.month), k.p) << k.year << "/" << k.month;
}

TEST_F(CouncilTest, ReadAppliesTheDatedFarmLevies)
{
    addCouncil(QStringLiteral("Agr"), {{"N2ALLCOMPANY", QStringLiteral("Y")}});
    addCouncil(QStringLiteral("AgN"), {});
    addCouncil(QStringLiteral("Hor"), {});
    addCouncil(QStringLiteral("Eng"), {});
    // In May 2022 the levy is 2 percent for each side. With N2ALLCOMPANY at Y the employee pays 0
    // and the company 2 + 2 = 4. Hor splits it evenly, and Eng is no farm council, so its stored
    // percentages stand whatever the pay date.
    struct Case {
        const char* code;
        const char* paydate;
        double employee, company;
    } cases[] = {
        {"Agr", "15/05/2022", 0, 4},       // the company pays the whole levy
        {"Hor", "30/06/2019", 1.4, 1.4},
        {"Hor", "31/05/2022", 2, 2},
        {"Eng", "15/05/2022", 0.5, 0.75},  // stored percentages
    };
    qv::Context& c = qv::ctx();
    for (const Case& k : cases) {
        c.c2paydate = QString::fromLatin1(k.paydate);
        c.neccode = QString::fromLatin1(k.code);
        qv::f70readnec();
        // Stops the test, because after a failed read the percentages would say nothing about this
        // council.
        ASSERT_EQ(c.foundflag, QStringLiteral("Y")) << k.code;
        EXPECT_DOUBLE_EQ(c.necepcent, k.employee) << k.code << " " << k.paydate;
        EXPECT_DOUBLE_EQ(c.neccpcent, k.company) << k.code << " " << k.paydate;
        // These three columns were left null when the council was added, and a null flag has to
        // read as N.
        EXPECT_EQ(c.nechardship, QStringLiteral("N"));
        EXPECT_EQ(c.necnstflag, QStringLiteral("N"));
        EXPECT_EQ(c.necuserates, QStringLiteral("N"));
    }
    // The same council without the company paying it all: 2 % each in May 2022.
    change(QStringLiteral("update QVNEC set N2ALLCOMPANY = 'N' where N2NEC = 'Agr'"));
    c.c2paydate = QStringLiteral("15/05/2022");
    c.neccode = QStringLiteral("Agr");
    qv::f70readnec();
    EXPECT_DOUBLE_EQ(c.necepcent, 2);
    EXPECT_DOUBLE_EQ(c.neccpcent, 2);
    EXPECT_DOUBLE_EQ(c.agrnecpcent, 2);

    c.neccode = QStringLiteral("Xyz");
    qv::f70readnec();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
}

TEST_F(CouncilTest, SectorRulesAndColaCodes)
{
    // The COLA code is filled in although COLA is off, so a read that forgot to look at the flag
    // would return 7.
    addCouncil(QStringLiteral("Eng"), {{"N2MAXNEC", 40.0}, {"N2COLA", QStringLiteral("N")}, {"N2COLALLOW", 7}});
    addCouncil(QStringLiteral("Tex"), {{"N2COLA", QStringLiteral("Y")}, {"N2COLALLOW", 7}, {"N2COLANEC", 8},
                                       {"N2COLAUNION", 9}, {"N2NSTFLAG", QStringLiteral("Y")}});
    qv::Context& c = qv::ctx();
    // The council stays Eng while the company's sector changes. The maximum therefore depends on
    // the sector: 0 under Agr, and the stored 40 once the sector is Eng.
    c.p7sector = QStringLiteral("Agr");
    c.neccode = QStringLiteral("Eng");
    qv::f70readnec();
    EXPECT_EQ(c.necmax, 0);          // agricultural companies have no levy maximum
    EXPECT_EQ(c.neccolallow, 0);     // codes read only with COLA on
    c.p7sector = QStringLiteral("Eng");
    qv::f70readnec();
    EXPECT_EQ(c.necmax, 40);
    c.neccode = QStringLiteral("Tex");
    qv::f70readnec();
    EXPECT_EQ(c.neccolallow, 7);
    EXPECT_EQ(c.neccolanec, 8);
    EXPECT_EQ(c.neccolaunion, 9);
    EXPECT_EQ(c.necnstflag, QStringLiteral("Y"));
}

TEST_F(CouncilTest, CommercialCeilingIsConvertedOnce)
{
    addCouncil(QStringLiteral("Com"));
    addCouncil(QStringLiteral("Eng"));
    qv::Context& c = qv::ctx();
    c.p7sector = QStringLiteral("Com");
    // The ceiling is multiplied by the cross rate, 700 * 25 = 17,500, and the result goes back
    // into the same field. The read therefore has to know a converted ceiling from a fresh one.
    c.c3crossrate = 25;
    c.maxnssa = 700;
    // Changing council between reads must not start another conversion, nor must coming back to
    // the first one.
    for (const char* code : {"Com", "Eng", "Com"}) {
        c.neccode = QString::fromLatin1(code);
        qv::f70readnec();
        EXPECT_DOUBLE_EQ(c.maxnssa, 17500) << code;   // never 437,500 on the second read
    }
    // A ceiling set afresh (next pay date) is converted as it stands, at the new rate.
    c.maxnssa = 800;
    // 800 * 26.5 = 21,200. The new amount must be recognised as not yet converted although an
    // earlier ceiling already was.
    c.c3crossrate = 26.5;
    qv::f70readnec();
    EXPECT_DOUBLE_EQ(c.maxnssa, 21200);
    // Other sectors leave the ceiling alone.
    c.p7sector = QStringLiteral("Eng");
    c.maxnssa = 700;
    qv::f70readnec();
    EXPECT_DOUBLE_EQ(c.maxnssa, 700);
}

TEST_F(CouncilTest, NamelessCouncilGetsItsName)
{
    // The empty value replaces the default name, so the column is null.
    addCouncil(QStringLiteral("Min"), {{"N2NAME", QVariant()}});
    qv::Context& c = qv::ctx();
    c.neccode = QStringLiteral("Min");
    qv::f70readnec();
    // Without a name, the council gets its code followed by neccaption: "Min" and "NEC". The name
    // is also saved, so later reads find it in the table.
    EXPECT_EQ(c.necname, QStringLiteral("Min NEC"));
    EXPECT_EQ(councilText(QStringLiteral("N2NAME"), QStringLiteral("Min")), QStringLiteral("Min NEC"));

    // The first read saved a name, so it has to be removed again for the second case.
    change(QStringLiteral("update QVNEC set N2NAME = null where N2NEC = 'Min'"));
    // With the company's council at AGR the name becomes "Agriculture" although the code being
    // read is Min. The capitals show that case does not matter here.
    c.c2nec = QStringLiteral("AGR");
    qv::f70readnec();
    EXPECT_EQ(c.necname, QStringLiteral("Agriculture"));
    EXPECT_EQ(councilText(QStringLiteral("N2NAME"), QStringLiteral("Min")), QStringLiteral("Agriculture"));
}

TEST_F(CouncilTest, EmptyTableGetsTheDefaultCouncil)
{
    // A farming company gets council Agr, and the other two get Com. For Com the sector still
    // decides the factor: 1.25 for a commercial company and 1.2 for an engineering one.
    struct Case {
        const char* p7flag85;
        const char* sector;
        const char* code;
        const char* name;
        double wcif, epcent;
    } cases[] = {
        {"Y", "Agr", "Agr", "Agriculture", 1.38, 1.5},   // dated levy of March 2024
        {"N", "Com", "Com", "Commercial", 1.25, 0},
        {"N", "Eng", "Com", "Commercial", 1.2, 0.0},
    };
    qv::Context& c = qv::ctx();
    for (const Case& k : cases) {
        change(QStringLiteral("delete from QVNEC"));
        c.p7flag85 = QString::fromLatin1(k.p7flag85);
        c.p7sector = QString::fromLatin1(k.sector);
        // A code that is in no table, so that the new one in the context and in the company row
        // must come from f75firstnec.
        c.c2nec = QStringLiteral("Old");
        // Cleared so that the 1.5 percent of the farming round cannot turn up in the rounds that
        // expect 0.
        c.necepcent = 0;
        c.neccpcent = 0;
        qv::f75firstnec();
        const QString code = QString::fromLatin1(k.code);
        EXPECT_EQ(c.neccode, code);
        EXPECT_EQ(c.c2nec, code);
        EXPECT_EQ(c.necslot1, code);
        // The default is also stored as the company's council, so the company row and the context
        // agree.
        EXPECT_EQ(companyNec(QStringLiteral("ABC")), code);
        EXPECT_EQ(councilText(QStringLiteral("N2NAME"), code), QString::fromLatin1(k.name));
        EXPECT_EQ(councilText(QStringLiteral("N2FFLAG"), code), QStringLiteral("P"));
        EXPECT_EQ(councilText(QStringLiteral("N2HARDSHIP"), code), QStringLiteral("N"));
        EXPECT_DOUBLE_EQ(councilNumber(QStringLiteral("N2WCIF"), code), k.wcif) << k.sector;
        EXPECT_DOUBLE_EQ(councilNumber(QStringLiteral("N2EPCENT"), code), k.epcent) << k.sector;
    }
    EXPECT_EQ(companyNec(QStringLiteral("XYZ")), QStringLiteral("Eng"));   // the other company keeps its council

    // A table with rows: the first row is read, nothing is written.
    c.p7sector = QStringLiteral("Eng");
    // Aaa sorts before Com, the council left by the last round. It must therefore be the one read,
    // and the count must stay at two.
    addCouncil(QStringLiteral("Aaa"));
    qv::f75firstnec();
    EXPECT_EQ(c.neccode, QStringLiteral("Aaa"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from QVNEC")).toInt(), 2);
}

TEST_F(CouncilTest, EmployeeWithAMissingCouncilIsMoved)
{
    addCouncil(QStringLiteral("Com"));
    addCouncil(QStringLiteral("Eng"));
    // Both companies have an employee with the same number and the same missing council. The
    // repair has to go by company as well as number, or it would change the other one too.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   12"), {{"M1NEC", QStringLiteral("Old")}});
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("   12"), {{"M1NEC", QStringLiteral("Old")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("   13"), {{"M1NEC", QStringLiteral("Eng")}});
    qv::Context& c = qv::ctx();
    c.m1number = QStringLiteral("   12");
    c.m1nec = QStringLiteral("Old");
    // Old is not on file, so the employee moves to the company's council, Com, in the context and
    // in the master row. The code that was replaced is kept in entrytext.
    qv::f71findnec();
    EXPECT_EQ(c.neccode, QStringLiteral("Com"));
    EXPECT_EQ(c.m1nec, QStringLiteral("Com"));
    EXPECT_EQ(c.entrytext, QStringLiteral("Old"));
    EXPECT_EQ(masterText(QStringLiteral("M1NEC"), QStringLiteral("ABC"), QStringLiteral("   12")), QStringLiteral("Com"));
    EXPECT_EQ(masterText(QStringLiteral("M1NEC"), QStringLiteral("XYZ"), QStringLiteral("   12")), QStringLiteral("Old"));

    // A council that exists is kept and nothing is written.
    c.m1number = QStringLiteral("   13");
    c.m1nec = QStringLiteral("Eng");
    qv::f71findnec();
    EXPECT_EQ(c.neccode, QStringLiteral("Eng"));
    EXPECT_EQ(masterText(QStringLiteral("M1NEC"), QStringLiteral("ABC"), QStringLiteral("   13")), QStringLiteral("Eng"));

    // Neither the employee's nor the company's council: the first council.
    change(QStringLiteral("delete from QVNEC where N2NEC = 'Com'"));
    // The row already holds Com from the first repair. Setting the context back to Old makes the
    // function start from a missing council again; with Com now deleted, it ends at Eng, the first
    // council left.
    c.m1number = QStringLiteral("   12");
    c.m1nec = QStringLiteral("Old");
    qv::f71findnec();
    EXPECT_EQ(c.m1nec, QStringLiteral("Eng"));
    EXPECT_EQ(masterText(QStringLiteral("M1NEC"), QStringLiteral("ABC"), QStringLiteral("   12")), QStringLiteral("Eng"));
}

TEST_F(CouncilTest, CompanyCouncilFallsBack)
{
    addCouncil(QStringLiteral("Eng"));
    addCouncil(QStringLiteral("Tex"));
    qv::Context& c = qv::ctx();
    // Com is not on file, so f77startnec goes on to necslot1 and finds Tex there. When that code
    // is missing too, it takes the first council, Eng, and puts it into necslot1.
    c.c2nec = QStringLiteral("Com");
    c.necslot1 = QStringLiteral("Tex");
    qv::f77startnec();
    EXPECT_EQ(c.neccode, QStringLiteral("Tex"));
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    c.necslot1 = QStringLiteral("Zzz");
    qv::f77startnec();
    EXPECT_EQ(c.neccode, QStringLiteral("Eng"));
    EXPECT_EQ(c.necslot1, QStringLiteral("Eng"));
}

TEST_F(CouncilTest, CouncilsInUseKeepTheFirstFiveAndReportTheRest)
{
    const QStringList codes{"Aa1", "Aa2", "Aa3", "Aa4", "Aa5", "Aa6", "Aa7", "Bbb"};
    // The factors rise by 0.1 from 1.0, so each value tells which council it came from: Aa3 has
    // 1.2, Aa4 has 1.3 and Aa5 has 1.4.
    for (int i = 0; i < codes.size(); ++i)
        addCouncil(codes[i], {{"N2WCIF", 1.0 + i / 10.0}, {"N2NSTFLAG", i == 1 ? QVariant(QStringLiteral("Y")) : QVariant()}});
    // Seven councils have employees of ABC; "Bbb" has employees of another company only.
    for (int i = 0; i < 7; ++i)
        addEmployee(QStringLiteral("ABC"), QStringLiteral("%1").arg(i + 1, 5), {{"M1NEC", codes[i]}});
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("    1"), {{"M1NEC", QStringLiteral("Bbb")}});
    qv::Context& c = qv::ctx();
    c.c2nec = QStringLiteral("Aa3");
    c.callmode = QStringLiteral("A");
    // Rows that are not committed can be seen only inside their own transaction. After the commit
    // they count whichever transaction the search uses.
    qv::dm().ibquorin.commit();
    qv::b91numnec();
    EXPECT_EQ(c.necinuse, 5);
    EXPECT_EQ(c.necslot1, QStringLiteral("Aa1"));
    EXPECT_EQ(c.necslot2, QStringLiteral("Aa2"));
    EXPECT_EQ(c.necslot4, QStringLiteral("Aa4"));
    EXPECT_EQ(c.necslot5, QStringLiteral("Aa5"));   // not overwritten by the seventh
    EXPECT_EQ(c.necslotnst1, QStringLiteral("N"));
    EXPECT_EQ(c.necslotnst2, QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(c.necslotwcif5, 1.4);
    // The factor of Aa3, the company's own council, and not that of the first slot.
    EXPECT_DOUBLE_EQ(c.companywcif, 1.2);
    // One message names both councils that found no slot. Bbb is not among them because it has no
    // employees in this company.
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().contains(QStringLiteral("Aa6, Aa7"))) << dialogs->texts().first().toStdString();

    // The employee's council among those in use.
    c.m1nec = QStringLiteral("Aa4");
    qv::b89whichnec();
    EXPECT_DOUBLE_EQ(c.empwcif, 1.3);
    qv::b91whichnec();
    EXPECT_DOUBLE_EQ(c.necwcif, 1.3);
    // Aa7 is in use but has no slot, so its own factor of 1.6 cannot be found and the company's
    // 1.2 is used instead.
    c.m1nec = QStringLiteral("Aa7");
    qv::b89whichnec();
    EXPECT_DOUBLE_EQ(c.empwcif, 1.2);   // the company's
}

TEST_F(CouncilTest, CouncilsInUseCountCurrentEmployeesOrPeriodRows)
{
    addCouncil(QStringLiteral("Aa1"));
    addCouncil(QStringLiteral("Aa2"));
    // Not a current employee, so with call mode P council Aa1 does not count and Aa2 moves up into
    // the first slot.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"), {{"M1NEC", QStringLiteral("Aa1")}, {"M1CURRENT", QStringLiteral("N")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    2"), {{"M1NEC", QStringLiteral("Aa2")}, {"M1CURRENT", QStringLiteral("Y")}});
    qv::dm().ibquorin.commit();
    qv::Context& c = qv::ctx();
    c.c2nec = QStringLiteral("Aa1");
    c.necslot1.clear();
    c.callmode = QStringLiteral("P");
    qv::b91numnec();
    EXPECT_EQ(c.necinuse, 1);
    EXPECT_EQ(c.necslot1, QStringLiteral("Aa2"));
    EXPECT_TRUE(c.necslot2.isEmpty());
    // The test adds no month-to-date rows, so the count must drop to 0 although both employees
    // still exist.
    c.callmode = QStringLiteral("C");   // month-to-date rows: none
    c.necslot1.clear();
    qv::b91numnec();
    EXPECT_EQ(c.necinuse, 0);
}

TEST_F(CouncilTest, CouncilListHoldsTwenty)
{
    // The factor equals the number in the code, so a slot and its value can be checked against
    // each other: slot 20 holds C20 with 20.
    for (int i = 1; i <= 22; ++i)
        addCouncil(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), {{"N2WCIF", double(i)}});
    qv::Context& c = qv::ctx();
    qv::b90necwcif();
    EXPECT_EQ(c.neccodes[20], QStringLiteral("C20"));
    EXPECT_DOUBLE_EQ(c.necwcifs[20], 20);
    // There is a message for each council past the twentieth, and 22 - 20 = 2.
    EXPECT_EQ(dialogs->texts(), QStringList({"More than 20 NECs", "More than 20 NECs"}));

    c.c2nec = QStringLiteral("C05");
    // Starts as the opposite of what is expected, so the check fails if the function is never
    // called back. The next test starts with true for the same reason.
    bool shown = false;
    qv::b92anynec([&](bool on) { shown = on; });
    // The count covers all 22 councils, although the list stops at 20. The index is the place of
    // the company's council C05 in the list.
    EXPECT_EQ(c.neccount, 22);
    EXPECT_EQ(c.necindex, 5);
    EXPECT_EQ(c.necname, QStringLiteral("C05 council"));
    EXPECT_EQ(c.manynecs, QStringLiteral("Y"));
    EXPECT_TRUE(shown);
    // necslot1 ends up with the last council, one that the list itself does not hold.
    EXPECT_EQ(c.necslot1, QStringLiteral("C22"));
    EXPECT_EQ(dialogs->texts().size(), 3);

    c.m1nec = QStringLiteral("C07");
    qv::b93findnec();
    EXPECT_EQ(c.necindex, 7);
    EXPECT_EQ(c.neccode, QStringLiteral("C07"));
    EXPECT_EQ(qv::vars().displayname, QStringLiteral("C07 council"));
    EXPECT_DOUBLE_EQ(c.necwcif, 7);
    c.m1nec = QStringLiteral("C21");   // beyond the list
    // C21 exists in the table but is not in the list that is searched. Slots start at 1, so an
    // index of 0 can stand for not found.
    qv::b93findnec();
    EXPECT_EQ(c.necindex, 0);
}

TEST_F(CouncilTest, OneCouncilHidesTheChoice)
{
    addCouncil(QStringLiteral("Com"));
    bool shown = true;
    qv::b92anynec([&](bool on) { shown = on; });
    EXPECT_EQ(qv::ctx().manynecs, QStringLiteral("N"));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST(Gratuity, ParametersByCouncil)
{
    // There is no fixture here, so the test opens its own session for the context it uses.
    qv::ScopedSession session;
    // Codes match in capitals or small letters. Eng gives 3 years with base 9 and Tex gives 5 with
    // base 20. Com and an empty code both get 5 and 10.
    struct Case {
        const char* nec;
        int years;
        double base;
    } cases[] = {{"Eng", 3, 9}, {"ENG", 3, 9}, {"tex", 5, 20}, {"Com", 5, 10}, {"", 5, 10}};
    for (const Case& k : cases) {
        qv::ctx().m1nec = QString::fromLatin1(k.nec);
        qv::d65whichnec();
        EXPECT_EQ(qv::ctx().gratyears, k.years) << k.nec;
        EXPECT_DOUBLE_EQ(qv::ctx().gratbase, k.base) << k.nec;
    }
}

} // namespace
