#pragma once
// The frame shared by the tests of the monetary details screen: company ABC on a real database
// with the automatic contributions off, its quest row, pay point 1 and cost centre ADMIN; codes and
// employees added by one call each; the screen opened on employee 10 and its boxes found, typed in
// and saved by widget name.
#include "screens/employees/qvwagescr.h"

#include "common/context.h"
#include "common/loaderfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace h6test {

class WageScreenTest : public LoaderTest {
protected:
    void setUpCompany()
    {
        connectAbcTraders();
        sql("update QVCOMPANY set C2AUTOPENSION = 'N', C2AUTONEC = 'N', C2AUTONSSA = 'N', C2AUTOMEDAID = 'N'");
        sql("update QVPARAM set P7FLAG89 = 'N', P7FLAG87 = 'Y', P7FLAG88 = 'N', P7FLAG52 = 'N', P7FLAG122 = 'N', "
            "P7FLAG82 = 'N', P7FLAG71 = 'N', P7FLAG73 = 'Y'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG40, Q1FLAG57, Q1FLAG60, Q1FLAG34) values ('ABC', '0', 'N', 'N', 'N', 'N')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')");
        sql("insert into QVCOST (C1COMP, C1COST, C1DESC) values ('ABC', 'ADMIN', 'Admin')");
    }

    // The screen opens on employee 10, with full access and nothing changed.
    void startOnFirstEmployee()
    {
        qv::ctx().c2comp = "ABC";
        qv::ctx().accesslevel = "Y";
        qv::ctx().calledfrom = "N";
        qv::ctx().m1number = "   10";
    }

    void addAllowance(int code, const char* desc, const char* type, double rate = 0)
    {
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE, A1NSTFLAG) values ('ABC', ?, ?, ?, ?, 'N')",
            {code, QString::fromLatin1(desc), QString::fromLatin1(type), rate});
    }
    void addDeduction(int code, const char* desc)
    {
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1TYPE, D1NSTFLAG) values ('ABC', ?, ?, 'S', 'N')",
            {code, QString::fromLatin1(desc)});
    }

    // A current employee of pay point 1 and cost centre ADMIN, with his pay-point row; his money
    // row is each test's own.
    void addMaster(const char* number, const char* name, const char* first, double salary, double days, double rate,
                   double lrate)
    {
        sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1COST, M1NAME, M1FIRST, M1SALARY, M1DAYS, M1RATE, "
                           "M1EXEMP, M1CURRENT, M1ABSENT, M1MINWAGE, M1TAXIND, M1PAYMEDAID, M1ENDYR, M1ENDDM, M1LRATE) "
                           "values ('ABC', ?, '  1', 'ADMIN', ?, ?, ?, ?, ?, 'N', 'Y', 'N', 'N', 'A', 'N', 0, 0, ?)"),
            {QString::fromLatin1(number), QString::fromLatin1(name), QString::fromLatin1(first), salary, days, rate, lrate});
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5CURRENT, P5ABSENT) values ('ABC', '  1', ?, 'Y', 'N')",
            {QString::fromLatin1(number)});
    }

    // Periods 1 and 2 of 2025 have been run for cost centre ADMIN: the company stands in period 3.
    void closePeriodsOf2025()
    {
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, ?)",
                {p, p == 1 ? "31/01/2025" : "28/02/2025"});
    }

    std::unique_ptr<qv::Tqvwage> open()
    {
        auto s = std::make_unique<qv::Tqvwage>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <typename T>
    T* w(QWidget* screen, const QString& name)
    {
        T* x = screen->findChild<T*>(name);
        EXPECT_NE(x, nullptr) << name.toStdString();
        return x;
    }
    QLineEdit* edit(QWidget* s, const QString& name) { return w<QLineEdit>(s, name); }
    QLabel* label(QWidget* s, const QString& name) { return w<QLabel>(s, name); }
    QPushButton* button(QWidget* s, const QString& name) { return w<QPushButton>(s, name); }
    // The operator types into a box and leaves it.
    void type(qv::Tqvwage* s, const QString& name, const QString& text)
    {
        QLineEdit* box = edit(s, name);
        box->setText(text);
        s->leaveBox(box);
    }
    void save(qv::Tqvwage* s) { button(s, QStringLiteral("btnupdate2"))->click(); }
    QString texts() { return dialogs->texts().join(" | "); }
};

} // namespace h6test
