/*
 * Checks, converts and sorts the spreadsheet files of the report screens, and keeps the standard
 * input form in the current session. The two converters write beside the source under the other
 * extension and return that path, or an empty string once the operator has been shown the error.
 * f620createexcel works on vars().outfilepath, which must be set first, and answers through
 * ctx().foundflag.
 */
#include "common/excel.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace qv {

namespace {

bool reportIfOpen(const QString& file)
{
    if (!QFileInfo::exists(file) || !fileInUse(file)) return false;
    dialogs().message(QStringLiteral("The file \"") + file + QStringLiteral("\" is currently open. Please close it before proceeding."));
    return true;
}

std::unique_ptr<Tqvexcelstd>& formPtr() { return currentSession().excelForm(); }

QString& lastExcelRep() { return currentSession().lastExcelReport(); }

} // namespace

// For "pay.csv" the twin is "pay.xlsx", and both are checked. When FileName itself ends in ".xlsx"
// the names are equal and the second check is skipped. The first open file ends the search, so the
// operator is told of one file per call.
bool f600IsFileOpen(const QString& FileName)
{
    const QString twin = changeFileExt(FileName, QStringLiteral(".xlsx"));
    if (!QFileInfo::exists(FileName) && !QFileInfo::exists(twin)) return false;
    if (reportIfOpen(FileName)) return true;
    if (twin != FileName && reportIfOpen(twin)) return true;
    return false;
}

void f620createexcel()
{
    // Set before the questions, so that a refusal or an open file leaves "N" behind.
    ctx().foundflag = QStringLiteral("N");
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Create this Excel File "))) return;
    if (f600IsFileOpen(vars().outfilepath)) {
        dialogs().message(QStringLiteral("A file with the same name is already open. Please close it before creating a new file."));
        return;
    }
    ctx().foundflag = QStringLiteral("Y");
}

QString e200ConvertCSVtoXLSX(const QString& csvFilePath)
{
    const QString target = changeFileExt(csvFilePath, QStringLiteral(".xlsx"));
    QString error;
    if (!csvToXlsx(csvFilePath, target, &error)) {
        dialogs().message(QStringLiteral("Error converting to xlsx: ") + error);
        return {};
    }
    return target;
}

bool e201SortXLSXData(const QString& xlsxFilePath, int SortOrder)
{
    QString error;
    // A wrong order is turned away before the workbook is touched, and shares the message below
    // with a failed sort. In the sort call, 3 is the first data row and 1 is column A.
    if (SortOrder != 1 && SortOrder != 2) {
        error = QStringLiteral("the sort order %1 is neither 1 (ascending) nor 2 (descending)").arg(SortOrder);
    } else if (sortXlsxFile(xlsxFilePath, 3, 1, SortOrder == 2, &error)) {
        return true;
    }
    dialogs().message(QStringLiteral("Error sorting data: ") + error);
    return false;
}

QString e202ColumnNumberToLetter(int ColumnNumber) { return columnLetters(ColumnNumber); }

QString e220ConvertXLSXtoCSV(const QString& xlsxFilePath)
{
    const QString target = changeFileExt(xlsxFilePath, QStringLiteral(".csv"));
    QString error;
    if (!xlsxToCsv(xlsxFilePath, target, &error)) {
        dialogs().message(QStringLiteral("Error converting to CSV: ") + error);
        return {};
    }
    return target;
}

// ---------------------------------------------------------------------------------------------
// The standard input form

Tqvexcelstd& createqvexcelstd()
{
    // The assignment destroys the earlier form, so pointers and references to it must not be used
    // after this call.
    formPtr() = std::make_unique<Tqvexcelstd>();
    return *formPtr();
}

Tqvexcelstd* qvexcelstd() { return formPtr().get(); }

QString excelrep() { return lastExcelRep(); }

void b330writeword()
{
    const QString company = companyFolderName(ctx().c2comp);
    const QString folder = company.isEmpty() ? filesFolder() : joinPath(joinPath(filesFolder(), company), QStringLiteral("csv"));
    if (!QDir().mkpath(folder)) throw FolderError(QStringLiteral("Cannot create ") + folder);
    // Set before the existence check, so the caller finds the path here whether the document is
    // new or old.
    vars().outfilepath = joinPath(folder, QStringLiteral("document.rtf"));
    if (QFileInfo::exists(vars().outfilepath)) return;
    QFile doc(vars().outfilepath);
    if (doc.open(QIODevice::WriteOnly)) doc.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\par}\r\n");
}

} // namespace qv
