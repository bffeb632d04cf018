#pragma once

// What the report benchmarks share: a printer that is always there, a prompt that answers
// nothing, what a composer needs around it, a composer that notes its first page, and the peak
// resident memory.

#include "common/Clock.h"
#include "common/Printers.h"
#include "common/Prompt.h"
#include "reports/PageEngine.h"
#include "reports/ReportComposer.h"
#include "reports/ReportSinks.h"

#include <QElapsedTimer>
#include <sys/resource.h>

namespace rs::bench {

class OnePrinter final : public Printers {
public:
    QStringList devices() const override { return {QStringLiteral("Bench")}; }
    QString defaultDevice() const override { return QStringLiteral("Bench"); }
    PrinterId describe(const QString& d) const override { return {d, QStringLiteral("bench"), QStringLiteral("none")}; }
    bool supportsPaperSize(const QString&, int) const override { return true; }
};

class SilentPrompt final : public Prompt {
public:
    MsgAnswer message(const Message&) override { return MsgAnswer::Ok; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
};

// A page engine on the one printer, and the prompt, clock and sinks a composer reports to.
struct ReportHost {
    OnePrinter printers;
    SilentPrompt prompt;
    SystemClock clock;
    NullReportProgress progress;
    NullReportWindow window;
    PageEngine engine{&printers};
    ReportHost() { engine.setDevice(QString()); }
};

// Notes the moment the first page is finished.
class TimedComposer final : public ReportComposer {
public:
    using ReportComposer::ReportComposer;
    void pageEnded(int page) override
    {
        if (page == 1 && firstPageMs < 0)
            firstPageMs = timer.elapsed();
        ReportComposer::pageEnded(page);
    }
    QElapsedTimer timer;
    qint64 firstPageMs = -1;
};

inline long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace rs::bench
