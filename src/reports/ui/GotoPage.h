#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace rs {

class Prompt;

// "Go To Page": asks for a page number between 1 and the page count it is given.
class GotoPage final : public QDialog {
    Q_OBJECT
public:
    GotoPage(int pageCount, Prompt& prompt, QWidget* parent = nullptr);

    QLineEdit* input() const { return m_input; }
    // The number in the box; 0 when it is empty or not a number.
    int page() const;
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_pages;
    Prompt& m_prompt;
    QLineEdit* m_input;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace rs
