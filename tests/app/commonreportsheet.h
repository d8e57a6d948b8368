#pragma once
// The spreadsheet of the Common Report the context names (report, scope, year and range set by the
// caller): written in print mode "E" as "ABC <title>.csv" in `folder` with the report screen's
// `boxes`, and read back as its lines (CR LF and empty lines dropped). A run that fails or leaves no
// file fails the test and gives no lines.
#include "common/context.h"
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace qvtest {

inline QStringList commonReportSheet(const QString& folder, const QString& title, const qv::CommonRunBoxes& boxes, ScriptedDialogsGuard& dialogs)
{
    qv::Context& c = qv::ctx();
    c.printmode = QStringLiteral("E");
    c.csvfolder = c.pdffolder = folder;
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = title;
    qv::vars().outfilename = QStringLiteral("ABC %1.csv").arg(title);
    qv::vars().outfilepath = QDir(folder).filePath(qv::vars().outfilename);
    QFile::remove(qv::vars().outfilepath);
    dialogs->clear();
    if (!qv::runCommonReport(boxes)) {
        ADD_FAILURE() << dialogs->texts().join('|').toStdString();
        return {};
    }
    QFile f(qv::vars().outfilepath);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file";
        return {};
    }
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace qvtest
