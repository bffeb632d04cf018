#pragma once

#include "common/Prompt.h"

namespace rs {

class EngineError;
struct ImportSummary;

// The texts of the import command's message boxes.
namespace msg {

Message importRefused(const QString& reason);
Message importNothingToAdd(const ImportSummary& plan);
Message importConfirm(const ImportSummary& plan);
Message importFailed(const QString& reason);
Message importComplete(const ImportSummary& done);
QString importReading();
QString importWriting();

} // namespace msg
} // namespace rs
