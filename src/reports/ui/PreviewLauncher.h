#pragma once

#include "common/Dialogs.h"
#include "reports/ReportCommands.h"
#include "reports/ui/PrntPrevu.h"

#include <functional>

namespace rs {

// Opens PrntPrevu over a request: the window loads (composes), and when that succeeded it is
// run modally through the Dialogs seam; it is unloaded when it returns.
class PreviewLauncher final : public ReportLauncher {
public:
    PreviewLauncher(std::function<PreviewContext()> context, QWidget* parent)
        : m_context(std::move(context)), m_parent(parent)
    {
    }

    void runPreview(const ReportRequest& request) override
    {
        PreviewContext ctx = m_context();
        Dialogs* dialogs = ctx.services.dialogs;
        PrntPrevu window(std::move(ctx), request, m_parent);
        if (window.Load() && dialogs)
            dialogs->run(window);
    }

private:
    std::function<PreviewContext()> m_context;
    QWidget* m_parent;
};

} // namespace rs
