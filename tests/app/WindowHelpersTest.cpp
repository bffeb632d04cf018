/*
 * Checks the helpers that centre a window on the screen's work area and select the text of the
 * focused box, using real widgets.
 */
#include "common/ui/WindowHelpers.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace rs;

TEST(WindowHelpers, CentresOnTheWorkArea)
{
    QWidget w;
    w.resize(300, 200);
    w.show();
    CenterOnWorkArea(w);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame = w.frameGeometry().size();
    // Positions are measured on the frame, title bar included; one pixel of slack covers rounding
    // when the spare space is halved.
    EXPECT_LE(std::abs(w.frameGeometry().left() - (area.left() + (area.width() - frame.width()) / 2)), 1);
    EXPECT_LE(std::abs(w.frameGeometry().top() - (area.top() + (area.height() - frame.height()) / 2)), 1);
}

TEST(WindowHelpers, TopNeverAboveZero)
{
    QWidget w;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Being 200 larger than the area, the window would centre 100 above and left of it; only the
    // top is held at 0.
    w.resize(area.width() + 200, area.height() + 200);
    w.show();
    CenterOnWorkArea(w);
    EXPECT_EQ(w.frameGeometry().top(), 0);
    EXPECT_LT(w.frameGeometry().left(), 0);
}

TEST(WindowHelpers, SelectsTheFocusedTextBox)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* box = new QLineEdit(QStringLiteral("Star Wars"), &w);
    layout->addWidget(box);
    w.show();
    w.activateWindow();
    // A box gets keyboard focus only in an active window, so wait before setFocus().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    box->deselect();
    SelectAllText();
    EXPECT_EQ(box->selectedText(), "Star Wars");
}
