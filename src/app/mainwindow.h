#pragma once
#include <QMainWindow>

namespace qv {

// The program's first window until the start screen takes its place.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace qv
