// Monetary Details on a company made by the take-on run: a save keeps the employee's pay point,
// cost centre and grade in their stored, right-justified form, whether they stood as he was made
// or were picked on the screen, and the lines it writes carry the same keys.
#include "common/context.h"
#include "common/text.h"
#include "common/boxkey.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using qv::ctx;

namespace {

// Drives the Tqvwage form against stored rows and compares what btnupdate2 writes with keys whose
// leading blanks count. The fixture makes one employee with a salary and an earnings line,
// commits, and fills the shared context. Each screen test then opens the form, types or clicks in
// it, saves, and reads qvmaster and qvearn back. The context has to be filled before open(), which
// passes the form no employee. BoxKeys stands apart and checks the padding function alone, without
// a company or a form.
const QString kEmp = QStringLiteral("   12");

class WageScreenKeys : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // A fatal assertion inside takeOnCompany() returns only from that function, so SetUp has
        // to stop here itself.
        ASSERT_FALSE(HasFatalFailure());
        // The engine's min() gives the key padded to the column's bytes.
        ppt = qv::withoutTrailingBlanks(ppt);
        cost = qv::withoutTrailingBlanks(cost);
        // Pins the width and padding the later comparisons rest on: three characters for the pay
        // point, six for the cost centre.
        ASSERT_EQ(ppt, QStringLiteral("  1"));
        ASSERT_EQ(cost, QStringLiteral("     1"));
        createEmployee(kEmp, ppt);
        setSalary(kEmp, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(kEmp, 1, 14, 2500, 0, QStringLiteral("N"));
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        // Set after a003startup(), so nothing it loads into the context can replace these values.
        ctx().accesslevel = QStringLiteral("Y");
        ctx().calledfrom = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("N");
        ctx().m1number = kEmp;
    }
    std::unique_ptr<qv::Tqvwage> open()
    {
        auto s = std::make_unique<qv::Tqvwage>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class T> static T* child(QWidget* w, const char* name)
    {
        // EXPECT rather than ASSERT, because ASSERT expands to a bare return and cannot stand in a
        // function that returns a value.
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The row of a picker whose code is `key` as stored.
    static int rowOf(QTableWidget* grid, const QString& key)
    {
        // Only trailing blanks are dropped, so the key must come with its leading ones: "     2"
        // finds its row, "2" does not. No match gives -1.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (qv::withoutTrailingBlanks(grid->item(r, 0)->text()) == key)
                return r;
        return -1;
    }
    static void type(qv::Tqvwage* s, const char* box, const QString& text)
    {
        QLineEdit* e = child<QLineEdit>(s, box);
        e->setText(text);
        // setText() does not emit editingFinished, so the form's handling of a box being left is
        // called directly.
        s->leaveBox(e);
    }
    static QString stored(const char* column)
    {
        // Cuts to the key width instead of trimming, so a wrongly justified "1     " stays
        // different from "     1". The column name is put into the text because SQL cannot bind
        // one; m1grade takes the cost centre's width.
        return scalar(QStringLiteral("select %1 from qvmaster where m1comp = 'ABC' and m1number = ?").arg(QLatin1String(column)),
                      {kEmp})
            .toString()
            .left(qv::keyWidth(column == QLatin1String("m1ppt") ? qv::KeyKind::PayPoint : qv::KeyKind::CostCentre));
    }
    static QString lineCost()
    {
        return qv::withoutTrailingBlanks(
            scalar(QStringLiteral("select e2cost from qvearn where e2comp = 'ABC' and e2number = ?"), {kEmp}).toString());
    }
};

TEST(BoxKeys, EachKindInItsStoredForm)
{
    using qv::KeyKind;
    // Blanks on either side of the typed text do not count: "1  " becomes "  1" for a pay point. A
    // text of full width, such as "999", stays as it is, and a blank one gives an empty key, not a
    // run of blanks.
    struct Case {
        const char* typed;
        KeyKind kind;
        const char* key;
    } const cases[] = {
        {"1", KeyKind::PayPoint, "  1"},       {"  1", KeyKind::PayPoint, "  1"},    {"1  ", KeyKind::PayPoint, "  1"},
        {"999", KeyKind::PayPoint, "999"},     {"1", KeyKind::CostCentre, "     1"}, {"1     ", KeyKind::CostCentre, "     1"},
        {"zzzzzz", KeyKind::CostCentre, "zzzzzz"}, {"1a", KeyKind::Grade, "    1a"}, {"1a    ", KeyKind::Grade, "    1a"},
        {"123", KeyKind::Employee, "  123"},   {"  123", KeyKind::Employee, "  123"}, {"", KeyKind::PayPoint, ""},
        {"   ", KeyKind::CostCentre, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::boxKey(QString::fromLatin1(c.typed), c.kind), QString::fromLatin1(c.key)) << "'" << c.typed << "'";
}

TEST_F(WageScreenKeys, ASaveKeepsTheKeysTheEmployeeWasMadeWith)
{
    auto s = open();
    ASSERT_EQ(child<QLineEdit>(s.get(), "edtempno")->text(), kEmp);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcdesc")->text(), QStringLiteral("Admin"));
    // Moves the salary from 30000 to 31000, so the check after the click shows that a save ran;
    // unchanged keys alone would not.
    type(s.get(), "edtsalary", QStringLiteral("31000"));
    child<QPushButton>(s.get(), "btnupdate2")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select m1salary from qvmaster where m1comp = 'ABC' and m1number = ?"), {kEmp}).toDouble(),
              31000.0)
        << "the save went through";
    EXPECT_EQ(stored("m1cost"), cost);
    EXPECT_EQ(stored("m1ppt"), ppt);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcost where c1comp = 'ABC' and c1cost = (select m1cost from qvmaster "
                                    "where m1comp = 'ABC' and m1number = ?)"),
                     {kEmp})
                  .toInt(),
              1)
        << "the employee's cost centre is one of the company's";
    EXPECT_EQ(lineCost(), cost);
    s->close();

    // Opened again, the screen names the cost centre.
    auto again = open();
    EXPECT_EQ(child<QLineEdit>(again.get(), "edtcdesc")->text(), QStringLiteral("Admin"));
}

TEST_F(WageScreenKeys, PickedCostCentreAndGradeAreStoredRightJustified)
{
    const QString grade = scalar(QStringLiteral("select min(g1grade) from qvgrade where g1comp = 'ABC'")).toString().left(6);
    ASSERT_FALSE(grade.trimmed().isEmpty()) << "the take-on gives the company its grades";
    // A grade filling all six characters looks the same however it is justified, so the test needs
    // one with a leading blank.
    ASSERT_TRUE(grade.startsWith(QLatin1Char(' '))) << grade.toStdString();
    auto s = open();
    auto* costs = child<QTableWidget>(s.get(), "dbgcost");
    auto* grades = child<QTableWidget>(s.get(), "dbggrade");
    const int accounts = rowOf(costs, QStringLiteral("     2"));
    const int first = rowOf(grades, grade);
    ASSERT_GE(accounts, 0);
    ASSERT_GE(first, 0);
    // cellClicked is a signal; calling it runs the connected slots without a mouse event.
    costs->cellClicked(accounts, 0);
    grades->cellClicked(first, 0);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtcdesc")->text(), QStringLiteral("Accounts"));
    child<QPushButton>(s.get(), "btnupdate2")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(stored("m1cost"), QStringLiteral("     2"));
    EXPECT_EQ(stored("m1grade"), grade);
    EXPECT_EQ(lineCost(), QStringLiteral("     2"))
        << "the lines go with the employee's cost centre";
}

} // namespace
