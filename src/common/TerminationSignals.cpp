/*
 * Carries termination signals from the signal handler into the Qt event loop through a
 * non-blocking pipe. The handler writes one byte, the notifier wakes on the read end, and drain
 * empties the pipe and emits terminationRequested. Both pipe ends are global because a handler has
 * no object to work on. A separate flag records that the process is ending.
 */
#include "common/TerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rs {

#ifdef Q_OS_UNIX

namespace {

// The handler can reach nothing but plain data: the pipe's two ends.
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP};

extern "C" void onTerminationSignal(int)
{
    // write may change errno, and the interrupted code may be just about to read it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // A valid read end means another instance already owns the pipe. This one then stays without a
    // notifier, which setEnabled and the destructor take as nothing to do.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    // Bytes wait in the pipe until setEnabled(true), so an early signal is delayed and not lost.
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { drain(); });
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The order matters: the notifier goes before its descriptor closes, and the handlers are
    // reset before the pipe closes, so no handler writes to a closed or reused descriptor.
    m_notifier.reset();
    for (int sig : kSignals)
        ::signal(sig, SIG_DFL);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::setEnabled(bool enabled)
{
    if (m_notifier)
        m_notifier->setEnabled(enabled);
}

void TerminationSignals::drain()
{
    // Several waiting signals give a single emission. The read end does not block, so the loop
    // stops once the pipe is empty.
    char bytes[16];
    bool any = false;
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        emit terminationRequested();
}

#else

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::setEnabled(bool) {}
void TerminationSignals::drain() {}

#endif

namespace {
bool g_ending = false;
} // namespace

void setProcessEnding(bool ending) { g_ending = ending; }

bool processEnding() { return g_ending; }

} // namespace rs
