/*
 * Checks the wait box that a host shows over its owner: where it is placed, what it displays and
 * how long one box lives. A second show() reuses the box that is still up, and after close() the
 * host holds none until show() runs again.
 */
#include "common/ui/HoldIt.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace rs;

TEST(HoldIt, CentresOverItsOwner)
{
    // Half the spare room goes on each side: 100 + (800 - 300) / 2 = 350 and 50 + (500 - 120) / 2
    // = 240. An odd spare pixel rounds down to 0.
    EXPECT_EQ(HoldIt::centredOver(QRect(100, 50, 800, 500), QSize(300, 120)), QPoint(350, 240));
    EXPECT_EQ(HoldIt::centredOver(QRect(0, 0, 301, 121), QSize(300, 120)), QPoint(0, 0));
}

TEST(HoldIt, ShowsMessageAndMeterAndIsDroppedOnClose)
{
    QWidget owner;
    owner.setGeometry(100, 100, 800, 500);
    owner.show();
    HoldItHost host(&owner);
    const QString text = QStringLiteral("\r\n\r\n...Loading Data...");
    HoldIt* box = host.show(text, false);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "  Please Wait ...");
    EXPECT_EQ(box->message(), text);
    EXPECT_FALSE(box->meterVisible());
    EXPECT_EQ(box->findChild<QLabel*>("lblMsgline")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    host.show(QStringLiteral("\r\n\r\nComposing report ..."), true);
    EXPECT_EQ(host.box(), box); // still the same box while it is up
    EXPECT_TRUE(box->meterVisible());
    EXPECT_EQ(box->meterCaption(), "0%");
    host.meter(45);
    EXPECT_EQ(box->meterValue(), 45);
    EXPECT_EQ(box->meterCaption(), "45%");
    host.meter(100);
    EXPECT_EQ(box->meterCaption(), "100%");

    host.close();
    EXPECT_EQ(host.box(), nullptr);
    EXPECT_FALSE(host.isVisible());
    host.show(QStringLiteral("again"), false);
    EXPECT_NE(host.box(), nullptr);
}
