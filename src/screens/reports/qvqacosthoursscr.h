#pragma once
// "Overtime Report by Cost Centre" (Tqvqacosthours; Reports > Current Earnings > Overtime >
// Overtime by Cost Centre): "Change Page for Each Cost Centre", "Just Print Employees with
// Overtime", the file name and folders; the run of reports/period/overtimereport.h. F5 previews, F10
// writes the PDF file, F8 the spreadsheet, each after its question; the screen stays open.
#include "screens/reports/reportframescr.h"

#include "reports/period/overtimereport.h"

namespace qv {

class Tqvqacosthours : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqacosthours(QWidget* parent = nullptr);
    CostOvertimeOptions costOptions() const;

protected:
    QString fileTitle() const override;
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fileName();
    QComboBox* cmbjust = nullptr;
};

} // namespace qv
