#pragma once
// A test on a fresh copy of the template company database, in a session of its own whose data
// module (qv::dm()) is connected to it and whose context is set for company "ABC".
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "support/company.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace qvtest {

class CompanyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company_ = std::make_unique<TempCompany>(false);
        qv::dm().ibquorin.setDatabaseName(company_->fileName());
        qv::dm().ibquorin.open();
        qv::Context& c = qv::ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2024;
        c.viewyear = 2024;
        c.workyear = 2024;
        c.actyear = 2024;
    }
    void TearDown() override
    {
        qv::dm().closeAll();
        if (qv::dm().ibquorin.isOpen())
            qv::dm().ibquorin.rollback();
        qv::dm().ibquorin.close();
        company_.reset();
    }

    void exec(const QString& sql, const QVariantList& binds = {}) { qv::dm().ibquorin.exec(sql, binds); }
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return qv::dm().ibquorin.scalar(sql, binds); }

    // One calendar row.
    void addPeriod(const QString& comp, int year, int period, const QString& payday, const QString& endday,
                   double rate = 1.0, const QString& finalfds = QStringLiteral("N"), const QString& sem = QString(),
                   const QVariant& month = QVariant())
    {
        exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate, "
                            "c3finalfds, c3sem, c3month) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {comp, year, period, payday, endday, rate, finalfds, sem.isEmpty() ? QVariant() : QVariant(sem), month});
    }
    // One pay-update log row.
    void addUpdate(const QString& cost, int year, int period, const QString& paydate, const QString& comp = QStringLiteral("ABC"))
    {
        exec(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values (?, ?, ?, ?, ?)"),
             {comp, cost, year, period, paydate});
    }
    // One company-total row (usage letter empty: stored as null).
    void addTotals(int year, int period, const QString& usage, const QString& ppt = QStringLiteral("999"),
                   const QString& comp = QStringLiteral("ABC"))
    {
        // A bare company-total row, the usage letter under test, in this fixture's company of bare
        // rows (the common layer's tests, built on it, link no pay run to write one).
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, ?, ?, ?, ?)"),
             {comp, ppt, year, period, usage.isEmpty() ? QVariant() : QVariant(usage)});
    }
    void setTotals(int year, int period, const QString& assignments, const QVariantList& values,
                   const QString& ppt = QStringLiteral("999"))
    {
        QVariantList binds = values;
        binds << QStringLiteral("ABC") << ppt << year << period;
        exec(QStringLiteral("update qvcotots set ") + assignments
                 + QStringLiteral(" where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
             binds);
    }

private:
    qv::ScopedSession session_;
    std::unique_ptr<TempCompany> company_;
};

} // namespace qvtest
