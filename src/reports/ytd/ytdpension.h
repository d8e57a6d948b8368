#pragma once
// Reports 4, 10 and 64 over a range of periods, `Tqvqdypension` "Pension Dedns by Period": each
// employee the run selected with his salary and the employee and company contributions of the fund
// summed over the range's history (one grouped statement for the company) and their total; the US$
// contributions beside them in a range with a period paid in both currencies (range mark "N"),
// except on report 64, which is the US$ pension itself.
//   4: "Pension" t1pensione / t1pensionc (US$ t1penue / t1penuc); 10: "Second Pension"
//   t1pension2e / t1pension2c; 64: "US$ Pension" t1penue / t1penuc.
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"

namespace qv {

QString ytdPensionTitle(int reportno);
// The history fields of the local pair and of the US$ pair ("" none) of a report.
struct YtdPensionFields {
    QString emp, comp, usdEmp, usdComp;
};
YtdPensionFields ytdPensionFields(int reportno);
// In 2024 while the old local currency was in use (the run's commonrun().rtgsconvert "Y") the
// converted history: t1amt1 / t1amt2 (second fund t1amt4 / t1amt5), salary t1amt3, no US$ pair.
YtdPensionFields ytdPensionConvertedFields(int reportno);
// Whether the fund prints its US$ side for the viewed period: the two-currency pension flag (the
// US$ flag of deduction 90) not "N", and the viewed period paying both currencies or another
// currency than the company's present mode.
bool ytdPensionUsdPeriod(const QString& flag90, const QString& viewmode, const QString& companymode);
// The columns: with `usdPeriod` the US$ contributions beside the local ones (not for report 64)
// and, with the salary, the US$ salary beside it.
LayoutColumns ytdPensionColumns(int reportno, const QString& rangemark, bool salary, bool sheet, bool usdPeriod = false);

// What a screen other than the Common Reports hands the next report printed: its "Print
// Salaries" box, the currency state of its range ("N" a period paid both currencies) and the
// COMPEF line ("COMPEF Payable by Company " and the amount its run summed). Without one the
// report reads the Common Reports run: its salary box, its range state, and COMPEF for report 4
// of a mining company with the amount that run summed.
struct YtdPensionScreenRun {
    bool salary = false;
    QString rangemark = QStringLiteral("Y");
    bool compef = false;
    double compefamount = 0;
};
void setYtdPensionScreenRun(const YtdPensionScreenRun& run);
void clearYtdPensionScreenRun();

bool printytdpension();

// Report 4 over past periods of 2024 while the fund was a local-currency deduction (the US$ flag of
// deduction 90 "N"): `Tqvqdyfuneral` "YTD Pension Report" (its sixth report printed, seventh the
// spreadsheet) of the employees the run selected, each with his pension and birth dates, the salary
// the run took into the report row (P5AMT3) and the fund's contributions of the range as the run
// converted them (t1amt1 employee, t1amt2 company) with their total.
bool ytdPension2024(int reportno, int viewyear, const QString& flag90);
LayoutColumns ytdPension2024Columns(bool salary, bool sheet);
bool printytdpensionconv();

struct CommonRunBoxes;
// The Common Reports run's check of report 4 before its run: in 2024, whether the fund was a
// local-currency deduction (commonrun().pension2024). Never stops the run.
bool pension2024Check(const CommonRunBoxes&);

} // namespace qv
