// The master file reports screen offscreen: the start on the dates report with "All Staff", the
// selection boxes' defaults, "Terminated Employees" forcing all employees and a later scope
// putting the selection back, the options not built disabled, and a run previewed after its
// question (No runs nothing).
#include "screens/reports/qvqpmoneyscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "reports/masterfilereports.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Capture : public rep::ReportViewer {
public:
    explicit Capture(std::vector<rep::Document>* docs) : docs_(docs) {}
    void preview(const rep::Document& doc, int) override { docs_->push_back(doc); }

private:
    std::vector<rep::Document>* docs_;
};

class MasterFileScreen : public h6test::LoaderTest {
protected:
    std::vector<rep::Document> docs;
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Office')");
        for (const char* n : {"00001", "00002"}) {
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1SALARY, M1ABSENT, M1ENDYR, M1ENDDM, M1SEX) "
                "values ('ABC', ?, '001', ?, 'Tendai', 1000, 'N', 0, 0, ?)",
                {QString::fromLatin1(n), QStringLiteral("Moyo") + QString::fromLatin1(n), n[4] == '1' ? "M" : "F"});
            sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5ENDYR, P5ENDDM, P5ABSENT) "
                "values ('ABC', '001', ?, ?, 'Tendai', 0, 0, 'N')",
                {QString::fromLatin1(n), QStringLiteral("Moyo") + QString::fromLatin1(n)});
        }
        ctx().c2comp = QStringLiteral("ABC");
        rep::setReportViewer(std::make_unique<Capture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    std::unique_ptr<Tqvqpmoney> open()
    {
        auto s = std::make_unique<Tqvqpmoney>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static QComboBox* combo(QWidget* s, const char* name) { return s->findChild<QComboBox*>(QString::fromLatin1(name)); }
};

TEST_F(MasterFileScreen, StartsOnTheDatesReportWithTheWholeStaff)
{
    auto s = open();
    EXPECT_EQ(s->option(), 4);
    EXPECT_EQ(combo(s.get(), "cmbselect")->currentText(), "All Staff");
    EXPECT_EQ(combo(s.get(), "cmball")->currentText(), "Current Employees Only");
    EXPECT_TRUE(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text().startsWith(QStringLiteral("ABC Dates")));
    // Hidden and not built options.
    EXPECT_FALSE(s->findChild<QRadioButton*>(QStringLiteral("rdbfamily"))->isVisible());
    EXPECT_FALSE(s->findChild<QRadioButton*>(QStringLiteral("rdbtfr"))->isVisible());
    EXPECT_FALSE(s->findChild<QRadioButton*>(QStringLiteral("rdbanniversary"))->isEnabled());
    EXPECT_TRUE(s->findChild<QRadioButton*>(QStringLiteral("rdbmaster"))->isEnabled());
    // The number selections' defaults.
    struct Case {
        const char* selection;
        const char* from;
        const char* to;
    } cases[] = {{"Age", "56", "56"}, {"Age at Year End", "56", "99"}, {"Years Worked", "11", "99"}};
    for (const Case& k : cases) {
        combo(s.get(), "cmbselect")->setCurrentText(QString::fromLatin1(k.selection));
        s->cmbselectChange();
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtfrom"))->text(), QString::fromLatin1(k.from)) << k.selection;
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtto"))->text(), QString::fromLatin1(k.to)) << k.selection;
    }
    // Terminated employees: all employees; a narrower scope puts the whole staff back.
    combo(s.get(), "cmbselect")->setCurrentText(QStringLiteral("Terminated Employees"));
    s->cmbselectChange();
    EXPECT_EQ(combo(s.get(), "cmball")->currentText(), "All Employees");
    EXPECT_EQ(s->request().scope, "U");
    combo(s.get(), "cmbflag")->setCurrentText(QStringLiteral("Yes"));
    s->cmbflagChange();
    EXPECT_EQ(s->request().scope, "T");
    combo(s.get(), "cmball")->setCurrentText(QStringLiteral("This Year to Date"));
    s->cmballChange();
    EXPECT_EQ(combo(s.get(), "cmbselect")->currentText(), "All Staff");
    EXPECT_EQ(s->request().scope, "Y");
}

TEST_F(MasterFileScreen, APreviewAfterItsQuestion)
{
    auto s = open();
    s->findChild<QRadioButton*>(QStringLiteral("rdbgender"))->click();
    EXPECT_EQ(s->option(), 22);
    combo(s.get(), "cmbsex")->setCurrentText(QStringLiteral("Male"));
    dialogs->answer(Answer::No);
    s->btnpreviewClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this Report?")});
    EXPECT_TRUE(docs.empty());
    dialogs->answer(Answer::Yes);
    s->btnpreviewClick();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString text = rep::pageLines(docs[0], 0).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo00001")));
    EXPECT_FALSE(text.contains(QStringLiteral("Moyo00002")));
}

TEST_F(MasterFileScreen, TheTakeOnSheetsHaveNoSpreadsheet)
{
    auto s = open();
    s->findChild<QRadioButton*>(QStringLiteral("rdppdetails"))->click();
    EXPECT_EQ(s->option(), 25);
    s->btnexcelClick();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Sorry but this option is not available in Excel Format")});
}

TEST_F(MasterFileScreen, TheMenuOpensTheScreenByItsName)
{
    installMasterFileScreen();
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvqpmoney"), nullptr));
    EXPECT_NE(qobject_cast<Tqvqpmoney*>(d.get()), nullptr);
}

} // namespace
