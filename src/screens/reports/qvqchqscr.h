#pragma once
// "Cheque Report for Current Pay Run": the company and the state of the pay year, a preview button
// (F5, no question) and the exit (Esc). The screen closes after its preview.
#include "screens/common/periodheading.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

class Tqvqchq : public QDialog, public PeriodHeading {
    Q_OBJECT
public:
    explicit Tqvqchq(QWidget* parent = nullptr);
    void btnpreviewClick();
    void btnexitClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormActivate();
    QPushButton *btnpreview, *btnexit;
    bool activated_ = false;
    bool running_ = false;
};

} // namespace qv
