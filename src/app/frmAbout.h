#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace rs {

class Prompt;

// The about box: the version, a button back to the main window and one for system information.
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    frmAbout(Prompt& prompt, QWidget* owner);

    // There is no system information program on this platform: say so.
    void StartSysInfo();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Prompt& m_prompt;
    QPushButton* m_okay;
};

} // namespace rs
