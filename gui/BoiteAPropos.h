#pragma once
// The About box: product name, version and notice.
#include <QDialog>

class TBoiteAPropos : public QDialog {
    Q_OBJECT
public:
    explicit TBoiteAPropos(QWidget* parent = nullptr);
};
