#include "common/TerminationSignals.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

using namespace rs;

namespace {

// Lets the event loop look at its sources a few times; a byte already in the pipe is seen at once.
void turnEventLoop()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

TEST(TerminationSignals, SigtermAndSighupArriveAsOneRequestOnTheEventLoop)
{
    TerminationSignals termination;
    int requests = 0;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&] { ++requests; });

    // Caught but kept while disabled (the program is still starting).
    std::raise(SIGTERM);
    turnEventLoop();
    EXPECT_EQ(requests, 0);

    termination.setEnabled(true);
    turnEventLoop();
    EXPECT_EQ(requests, 1);

    // Two signals before the loop turns make one request.
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    turnEventLoop();
    EXPECT_EQ(requests, 2);
}
