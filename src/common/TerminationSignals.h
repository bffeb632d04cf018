#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace rs {

// Turns SIGTERM and SIGHUP (a logout, `kill`) into a Qt signal on the main thread, so the program
// runs its normal shut-down instead of ending in the middle of its work. The signal handler only
// writes a byte to a pipe that the event loop watches. Make one per process, before anything a
// signal could cut short; it restores the default handlers when it goes. Does nothing where there
// are no such signals.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Until enabled, signals are caught and kept; enabling delivers the kept ones at the event
    // loop's next turn.
    void setEnabled(bool enabled);

signals:
    void terminationRequested();

private:
    void drain();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Set once the program is asked to end from outside (a termination signal, the end of the desktop
// session): windows then close without asking about unsaved entries, which are not saved.
void setProcessEnding(bool ending);
bool processEnding();

} // namespace rs
