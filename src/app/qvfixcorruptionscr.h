#pragma once
// "Fix Corrupt Database": validates the company's database file with gfix and mends it while the
// validation finds damage. The program's own connection is closed for the run and opened again.
#include <QDialog>

class QLineEdit;

namespace qv {

class Tqvdtm;

class TqvfixCorruption : public QDialog {
    Q_OBJECT
public:
    explicit TqvfixCorruption(Tqvdtm& dm, QWidget* parent = nullptr);

    // The whole run: confirmation, disconnect, validate and mend, reconnect. Returns true when
    // the screen should close (the operator said Yes).
    bool FormActivate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Tqvdtm& dm_;
    QLineEdit* edtcompany;
    QLineEdit* edtcompanyname;
    bool ran_ = false;
};

} // namespace qv
