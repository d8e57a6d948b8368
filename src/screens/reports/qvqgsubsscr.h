#pragma once
// "Subscriptions" (Tqvqgsubs): menu Reports > Reports by Period > Seldom Used > Subs. The viewed
// tax year and a range of its periods (a click on the year or a period opens the Pay Period Range
// dialog) and the page change per pay point. F5 previews at once, without a question; the screen
// closes after the preview.
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/subsreport.h"

namespace qv {

class Tqvqgsubs : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqgsubs(QWidget* parent = nullptr);

    SubsOptions subsOptions() const;
    const SubsResult& lastResult() const { return result_; }
    void periodBoxClick();

protected:
    QString fileTitle() const override { return QStringLiteral("Subscriptions"); }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString&) const override { return {}; }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showPeriods();
    SubsResult result_;
    QLineEdit *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
};

} // namespace qv
