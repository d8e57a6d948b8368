#pragma once
// A company database on the data module of the test's own session, and scripted dialogs, for the
// main-menu tests.
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QVariant>
#include <gtest/gtest.h>

class MenuDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::ctx().c2comp = QStringLiteral("ABC");
        qv::ctx().c2taxyear = 2025;
        qv::ctx().viewyear = 2025;
        qv::ctx().accesslevel = QStringLiteral("Y");
        qv::dm().ibquorin.setDatabaseName(company.fileName());
        qv::dm().ibquorin.open();
    }
    void TearDown() override
    {
        qv::dm().closeAll();
        if (qv::dm().ibquorin.isOpen())
            qv::dm().ibquorin.close();
    }
    // A statement on the data module's connection, committed at once.
    void sql(const QString& text, const QVariantList& binds = {})
    {
        qv::dm().ibquorin.exec(text, binds);
        qv::dm().ibquorin.commit();
    }
    QVariant value(const QString& text, const QVariantList& binds = {}) { return qv::dm().ibquorin.scalar(text, binds); }
    // A text column read back as stored, without the blanks the server pads CHAR columns with.
    QString text(const QString& sqlText, const QVariantList& binds = {})
    {
        QString t = value(sqlText, binds).toString();
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        return t;
    }
    int count(const QString& text, const QVariantList& binds = {}) { return value(text, binds).toInt(); }

    qvtest::TempCompany company{false};
    qvtest::ScriptedDialogsGuard dialogs;
    qv::ScopedSession session;   // ends before the company's file goes
};
