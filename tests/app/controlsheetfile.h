#pragma once
// The control lines' spreadsheet written as its menu item writes it, for the tests over periods the
// runs made: report 1 (the company's lines) or 2 (by pay point), of period `period` of tax year
// `year`, to `fileName` in the files folder; the file's text, empty when none was written (a refused
// run fails the test with the messages shown).
#include "common/context.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/period/controlexcel.h"

#include <QDir>
#include <QFile>
#include <QLatin1Char>
#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

inline QString writeControlSheet(qv::ScriptedDialogs& dialogs, int year, int period, int reportno, const QString& fileName)
{
    qv::Context& c = qv::ctx();
    c.reportno = reportno;
    c.viewyear = year;
    c.toperiod = period;
    c.callmode = QStringLiteral("C");
    c.holdoutput = QStringLiteral("N");
    qv::vars().outfilepath = QDir(qv::filesFolder()).filePath(fileName);
    QFile::remove(qv::vars().outfilepath);
    dialogs.clear();
    EXPECT_TRUE(qv::prepcontrolexcel()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    QFile f(qv::vars().outfilepath);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace qvtest
